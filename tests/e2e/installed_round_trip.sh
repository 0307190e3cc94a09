#!/usr/bin/env bash
# A system-wide installation, played by one player: the build installed into a fresh prefix that
# is then read-only (its modes, and a read-only mount, which binds root too), and a player with
# fresh XDG folders. The first start makes the player's settings and bindings from the installed
# ones; the whole round trip (the replay button, the game found beside the front end, the front end
# again from the game) works in the player's data folder; what the player set and bound survives
# it, and nothing under the prefix changes. Run in a mount namespace of its own (unshare -m).
#   installed_round_trip.sh BUILD_DIR
source "$(dirname "$0")/xvfb_session.sh"
build_dir="${1:?the build folder}"

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"
[ -x "$prefix/games/frontkor" ] && [ -x "$prefix/games/korvane" ] || fail "the programs are not in games/"
[ -f "$prefix/share/altavex/support.ini" ] || fail "the data is not in share/altavex"
[ -f "$prefix/lib/altavex/libaltavex_movie_decoder.so" ] || fail "the decoder module is not in lib/altavex"
# The mount goes with the namespace, but the cleanup removes the prefix inside it: writable again first.
eval "prefix_kept_$(declare -f cleanup)"
cleanup() {
  local status=$?
  umount "$prefix" 2>/dev/null || true
  chmod -R u+w "$prefix" 2>/dev/null || true
  (exit "$status")
  prefix_kept_cleanup
}
trap cleanup EXIT
chmod -R a-w "$prefix"
mount --bind "$prefix" "$prefix" && mount -o remount,bind,ro "$prefix" ||
  fail "the prefix cannot be mounted read-only (this test runs as root in a mount namespace of its own)"
touch "$prefix/share/altavex/probe" 2>/dev/null && fail "the prefix is still writable"
snapshot() { find "$prefix" -printf '%p %s %T@ %m\n' | sort; }
snapshot >"$work/prefix.before"

# The player: no installation named, fresh folders, started from elsewhere as a desktop would.
unset ALTAVEX_HOME
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/altavex"
data="$XDG_DATA_HOME/altavex"
frontend_log="$data/frontend.log"
cd "$HOME"

start_installed() {
  start_group "$prefix/games/frontkor" "$@" >>"$work/output" 2>&1
  app_pid="$started"
  started_pid="$app_pid"
}

# First start: the player's folders are made, with the installed settings and bindings.
start_installed
window="$(wait_for_window)" || fail "the installed front end did not reach its main menu"
cmp -s "$settings/frontkor.ini" "$prefix/share/altavex/frontkor.ini" || fail "frontkor.ini was not made from the installed one"
cmp -s "$settings/controls.ini" "$prefix/share/altavex/controls.ini" || fail "controls.ini was not made from the installed one"
[ "$(stat -c %a "$settings")" = 700 ] || fail "the settings folder is not the player's alone"
click_then_log "$window" 595 439 "$message_box_open" || fail "the exit button did not ask the quit question"
answer_quit_with_tick "$window"

# The player's own choices: a name, a changed binding, and the game (the installed one, found beside
# the front end) told to fly headless with new volumes and cloud detail.
cd "$settings"
# (The exit routine has written the file: its lines may end in CR LF.)
sed -i -e 's/^name=Player\(\r\?\)$/name=Ann\1/' \
       -e 's/^file=korvane\(\r\?\)$/file=korvane --headless --sound 3 --music 8 --cloud 4 --mode 1\1/' frontkor.ini
grep -q '^name=Ann' frontkor.ini && grep -q '^file=korvane --headless' frontkor.ini ||
  fail "frontkor.ini does not read as expected"
sed -i 's/^Z,RUDDER,hold,/K,RUDDER,hold,/' controls.ini
grep -q '^K,RUDDER,hold,' controls.ini || fail "controls.ini does not read as expected"
echo "a recorded flight" >"$data/dover_raid.rec"

# The round trip: the replay button lists the player's recordings, the tick launches the game.
cd "$HOME"
start_installed
window="$(wait_for_window 2)" || fail "the front end did not start again"
click_then_log "$window" 208 366 "$requester_open" || fail "the replay button did not list the player's recordings"
click_at "$window" 220 313
expect_clean_end "after the launch"
window="$(wait_for_window 3)" || fail "the game did not start the front end again"
app_pid="$(xdotool getwindowpid "$window")"
grep -q "'fromgame' found in startup parameter" "$frontend_log" || fail "no return from the game in the log"
[ "$(readlink "/proc/$app_pid/cwd")" = "$data" ] || fail "the front end from the game does not work in the data folder"
click_then_log "$window" 595 439 "$message_box_open" || fail "the exit button did not ask the quit question"
answer_quit_with_tick "$window"

cd "$settings"
check "saved soundvolume" "$(setting soundvolume | tr -d ' ')" 3
check "saved musicvolume" "$(setting musicvolume | tr -d ' ')" 8
check "saved clouddetail" "$(setting clouddetail | tr -d ' ')" 4
check "the player's name" "$(setting name)" Ann
grep -q '^K,RUDDER,hold,' controls.ini || fail "the changed binding did not survive the round trip"
grep -q '^Exe time stamp : ' "$frontend_log" || fail "the log's header did not find the installed game"
[ "$(grep -c '^Korvane Front End Log' "$frontend_log")" = 3 ] || fail "the three starts did not all log in the data folder"
stray="$(find "$HOME" "$work" -path "$prefix" -prune -o -path "$work/install" -prune -o -path "$XDG_CONFIG_HOME" -prune -o -path "$XDG_DATA_HOME" -prune \
  -o \( -name frontend.log -o -name '*.ini' -o -name '*.rec' \) -print)"
[ -z "$stray" ] || fail "player's files were written outside the XDG folders: $stray"
snapshot >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" || fail "something under the prefix changed"
echo "installed round trip: ok"
