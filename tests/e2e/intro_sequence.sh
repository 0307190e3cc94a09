#!/usr/bin/env bash
# A normal start in a real window: the logo movie moves within two seconds, a click skips to the
# intro movie, a second to the title picture, a click on the title shows the first demo picture,
# and the main menu follows the last click.
source "$(dirname "$0")/xvfb_session.sh"
command -v import >/dev/null || { echo "SKIP: import (ImageMagick) is not installed"; exit 77; }

cd "$work/install"
stage_is() { [ "$(start_stage)" = "$1" ]; }
# The window's pixels, as a checksum.
shot() { import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
black="$(head -c $((640 * 480 * 3)) /dev/zero | md5sum | cut -d' ' -f1)"

start_ms=$(date +%s%3N)
start_front_end
window=""
logo_shown() {
  window="$(xdotool search --onlyvisible --name '^Altavex$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && stage_is "Intro: logo movie"
}
wait_until "$patience" "the window with the logo movie" logo_shown || fail "no window"

# Moving pictures: two different pictures of the logo, neither of them black.
logo_moves() {
  local next
  next="$(shot "$window")"
  [ "$next" != "$first" ] && [ "$next" != "$black" ] && [ "$first" != "$black" ] && return 0
  first="$next"
  return 1
}
first="$(shot "$window")"
wait_until 10 "two different pictures of the logo" logo_moves || fail "the logo movie showed no moving pictures"
moved_ms=$(( $(date +%s%3N) - start_ms ))
# The goal is two seconds from the start; a machine busy with other work takes longer, so only a
# start slower than that by far fails here. The figure is printed for the benchmark's notes.
[ "$moved_ms" -le 10000 ] || fail "the logo moved only after $moved_ms ms"
echo "logo moving after $moved_ms ms (goal: 2000 ms)"

step() {  # clicks and waits for the stage the click leads to
  local expected="$1"
  click_at "$window" 320 240
  at_stage() { start_stage | grep -q "^$expected"; }
  wait_until "$patience" "the intro stage '$expected'" at_stage ||
    fail "after the click the intro is at '$(start_stage)', not '$expected'"
}
step "Intro: intro movie"
step "Intro: title picture"
step "Intro: demo picture"
step "Intro: over"

# The main menu answers: its exit button asks the quit question, the tick ends the program.
click_then_log "$window" 595 439 "$message_box_open" || fail "the exit button did not ask the quit question"
answer_quit_with_tick "$window"
echo "intro sequence: ok"
