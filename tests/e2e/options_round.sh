#!/usr/bin/env bash
# The options in a real window: a key bound on the controls screen and written on leaving, a
# volume raised on the sound screen, and a resolution chosen from the requester.
source "$(dirname "$0")/xvfb_session.sh"

cd "$work/install"
./frontkor &
app_pid=$!
window="$(wait_for_window)"

fail() { echo "$1"; exit 1; }

click_at "$window" 523 160            # main menu: options
click_at "$window" 115 195            # options: controls
click_at "$window" 484 80             # first row: wait for an input
xdotool key --window "$window" k
sleep 0.4
click_at "$window" 16 240             # left arrow: back to the options, writing the bindings
eventually grep -q "^K,AILERONS," controls.ini || fail "the new binding is not in controls.ini"
[ "$(grep -c '^//' controls.ini)" -ge 20 ] || fail "controls.ini lost its header"

click_at "$window" 526 195            # options: sound and music
before="$(sed -n 's/^soundvolume=//p' frontkor.ini | tr -d '\r')"
click_at "$window" 98 165             # left click on the sound-effects digit
raised() { [ "$(sed -n 's/^soundvolume=//p' frontkor.ini | tr -d '\r')" = " $(( before + 1 ))" ]; }
eventually raised || fail "soundvolume did not go up by one from '$before'"
click_at "$window" 16 241             # left arrow: back to the options

click_at "$window" 321 402            # options: resolution
click_at "$window" 311 191            # second row: 800 x 600
click_at "$window" 220 313            # tick
eventually grep -q "^preferredX= 800" frontkor.ini || fail "preferredX was not written"
grep -q "^preferredY= 600" frontkor.ini || fail "preferredY was not written"

xdotool key --window "$window" Escape
sleep 0.4
click_at "$window" 221 297            # the quit question's tick
wait_for_end "$app_pid" || true
status="$end_status"
app_pid=""
[ "$status" = "0" ] || fail "exit status $status"
echo "options round: ok"
