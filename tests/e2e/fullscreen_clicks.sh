#!/usr/bin/env bash
# Full screen on a 1024 x 768 desktop: the 640 x 480 screens are drawn 1.6 times as large, and
# the mouse must reach the buttons where they are drawn, not where they would sit unscaled.
source "$(dirname "$0")/xvfb_session.sh"

cd "$work/install"
sed -i 's/^fullscreen=.*/fullscreen=true/' frontkor.ini
start_front_end
window="$(wait_for_window)"

# The window point where a point of the canvas is drawn.
scaled() { echo "$(($1 * 8 / 5)) $(($2 * 8 / 5))"; }

read -r width height < <(xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd' ')
[ "$width x $height" = "1024 x 768" ] || fail "the window is $width x $height, not the whole desktop"

# shellcheck disable=SC2046  # scaled prints the two coordinates
click_then_log "$window" $(scaled 523 160) '^Screen: options' || fail "the options screen did not come up"
# shellcheck disable=SC2046
click_then_log "$window" $(scaled 526 195) '^Screen: sound' || fail "the sound screen did not come up"
before="$(setting soundvolume)"
# shellcheck disable=SC2046
click_at "$window" $(scaled 98 165)   # left click on the sound-effects digit
raised() { [ "$(setting soundvolume)" = " $((before + 1))" ]; }
wait_until "$patience" "soundvolume to go up" raised ||
  fail "soundvolume did not go up by one from '$before': the buttons do not answer the mouse"
# shellcheck disable=SC2046
click_then_log "$window" $(scaled 16 241) '^Screen: options' || fail "the left arrow did not lead back to the options"

key_then_log "$window" Escape "$message_box_open" || fail "Escape did not ask the quit question"
# shellcheck disable=SC2046
answer_quit_with_tick "$window" $(scaled 221 297)
echo "full-screen clicks: ok"
