#!/usr/bin/env bash
# The whole cycle with the real programs: the replay button lists the recordings, the tick
# launches the stand-in game with the chosen one, the front end ends; the game (without a window)
# ends the flight with changed volumes and cloud detail and starts the front end again with
# "fromgame"; the front end comes up in the main menu without the intro and saves the game's
# values on the way out.
source "$(dirname "$0")/xvfb_session.sh"

export ALTAVEX_LAUNCH_RECORD="$work/launch.rec"
export ALTAVEX_RETURN_RECORD="$work/return.rec"
cd "$work/install"
[ -x korvane ] || fail "korvane is not built in $install_dir"
use_recording_game --sound 3 --music 8 --cloud 4 --mode 1
echo "a recorded flight" > dover_raid.rec

start_front_end
window="$(wait_for_window)"
click_then_log "$window" 208 366 "$requester_open" || fail "the replay button did not list the recordings"
click_at "$window" 220 313          # the requester's tick: the first recording
expect_clean_end "after the launch"

# The launch record as the game received it.
wait_for_launch_record
check "launch record: recording mode" "$(int_at 4060)" 2
check "launch record: mission" "$(text_at 548 256 | tr -s ' ')" "get this from record file "
check "launch record: recording file" "$(text_at 4064 16)" "dover_raid.rec  "
check "launch record: game mode" "$(int_at 4108)" 4
check "launch record: check code" "$(int_at 4112)" 324508639     # entry 3 of the launch codes
check "launch record: screen mode" "$(int_at 4116)" 1
check "launch record: sound volume" "$(int_at 4092)" 7
check "launch record: music volume" "$(int_at 4100)" 5
check "launch record: cloud detail" "$(int_at 5144)" 2

# The game has started the front end again.
window="$(wait_for_window 2)"
app_pid="$(xdotool getwindowpid "$window")"
grep -q "'fromgame' found in startup parameter" frontend.log || fail "no return from the game in the log"
grep -q "going to... MAIN MENU" frontend.log || fail "the main menu was not reached"
[ ! -e "$ALTAVEX_RETURN_RECORD" ] || fail "the return record was not used up"

# Out through the quit question: the game's values are saved.
click_then_log "$window" 595 439 "$message_box_open" || fail "the exit button did not ask the quit question"
answer_quit_with_tick "$window"
check "saved soundvolume" "$(setting soundvolume | tr -d ' ')" 3
check "saved musicvolume" "$(setting musicvolume | tr -d ' ')" 8
check "saved clouddetail" "$(setting clouddetail | tr -d ' ')" 4
echo "replay round trip: ok"
