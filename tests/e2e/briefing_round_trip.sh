#!/usr/bin/env bash
# A single-player flight with the real programs: the campaign button opens the briefing, the
# AI-level toggle writes its setting, Start launches the stand-in game with the campaign mission;
# the game (without a window) ends the flight and starts the front end again, which comes up in
# the main menu. Then the instant-action button opens its own briefing.
source "$(dirname "$0")/xvfb_session.sh"

export ALTAVEX_LAUNCH_RECORD="$work/launch.rec"
export ALTAVEX_RETURN_RECORD="$work/return.rec"
cd "$work/install"
[ -x korvane ] || { echo "korvane is not built in $install_dir"; exit 1; }

fail() { echo "$1"; exit 1; }

# The game, as the front end starts it: keeps a copy of its launch record, then flies headless.
cat > flygame <<SCRIPT
#!/bin/sh
cp "\$ALTAVEX_LAUNCH_RECORD" "$work/launch.copy"
exec ./korvane --headless "\$@"
SCRIPT
chmod +x flygame
sed -i 's/^file=korvane$/file=flygame/' frontkor.ini
grep -q '^file=flygame$' frontkor.ini || fail "frontkor.ini does not name the game as expected"
rm -f frontend.log

./frontkor &
app_pid=$!
window="$(wait_for_window)"
briefings() { grep -c "^.*Briefing of $1" frontend.log || true; }

click_at "$window" 118 161            # main menu: campaign
briefing_up() { [ "$(briefings dover_patrol.msn)" -ge 1 ]; }
pass_movie "$window" 1 || fail "the briefing movie did not end"
eventually briefing_up || fail "the campaign briefing did not come up"
click_at "$window" 215 325            # AI level: 1 -> 2
eventually grep -q "^difficulty= 2" frontkor.ini || fail "difficulty was not written"
click_at "$window" 387 429            # start
wait_for_end "$app_pid" || true
status="$end_status"
app_pid=""
[ "$status" = "0" ] || fail "the front end ended with $status after the launch"

int_at() { od -An -t d4 -j "$1" -N 4 "$work/launch.copy" | tr -d ' '; }
text_at() { dd if="$work/launch.copy" bs=1 skip="$1" count="$2" status=none | tr -d '\0'; }
for _ in $(seq 100); do [ -s "$work/launch.copy" ] && break; sleep 0.1; done
[ "$(stat -c %s "$work/launch.copy")" = "5544" ] || fail "the game got no launch record"
check() { [ "$2" = "$3" ] || fail "launch record: $1 is '$2', expected '$3'"; }
check "mission" "$(text_at 548 256 | tr -s ' ')" "dover_patrol.msn "
check "game mode" "$(int_at 4108)" 0
check "aircraft" "$(int_at 4084)" -1
check "difficulty" "$(int_at 4048)" 2
check "realism" "$(int_at 4052)" 1
check "recording" "$(int_at 4060)" 0

# The game has started the front end again, in the main menu.
window="$(wait_for_window 2)"
app_pid="$(xdotool getwindowpid "$window")"
grep -q "going to... MAIN MENU" frontend.log || fail "the main menu was not reached"

click_at "$window" 320 400            # main menu: instant action
instant_up() { [ "$(briefings convoy_strike.msn)" -ge 1 ]; }
pass_movie "$window" 2 || fail "the instant-action briefing movie did not end"
eventually instant_up || fail "the instant-action briefing did not come up"
click_at "$window" 45 439             # back to the main menu
xdotool key --window "$window" Escape
sleep 0.4
click_at "$window" 221 297            # the quit question's tick
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the front end did not end"
app_pid=""
echo "briefing round trip: ok"
