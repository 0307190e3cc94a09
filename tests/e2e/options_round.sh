#!/usr/bin/env bash
# The options in a real window: a key bound on the controls screen and written on leaving, a
# volume raised on the sound screen, and a resolution chosen from the requester.
source "$(dirname "$0")/xvfb_session.sh"

cd "$work/install"
start_front_end
window="$(wait_for_window)"

click_then_log "$window" 523 160 '^Screen: options' || fail "the options screen did not come up"
click_then_log "$window" 115 195 '^Screen: controls' || fail "the controls screen did not come up"
mark_log
click_at "$window" 484 80             # first row: wait for an input
xdotool key --window "$window" k
wait_for_log '^Controls: .* bound to K$' || fail "the key was not bound"
click_then_log "$window" 16 240 '^Screen: options' || fail "the left arrow did not lead back to the options"
binding_written() { grep -q "^K,AILERONS," controls.ini; }
wait_until "$patience" "the binding in controls.ini" binding_written || fail "the new binding is not in controls.ini"
[ "$(grep -c '^//' controls.ini)" -ge 20 ] || fail "controls.ini lost its header"

click_then_log "$window" 526 195 '^Screen: sound' || fail "the sound screen did not come up"
before="$(setting soundvolume)"
click_at "$window" 98 165             # left click on the sound-effects digit
raised() { [ "$(setting soundvolume)" = " $((before + 1))" ]; }
wait_until "$patience" "soundvolume to go up" raised || fail "soundvolume did not go up by one from '$before'"
click_then_log "$window" 16 241 '^Screen: options' || fail "the left arrow did not lead back to the options"

click_then_log "$window" 321 402 "$requester_open" || fail "the resolution button did not list the modes"
click_at "$window" 311 191            # second row: 800 x 600
click_then_log "$window" 220 313 "$requester_closed" || fail "the tick did not close the requester"
preferred_written() { grep -q "^preferredX= 800" frontkor.ini; }
wait_until "$patience" "preferredX in frontkor.ini" preferred_written || fail "preferredX was not written"
grep -q "^preferredY= 600" frontkor.ini || fail "preferredY was not written"

key_then_log "$window" Escape "$message_box_open" || fail "Escape did not ask the quit question"
answer_quit_with_tick "$window"
echo "options round: ok"
