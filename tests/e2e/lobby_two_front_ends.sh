#!/usr/bin/env bash
# Two real front ends meet in the multiplayer lobby, each with its own installation, player name
# and Xvfb display: Ann hosts the multiplayer mission on the local network, Bob finds "Ann's game"
# in his game list and joins; Bob's chat line shows in Ann's chat in his colour, Ann's colour
# change shows in Bob's player list (the time it took is printed); Ann locks and starts, and
# both stand-in games receive a network launch record with the same option string. What each
# front end shows is read from its log. Run it in a network namespace in which only loopback
# exists: the discovery broadcast goes to 127.255.255.255.
source "$(dirname "$0")/xvfb_session.sh"

[ -x "$work/install/korvane" ] || { echo "korvane is not built in $install_dir"; exit 1; }
if ip -o link show 2>/dev/null | grep -v ': lo:' | grep -q .; then
  echo "this test must run in a network namespace in which only loopback exists"
  exit 1
fi

ann_display="$DISPLAY"
start_display
bob_display="$display"

# Prepares the installation copy in folder $1 for player $2 with colour $3; its game keeps a copy
# of the launch record it is handed and says what it was asked to fly.
prepare() {
  local dir="$1" name="$2" colour="$3"
  cd "$dir"
  sed -i -e 's/^file=korvane$/file=flygame/' -e "s/^name=Player\$/name=$name/" \
         -e "/^\\[network\\]\$/a colour=$colour" frontkor.ini
  grep -q "^name=$name\$" frontkor.ini && grep -q '^file=flygame$' frontkor.ini ||
    { echo "frontkor.ini does not read as expected"; exit 1; }
  sed -i 's/^broadcast=.*/broadcast=127.255.255.255/' support.ini
  grep -q '^broadcast=127.255.255.255$' support.ini || { echo "support.ini has no broadcast line"; exit 1; }
  cat > flygame <<SCRIPT
#!/bin/sh
cp "\$ALTAVEX_LAUNCH_RECORD" "$work/$name.launch"
exec ./korvane --headless "\$@" > "$work/$name.game" 2>&1
SCRIPT
  chmod +x flygame
  rm -f frontend.log
  cd - >/dev/null
}
cp -r "$work/install" "$work/second"
prepare "$work/install" Ann 6   # yellow
prepare "$work/second" Bob 1    # cyan

# Runs a command as seen from one player's front end: its display and its log.
as_ann() { DISPLAY="$ann_display" frontend_log="$work/install/frontend.log" "$@"; }
as_bob() { DISPLAY="$bob_display" frontend_log="$work/second/frontend.log" "$@"; }

log_of() { echo "$work/$([ "$1" = Ann ] && echo install || echo second)/frontend.log"; }
# Waits until the player's log has N lines (default 1) matching the pattern (grep -E), for up to
# 30 s.
await_log() {
  local who="$1" pattern="$2" count="${3:-1}" log
  log="$(log_of "$who")"
  logged() { [ "$(grep -cE "$pattern" "$log" 2>/dev/null || true)" -ge "$count" ]; }
  wait_until "$patience" "$who's log" logged && return 0
  echo "$who's front end never logged /$pattern/ ($count times); the end of its log:" >&2
  tail -n 15 "$log" >&2 || true
  exit 1
}

# Each front end runs in a process group of its own with its game and the front end the game
# starts again; cleanup ends both groups.
start_front_end() {
  local dir="$1" name="$2"
  cd "$dir"
  ALTAVEX_HOME="$dir" ALTAVEX_LAUNCH_RECORD="$work/$name.rec" ALTAVEX_RETURN_RECORD="$work/$name.ret" \
    start_group ./frontkor
  cd - >/dev/null
}
DISPLAY="$ann_display" start_front_end "$work/install" Ann
app_pid="$started"
started_pid="$app_pid"
DISPLAY="$bob_display" start_front_end "$work/second" Bob
bob_pid="$started"
ann_window="$(as_ann wait_for_window)"
bob_window="$(as_bob wait_for_window)"

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
double_click() { xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 1; }
# The first row of a list requester.
requester_row=(311 172)

# Into the lobby on the local network: the multiplayer button, then the first provider.
open_lobby() {
  local who="$1" window="$2"
  "as_${who,,}" click "$window" 136 275
  await_log "$who" '^Lobby: choosing a provider$'
  "as_${who,,}" double_click "$window" "${requester_row[@]}"
  await_log "$who" '^Lobby chat: Welcome to the lobby'
}

# Ann hosts.
open_lobby Ann "$ann_window"
as_ann click "$ann_window" 401 268
await_log Ann '^Lobby: choosing the game to host$'
as_ann double_click "$ann_window" "${requester_row[@]}"
await_log Ann '^Lobby: hosting Channel Duel$'

