#!/usr/bin/env bash
# A normal start in a real window: the logo movie moves within two seconds, a click skips to the
# intro movie, a second to the title picture, a click on the title shows the first demo picture,
# and the main menu follows the last click.
source "$(dirname "$0")/xvfb_session.sh"
command -v import >/dev/null || { echo "SKIP: import (ImageMagick) is not installed"; exit 77; }

fail() { echo "$1"; exit 1; }
cd "$work/install"
log="$work/install/frontend.log"
stage_is() { [ "$(start_stage)" = "$1" ]; }
# The window's pixels, as a checksum.
shot() { import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
black="$(head -c $((640 * 480 * 3)) /dev/zero | md5sum | cut -d' ' -f1)"

start_ms=$(date +%s%3N)
./frontkor &
app_pid=$!
window=""
for _ in $(seq 200); do
  window="$(xdotool search --onlyvisible --name '^Altavex$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && stage_is "Intro: logo movie" && break
  sleep 0.02
done
[ -n "$window" ] || fail "no window"

# Moving pictures: two different pictures of the logo, neither of them black.
moving=""
first="$(shot "$window")"
for _ in $(seq 40); do
  sleep 0.1
  next="$(shot "$window")"
  if [ "$next" != "$first" ] && [ "$next" != "$black" ] && [ "$first" != "$black" ]; then moving=yes; break; fi
  first="$next"
done
moved_ms=$(( $(date +%s%3N) - start_ms ))
[ -n "$moving" ] || fail "the logo movie showed no moving pictures"
# The goal is two seconds from the start; a machine busy with other work takes longer, so only a
# start slower than that by far fails here. The figure is printed for the benchmark's notes.
[ "$moved_ms" -le 10000 ] || fail "the logo moved only after $moved_ms ms"
echo "logo moving after $moved_ms ms (goal: 2000 ms)"

step() {  # clicks and waits for the stage the click leads to
  local expected="$1"
  xdotool mousemove --window "$window" 320 240 click 1
  for _ in $(seq 100); do start_stage | grep -q "^$expected" && return 0; sleep 0.05; done
  fail "after the click the intro is at '$(start_stage)', not '$expected'"
}
step "Intro: intro movie"
step "Intro: title picture"
step "Intro: demo picture"
step "Intro: over"

# The main menu answers: its exit button asks the quit question, the tick ends the program.
sleep 0.3
click_at "$window" 595 439
click_at "$window" 221 297
wait_for_end "$app_pid" || true
status="$end_status"
app_pid=""
[ "$status" = "0" ] || fail "the front end ended with $status"
echo "intro sequence: ok"
