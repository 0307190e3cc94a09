#!/usr/bin/env bash
# A single-player flight with the real programs: the campaign button opens the briefing, the
# AI-level toggle writes its setting, Start launches the stand-in game with the campaign mission;
# the game (without a window) ends the flight and starts the front end again, which comes up in
# the main menu. Then the instant-action button opens its own briefing.
source "$(dirname "$0")/xvfb_session.sh"

export ALTAVEX_LAUNCH_RECORD="$work/launch.rec"
export ALTAVEX_RETURN_RECORD="$work/return.rec"
cd "$work/install"
[ -x korvane ] || fail "korvane is not built in $install_dir"
use_recording_game

start_front_end
window="$(wait_for_window)"

mark_log
click_at "$window" 118 161            # main menu: campaign
pass_movie "$window" 1 || fail "the briefing movie did not end"
wait_for_log "Briefing of dover_patrol.msn" || fail "the campaign briefing did not come up"
click_at "$window" 215 325            # AI level: 1 -> 2
difficulty_written() { grep -q "^difficulty= 2" frontkor.ini; }
wait_until "$patience" "difficulty in frontkor.ini" difficulty_written || fail "difficulty was not written"
click_at "$window" 387 429            # start
expect_clean_end "after the launch"

wait_for_launch_record
check "launch record: mission" "$(text_at 548 256 | tr -s ' ')" "dover_patrol.msn "
check "launch record: game mode" "$(int_at 4108)" 0
check "launch record: aircraft" "$(int_at 4084)" -1
check "launch record: difficulty" "$(int_at 4048)" 2
check "launch record: realism" "$(int_at 4052)" 1
check "launch record: recording" "$(int_at 4060)" 0

# The game has started the front end again, in the main menu.
window="$(wait_for_window 2)"
app_pid="$(xdotool getwindowpid "$window")"
grep -q "going to... MAIN MENU" frontend.log || fail "the main menu was not reached"

mark_log
click_at "$window" 320 400            # main menu: instant action
pass_movie "$window" 2 || fail "the instant-action briefing movie did not end"
wait_for_log "Briefing of convoy_strike.msn" || fail "the instant-action briefing did not come up"
click_then_log "$window" 45 439 '^Screen: mainmenu' || fail "the briefing did not lead back to the main menu"
key_then_log "$window" Escape "$message_box_open" || fail "Escape did not ask the quit question"
answer_quit_with_tick "$window"
echo "briefing round trip: ok"
