#!/usr/bin/env bash
# The real front end in a real window: the main menu comes up, the exit button asks the quit
# question, the cross keeps the menu, the tick ends the program and writes the settings and the
# controls file.
source "$(dirname "$0")/xvfb_session.sh"

cd "$work/install"
rm -f controls.ini
touch -d "2000-01-01" frontkor.ini
./frontkor &
app_pid=$!
window="$(wait_for_window)"

# Exit button, then the cross: still running.
click_at "$window" 595 439
click_at "$window" 260 297
kill -0 "$app_pid" || { echo "the cross ended the program"; exit 1; }

# Escape, then the tick: the end, with settings and controls written.
xdotool key --window "$window" Escape
sleep 0.4
click_at "$window" 221 297
wait_for_end "$app_pid" || true
status="$end_status"
app_pid=""
[ "$status" = "0" ] || { echo "exit status $status"; exit 1; }
grep -q "// Controls used in Korvane" controls.ini || { echo "controls.ini was not written"; exit 1; }
[ "$(find frontkor.ini -newermt 2001-01-01)" ] || { echo "frontkor.ini was not written"; exit 1; }
echo "quit through the question: ok"
