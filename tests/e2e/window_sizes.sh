#!/usr/bin/env bash
# The window at any size: on a first start as large as whole multiples allow on the desktop; then
# made 1, 2 and 3 times as large and odd sizes between, with whole multiples and smoothly, and at
# each the buttons answer the mouse where they are drawn (main menu, options, back) and the quit
# question's tick where it is drawn. The last size is remembered and comes back on the next start.
xvfb_screen=2600x2000x24
source "$(dirname "$0")/xvfb_session.sh"

cd "$work/install"
grep -q '^windowwidth=' frontkor.ini && fail "the default frontkor.ini already remembers a window"

geometry() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd' '; }

# Where the canvas lies in a window of width x height, "x y width height" (mirrors the front end's
# placement: whole multiples with bars, or as large as the aspect allows).
#   placement SCALING WIDTH HEIGHT
placement() {
  awk -v mode="$1" -v w="$2" -v h="$3" 'BEGIN {
    k = int(w / 640) < int(h / 480) ? int(w / 640) : int(h / 480)
    if (mode == "integer" && k >= 1) { pw = 640 * k; ph = 480 * k }
    else if (w * 480 >= h * 640) { ph = h; pw = int(h * 640 / 480) }
    else { pw = w; ph = int(w * 480 / 640) }
    printf "%d %d %d %d\n", int((w - pw) / 2), int((h - ph) / 2), pw, ph
  }'
}

# The window point where a canvas point is drawn.
#   window_point SCALING WIDTH HEIGHT X Y
window_point() {
  local place
  read -r -a place <<<"$(placement "$1" "$2" "$3")"
  echo "$((place[0] + ($4 * 2 + 1) * place[2] / 1280)) $((place[1] + ($5 * 2 + 1) * place[3] / 960))"
}

# The colour of one pixel of the window, as "r,g,b".
pixel_at() {
  local left top
  read -r left top < <(xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(X\|Y\)=//p' | paste -sd' ')
  import -window root -crop "1x1+$((left + $1))+$((top + $2))" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*srgb(\([0-9,]*\)).*/\1/p'
}

# Makes the window width x height, waits until the window system has it so, and clicks through
# main menu -> options -> main menu at the places the scaled canvas shows those buttons.
#   try_size SCALING WIDTH HEIGHT
try_size() {
  local scaling="$1" width="$2" height="$3"
  xdotool windowsize "$window" "$width" "$height"
  sized() { [ "$(geometry "$window")" = "$width $height" ]; }
  wait_until "$patience" "the window to be $width x $height" sized || fail "the window did not take $width x $height"
  # shellcheck disable=SC2046  # window_point prints the two coordinates
  click_then_log "$window" $(window_point "$scaling" "$width" "$height" 523 160) '^Screen: options' ||
    fail "at $width x $height ($scaling) the options button did not answer"
  # The canvas is redrawn at the new size, and the bars (where the shape differs) show the
  # background colour.
  local place bar=""
  read -r -a place <<<"$(placement "$scaling" "$width" "$height")"
  if [ "${place[0]}" -gt 0 ]; then bar="$((place[0] - 1)) $((height / 2))"; fi
  if [ "${place[1]}" -gt 0 ]; then bar="$((width / 2)) $((place[1] - 1))"; fi
  if [ -n "$bar" ]; then
    # shellcheck disable=SC2086
    bar_coloured() { [ "$(pixel_at $bar)" = "64,255,128" ]; }
    # shellcheck disable=SC2086
    wait_until "$patience" "the bar at $bar to show the background" bar_coloured ||
      fail "at $width x $height the bar at $bar shows '$(pixel_at $bar)', not the background colour"
  fi
  # shellcheck disable=SC2046
  click_then_log "$window" $(window_point "$scaling" "$width" "$height" 45 440) '^Screen: mainmenu' ||
    fail "at $width x $height ($scaling) the options screen's house did not lead back"
}

# The quit question over the scaled canvas, answered with its tick where it is drawn.
#   quit_at SCALING WIDTH HEIGHT
quit_at() {
  key_then_log "$window" Escape "$message_box_open" || fail "Escape did not ask the quit question"
  # shellcheck disable=SC2046
  answer_quit_with_tick "$window" $(window_point "$1" "$2" "$3" 221 297)
}

start_front_end
window="$(wait_for_window)"
# No window manager here: the desktop is all the screen, and 4 x 640 x 480 fits with a title bar.
[ "$(geometry "$window")" = "2560 1920" ] || fail "the first start's window is $(geometry "$window"), not 2560 x 1920"

for size in "640 480" "1280 960" "1920 1440" "1000 700" "2000 1200"; do
  # shellcheck disable=SC2086  # the two numbers
  try_size integer $size
done
quit_at integer 2000 1200
[ "$(setting windowwidth) $(setting windowheight)" = " 2000  1200" ] || fail "the window's size was not remembered"

sed -i 's/^scaling=.*/scaling=smooth/' frontkor.ini
start_front_end
window="$(wait_for_window 2)"
[ "$(geometry "$window")" = "2000 1200" ] || fail "the window came back at $(geometry "$window"), not 2000 x 1200"
for size in "2000 1200" "1000 700" "1920 1440" "700 900"; do
  # shellcheck disable=SC2086
  try_size smooth $size
done
quit_at smooth 700 900
echo "window sizes: ok"
