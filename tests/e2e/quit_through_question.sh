#!/usr/bin/env bash
# The real front end in a real window: the main menu comes up, the exit button asks the quit
# question, the cross keeps the menu, the tick ends the program and writes the settings and the
# controls file.
source "$(dirname "$0")/xvfb_session.sh"

cd "$work/install"
rm -f controls.ini
touch -d "2000-01-01" frontkor.ini
start_front_end
window="$(wait_for_window)"

# Exit button, then the cross: still running.
click_then_log "$window" 595 439 "$message_box_open" || fail "the exit button did not ask the quit question"
click_then_log "$window" 420 297 "$message_box_closed with the cross" || fail "the cross did not close the quit question"
kill -0 "$app_pid" || fail "the cross ended the program"

# Escape, then the tick: the end, with settings and controls written.
key_then_log "$window" Escape "$message_box_open" || fail "Escape did not ask the quit question"
answer_quit_with_tick "$window"
grep -q "// Controls used in Korvane" controls.ini || fail "controls.ini was not written"
[ "$(find frontkor.ini -newermt 2001-01-01)" ] || fail "frontkor.ini was not written"
echo "quit through the question: ok"
