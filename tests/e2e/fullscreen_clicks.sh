#!/usr/bin/env bash
# Full screen on a 1024 x 768 desktop: the 640 x 480 screens are drawn 1.6 times as large, and
# the mouse must reach the buttons where they are drawn, not where they would sit unscaled.
source "$(dirname "$0")/xvfb_session.sh"

cd "$work/install"
sed -i 's/^fullscreen=.*/fullscreen=true/' frontkor.ini
./frontkor &
app_pid=$!
window="$(wait_for_window)"

fail() { echo "$1"; exit 1; }

# Clicks at the window point where a point of the canvas is drawn.
click_scaled() {
  click_at "$1" "$(( $2 * 8 / 5 ))" "$(( $3 * 8 / 5 ))"
}

read -r width height < <(xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd' ')
[ "$width x $height" = "1024 x 768" ] || fail "the window is $width x $height, not the whole desktop"

click_scaled "$window" 523 160        # main menu: options
click_scaled "$window" 526 195        # options: sound and music
before="$(sed -n 's/^soundvolume=//p' frontkor.ini | tr -d '\r')"
click_scaled "$window" 98 165         # left click on the sound-effects digit
raised() { [ "$(sed -n 's/^soundvolume=//p' frontkor.ini | tr -d '\r')" = " $(( before + 1 ))" ]; }
eventually raised || fail "soundvolume did not go up by one from '$before': the buttons do not answer the mouse"
click_scaled "$window" 16 241         # left arrow: back to the options

xdotool key --window "$window" Escape
sleep 0.4
click_scaled "$window" 221 297        # the quit question's tick
wait_for_end "$app_pid" || true
status="$end_status"
app_pid=""
[ "$status" = "0" ] || fail "exit status $status"
echo "full-screen clicks: ok"
