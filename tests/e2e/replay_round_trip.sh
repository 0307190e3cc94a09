#!/usr/bin/env bash
# The whole cycle with the real programs: the replay button lists the recordings, the tick
# launches the stand-in game with the chosen one, the front end ends; the game (without a window)
# ends the flight with changed volumes and cloud detail and starts the front end again with
# "fromgame"; the front end comes up in the main menu without the intro and saves the game's
# values on the way out.
source "$(dirname "$0")/xvfb_session.sh"

export ALTAVEX_LAUNCH_RECORD="$work/launch.rec"
export ALTAVEX_RETURN_RECORD="$work/return.rec"
cd "$work/install"
[ -x korvane ] || { echo "korvane is not built in $install_dir"; exit 1; }

# The game, as the front end starts it: keeps a copy of its launch record, then flies headless.
cat > flygame <<SCRIPT
#!/bin/sh
cp "\$ALTAVEX_LAUNCH_RECORD" "$work/launch.copy"
exec ./korvane --headless --sound 3 --music 8 --cloud 4 --mode 1 "\$@"
SCRIPT
chmod +x flygame
sed -i 's/^file=korvane$/file=flygame/' frontkor.ini
grep -q '^file=flygame$' frontkor.ini || { echo "frontkor.ini does not name the game as expected"; exit 1; }
echo "a recorded flight" > dover_raid.rec
rm -f frontend.log

./frontkor &
app_pid=$!
window="$(wait_for_window)"
click_at "$window" 208 366          # replay
click_at "$window" 220 313          # the requester's tick: the first recording
wait_for_end "$app_pid" || true
status="$end_status"
app_pid=""
[ "$status" = "0" ] || { echo "the front end ended with $status after the launch"; exit 1; }

# The launch record as the game received it.
int_at() { od -An -t d4 -j "$1" -N 4 "$work/launch.copy" | tr -d ' '; }
text_at() { dd if="$work/launch.copy" bs=1 skip="$1" count="$2" status=none; }
for _ in $(seq 100); do [ -s "$work/launch.copy" ] && break; sleep 0.1; done
[ "$(stat -c %s "$work/launch.copy")" = "5544" ] || { echo "the game got no launch record"; exit 1; }
check() { [ "$2" = "$3" ] || { echo "launch record: $1 is '$2', expected '$3'"; exit 1; }; }
check "recording mode" "$(int_at 4060)" 2
check "mission" "$(text_at 548 256 | tr -s ' ')" "get this from record file "
check "recording file" "$(text_at 4064 16)" "dover_raid.rec  "
check "game mode" "$(int_at 4108)" 4
check "check code" "$(int_at 4112)" 324508639     # entry 3 of the launch codes
check "screen mode" "$(int_at 4116)" 1
check "sound volume" "$(int_at 4092)" 7
check "music volume" "$(int_at 4100)" 5
check "cloud detail" "$(int_at 5144)" 2

# The game has started the front end again.
window="$(wait_for_window 2)"
app_pid="$(xdotool getwindowpid "$window")"
grep -q "'fromgame' found in startup parameter" frontend.log || { echo "no return from the game in the log"; exit 1; }
grep -q "going to... MAIN MENU" frontend.log || { echo "the main menu was not reached"; exit 1; }
[ ! -e "$ALTAVEX_RETURN_RECORD" ] || { echo "the return record was not used up"; exit 1; }

# Out through the quit question: the game's values are saved.
click_at "$window" 595 439
click_at "$window" 221 297
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && { echo "the front end did not end"; exit 1; }
app_pid=""
setting() { sed -n "s/^$1= *//p" frontkor.ini | tr -d '\r'; }
check "saved soundvolume" "$(setting soundvolume)" 3
check "saved musicvolume" "$(setting musicvolume)" 8
check "saved clouddetail" "$(setting clouddetail)" 4
echo "replay round trip: ok"