# Bob finds her game and joins it with a double click on its row. A fetch waits a while for the
# answers; should hers come too late on a busy machine, he fetches again (the refresh button).
open_lobby Bob "$bob_window"
for fetch in 1 2 3; do
  await_log Bob '^Lobby chat: Games found' "$fetch"
  grep -q "^Lobby game: Ann's game - Channel Duel\$" "$(log_of Bob)" && break
  as_bob click "$bob_window" 269 267
done
await_log Bob "^Lobby game: Ann's game - Channel Duel\$"
as_bob double_click "$bob_window" 483 64
await_log Bob '^Lobby: joined a game of Channel Duel$'

# Each sees the other in the other's colour; Bob's list marks the host.
await_log Ann '^Lobby player: Bob \[0,255,255\]$'
await_log Bob '^Lobby player: Ann \(HOST\) \[255,255,0\]$'
await_log Ann '^Lobby chat: Bob has joined the game\.'

# Bob's chat line shows in Ann's chat, in Bob's cyan.
as_bob xdotool type --window "$bob_window" "Tally ho"
as_bob xdotool key --window "$bob_window" Return
await_log Bob '^Lobby chat: Bob: Tally ho \[0,255,255\]$'
await_log Ann '^Lobby chat: Bob : Tally ho \[0,255,255\]$'

# Ann's colour, yellow to blue, shows in Bob's list within two seconds.
started="$(date +%s%N)"
as_ann click "$ann_window" 305 17
await_log Bob '^Lobby player: Ann \(HOST\) \[0,0,255\]$'
took_ms=$((($(date +%s%N) - started) / 1000000))
# A figure, not a check: the goal is two seconds, but a loaded machine (or the sanitizer build)
# may take longer without anything being wrong.
echo "colour change seen by the other front end after ${took_ms} ms (goal: 2000 ms)"

# Ann sets the time of day to noon, locks and starts: both front ends hand a launch record to
# their game and end.
as_ann click "$ann_window" 551 96
as_ann click "$ann_window" 116 268
await_log Ann '^Lobby chat: The game is locked'
as_ann click "$ann_window" 560 268
await_log Ann '^Lobby chat: Starting game'
await_log Bob '^Lobby chat: Starting game'
for who in Ann Bob; do
  pid="$([ "$who" = Ann ] && echo "$app_pid" || echo "$bob_pid")"
  wait_for_end "$pid" || true
  [ "$end_status" = "0" ] || { echo "$who's front end ended with $end_status after the start"; exit 1; }
done
app_pid=""
bob_pid=""

int_at() { od -An -t d4 -j "$2" -N 4 "$work/$1.launch" | tr -d ' '; }
# The option string: the blank-padded text at 4120.
options_of() { dd if="$work/$1.launch" bs=1 skip=4120 count=1024 status=none | tr -d '\0' | sed 's/ *$//'; }
check() { [ "$2" = "$3" ] || { echo "$1 is '$2', expected '$3'"; exit 1; }; }
game_told_options() { grep -q '^Options: ' "$work/$1.game" 2>/dev/null; }
for who in Ann Bob; do
  wait_until "$patience" "$who's game" game_told_options "$who" || true
  [ "$(stat -c %s "$work/$who.launch" 2>/dev/null)" = "5544" ] || { echo "$who's game got no launch record"; exit 1; }
  check "$who's network game" "$(int_at "$who" 804)" 1
  check "$who's game mode" "$(int_at "$who" 4108)" 3
  check "$who's player count" "$(int_at "$who" 820)" 2
  grep -q '^Network game: 2 players' "$work/$who.game" || { echo "$who's game did not see two players"; exit 1; }
done
ann_options="$(options_of Ann)"
case "$ann_options" in *"TIME NOON,"*) ;; *) echo "the option string '$ann_options' lacks the host's noon"; exit 1 ;; esac
check "Bob's option string" "$(options_of Bob)" "$ann_options"
game_options="$(sed -n 's/^Options: //p' "$work/Ann.game")"
check "the options Ann's game shows" "$game_options" "$ann_options"

# The games end their flights and start the front ends again, which come up in the main menu;
# both are ended through the quit question (Escape, then the tick).
quit() {
  local who="$1" window pid
  window="$("as_${who,,}" wait_for_window 2)"
  pid="$("as_${who,,}" xdotool getwindowpid "$window")"
  "as_${who,,}" key_then_log "$window" Escape "$message_box_open" || fail "$who's front end did not ask the quit question"
  "as_${who,,}" click_at "$window" 221 297
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  wait_until "$patience" "$who's front end to end" ended && return 0
  kill "$pid" 2>/dev/null
  fail "$who's front end did not end through the quit question"
}
quit Ann
quit Bob
echo "lobby with two front ends: ok"
