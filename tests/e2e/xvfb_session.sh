# Shared by the end-to-end scripts: a private Xvfb display, a copy of the default installation,
# and helpers to drive the front end's window with xdotool. Source it; it cleans up on exit.
#
# Nothing here is paced by fixed pauses: every step waits for the state it needs (a line of the
# front end's log, a file, a window), polling it, and gives up after a generous limit with a
# message that says what it waited for. A busy machine only makes the scripts slower.
set -euo pipefail

install_dir="${ALTAVEX_INSTALL_DIR:?ALTAVEX_INSTALL_DIR names the default installation}"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

# How long a step may take before the script gives up, in seconds: far more than any step takes
# on an idle machine (well under a second), so that only a real fault fails.
patience=30

work="$(mktemp -d)"
# The log the helpers below read; a script with a second installation points it there.
frontend_log="$work/install/frontend.log"
app_pid=""
started_pid=""

fail() {
  echo "$1"
  exit 1
}

# Every process a script starts runs in a process group of its own (start_group), and cleanup
# ends each group whole: a front end goes together with the game it launched and the front end
# the game started again. The display goes last. A signal ends the script through its exit trap
# too, so that nothing it started outlives it. On a failure it shows what the front end wrote and
# the end of its log, which is what a failure under load needs to be understood.
groups=()
display_groups=()
# The players of the lobby scripts (add_player): each one's installation and display.
declare -A player_home=() player_display=() player_pid=()
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  gone() { ! kill -0 -- "$1" 2>/dev/null; }
  end_groups() {
    local group
    for group in "$@"; do kill -TERM -- "-$group" 2>/dev/null || true; done
    for group in "$@"; do
      wait_until 5 "process group $group to end" gone "-$group" 2>/dev/null || kill -KILL -- "-$group" 2>/dev/null || true
    done
  }
  # A front end that a script found by its window, outside the groups (none should be).
  if [ -n "$app_pid" ] && [ "$app_pid" != "$started_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  end_groups "${groups[@]}"
  end_groups "${display_groups[@]}"
  if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    if [ -s "$work/output" ]; then
      echo "--- the front end's output"
      cat "$work/output"
    fi
    if [ -s "$frontend_log" ]; then
      echo "--- the end of frontend.log"
      tail -n 20 "$frontend_log"
    fi
    local name
    for name in "${!player_home[@]}"; do
      if [ "${player_home[$name]}/frontend.log" != "$frontend_log" ] && [ -s "${player_home[$name]}/frontend.log" ]; then
        echo "--- the end of $name's frontend.log"
        tail -n 20 "${player_home[$name]}/frontend.log"
      fi
    done
    for xvfb_log in "$work"/xvfb*.log; do
      if [ -s "$xvfb_log" ]; then
        echo "--- $(basename "$xvfb_log" .log)'s output"
        tail -n 20 "$xvfb_log"
      fi
    done
  fi
  rm -rf "$work" 2>/dev/null || true
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts a command in the background in a process group of its own, which cleanup ends; leaves
# its process id, which is also the group's, in $started. Redirect the call to redirect the
# command.
start_group() {
  set -m
  "$@" &
  started=$!
  set +m
  groups+=("$started")
}

# Runs a check until it holds; fails after `limit` seconds, saying what it waited for.
#   wait_until LIMIT DESCRIPTION COMMAND...
wait_until() {
  local limit="$1" what="$2"
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "gave up after $limit s waiting for $what" >&2
      return 1
    fi
    sleep 0.05
  done
}

# The size of the private displays' screen; a script that needs a larger one sets xvfb_screen
# before sourcing this file.
xvfb_screen="${xvfb_screen:-1024x768x24}"

# Starts a private Xvfb and leaves its display (":N") in $display. Xvfb picks a free display
# number and writes it to the given descriptor once it takes connections.
# -noreset: by default an X server resets whenever its last client leaves, and a client that
# connects during the reset is refused. Each xdotool call is such a client, so the polls for the
# window while the front end starts (or while the game runs between two front ends) made about
# one connection in fifty fail: the front end then stopped at once with "x11 not available".
start_display() {
  local file="$work/display${#display_groups[@]}"
  start_group Xvfb -displayfd 5 -screen 0 "$xvfb_screen" -nolisten tcp -noreset 5>"$file" \
    >"$work/xvfb${#display_groups[@]}.log" 2>&1
  # The display outlives the front ends: cleanup ends it after them.
  unset 'groups[-1]'
  display_groups+=("$started")
  display_known() { [ -s "$file" ]; }
  wait_until "$patience" "Xvfb to start" display_known || return 1
  display=":$(cat "$file")"
}
start_display
export DISPLAY="$display"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy

cp -r "$install_dir" "$work/install"
rm -f "$frontend_log"
export ALTAVEX_HOME="$work/install"

# Starts the front end of the installation copy (the working directory), in a process group of
# its own, with its output kept for the failure report.
start_front_end() {
  start_group ./frontkor "$@" >>"$work/output" 2>&1
  app_pid="$started"
  started_pid="$app_pid"
}

# ---- the log ----

# The number of log lines that match an extended regular expression.
log_count() {
  grep -c -E -- "$1" "$frontend_log" 2>/dev/null || true
}

# Remembers where the log ends now: the next wait_for_log looks only at lines written after.
mark_log() {
  log_mark="$(wc -l <"$frontend_log" 2>/dev/null || echo 0)"
}
log_mark=0

logged_since_mark() {
  tail -n +"$((log_mark + 1))" "$frontend_log" 2>/dev/null | grep -q -E -- "$1"
}

# Waits for a log line matching the pattern, written since the last mark_log.
wait_for_log() {
  wait_until "$patience" "the log line /$1/" logged_since_mark "$1"
}

# ---- the window ----

# Clicks at a point of the 640 x 480 canvas. The X server handles one client's requests in order,
# so the pointer is there before the button goes down. (Not --sync: when the pointer is already
# there, xdotool then waits many seconds for a move that never comes.)
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Clicks and waits for the log line that tells the click has done its work.
#   click_then_log WINDOW X Y PATTERN
click_then_log() {
  mark_log
  click_at "$1" "$2" "$3"
  wait_for_log "$4"
}

# Presses a key and waits for the log line that tells the key has done its work.
#   key_then_log WINDOW KEY PATTERN
key_then_log() {
  mark_log
  xdotool key --window "$1" "$2"
  wait_for_log "$3"
}

# What the dialogs write to the log when they open and when they close.
message_box_open='^Message box: '
message_box_closed='^Message box closed'
requester_open='^Requester: '
requester_closed='^Requester closed'

# Waits until the front end's window is there and its main menu has been reached for the Nth
# time in this installation (default 1), as its log says; prints the window's id.
wait_for_window() {
  local menus="${1:-1}"
  window_id=""
  menu_up() {
    window_id="$(xdotool search --onlyvisible --name '^Altavex$' 2>/dev/null | head -n1 || true)"
    [ -n "$window_id" ] && [ "$(log_count 'No command line parameter found|going to\.\.\. MAIN MENU')" -ge "$menus" ]
  }
  wait_until 60 "the front end's main menu" menu_up || return 1
  pass_intro "$window_id" || return 1
  echo "$window_id"
}

# The last line of the log that tells where a start has got to: the command line, a stage of the
# intro, or the main menu reached from the game.
start_stage() {
  grep -E '^(Intro: |No command line parameter found|going to\.\.\. MAIN MENU)' "$frontend_log" 2>/dev/null | tail -n1
}

# A normal start plays the logo and intro movies and shows the title and demo pictures first:
# click through them, each click waiting for the intro to log its next stage.
pass_intro() {
  local id="$1" stage
  stage_moved() { [ "$(start_stage)" != "$stage" ]; }
  for _ in $(seq 20); do
    stage="$(start_stage)"
    case "$stage" in
      "Intro: over" | "going to... MAIN MENU") return 0 ;;
      "No command line parameter found") ;; # the intro is about to start
      *) click_at "$id" 320 240 ;;
    esac
    wait_until "$patience" "the intro to go on from '$stage'" stage_moved || return 1
  done
  echo "the intro did not end" >&2
  return 1
}

# Waits for the process to end and leaves its exit status in end_status, or "still running".
# Call it in this shell, not in $(...): only the shell that started the process can collect its
# status; a subshell races the parent's reaping and may get none.
wait_for_end() {
  local pid="$1"
  end_status=0
  process_ended() { ! kill -0 "$pid" 2>/dev/null; }
  if ! wait_until "$patience" "the front end to end" process_ended; then
    end_status="still running"
    return 1
  fi
  wait "$pid" || end_status=$?
}

# Waits for the front end this shell started to end; fails unless it ended with status 0.
#   expect_clean_end [WHEN]
expect_clean_end() {
  wait_for_end "$app_pid" || true
  local status="$end_status"
  app_pid=""
  [ "$status" = "0" ] || fail "the front end ended with $status${1:+ $1}"
}

# Answers the quit question, which is open, with the tick and checks that the front end ends:
# with status 0 when this shell started it; the one the game started again is not this shell's
# child, so there only its end is seen.
#   answer_quit_with_tick WINDOW [TICK_X TICK_Y]
answer_quit_with_tick() {
  click_at "$1" "${2:-221}" "${3:-297}"
  if [ "$app_pid" = "$started_pid" ]; then
    expect_clean_end
  else
    process_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
    wait_until "$patience" "the front end to end" process_ended || fail "the front end did not end"
    app_pid=""
  fi
}

# Waits for the Nth movie of the movie screen to start, skips it with a click and waits until the
# screen has closed.
# The player counts only a click made once the movie plays, not one made while it opens (the
# log names the movie before it opens): a movie still on after a few seconds is clicked again.
# The test movies run 30 s: a click again never lands on the screen after the movie, and a movie
# that ends only by itself is not taken for a skipped one.
pass_movie() {
  local id="$1" nth="$2"
  movie_started() { [ "$(log_count '^Movie: ')" -ge $((2 * nth - 1)) ]; }
  movies_over() { [ "$(log_count '^Movie: over')" -ge "$nth" ]; }
  wait_until "$patience" "movie $nth to start" movie_started || return 1
  local tries
  for tries in 1 2 3 4; do
    movies_over && return 0
    click_at "$id" 320 240
    wait_until 5 "the movie screen to close" movies_over 2>/dev/null && return 0
  done
  echo "four clicks did not skip movie $nth" >&2
  return 1
}

# A setting of frontkor.ini as the file holds it now (the number keeps its leading blank).
setting() {
  sed -n "s/^$1=//p" frontkor.ini | tr -d '\r'
}

check() {
  [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}

# ---- the stand-in game ----

# Makes the front end launch the stand-in game through a script that keeps a copy of its launch
# record and then flies headless with the given arguments.
use_recording_game() {
  cat >flygame <<SCRIPT
#!/bin/sh
cp "\$ALTAVEX_LAUNCH_RECORD" "$work/launch.tmp" && mv "$work/launch.tmp" "$work/launch.copy"
exec ./korvane --headless $* "\$@"
SCRIPT
  chmod +x flygame
  sed -i 's/^file=korvane$/file=flygame/' frontkor.ini
  grep -q '^file=flygame$' frontkor.ini || fail "frontkor.ini does not name the game as expected"
}

launch_record_copied() {
  [ -e "$work/launch.copy" ]
}

# Waits for the game's copy of its launch record and checks that it is one whole record.
wait_for_launch_record() {
  wait_until "$patience" "the game to start" launch_record_copied || fail "the game was not started"
  [ "$(stat -c %s "$work/launch.copy")" = "5544" ] || fail "the game got no launch record"
}

# A field of the launch record the game received: a little-endian integer, or text bytes.
int_at() {
  od -An -t d4 -j "$1" -N 4 "$work/launch.copy" | tr -d ' '
}
text_at() {
  dd if="$work/launch.copy" bs=1 skip="$1" count="$2" status=none | tr -d '\0'
}

# ---- the multiplayer lobby ----

# Fails unless the script runs in a network namespace of its own in which only loopback exists:
# the local network's broadcast goes to 127.255.255.255 there, and whatever a script hosts or
# blocks touches no other network.
require_loopback_namespace() {
  if ip -o link show 2>/dev/null | grep -v ': lo:' | grep -q . ||
     [ "$(readlink /proc/self/ns/net)" = "$(readlink /proc/1/ns/net 2>/dev/null)" ]; then
    fail "this test must run in a network namespace of its own in which only loopback exists"
  fi
}

# Where things are: the layout tables of the screens and dialogs, read from the sources (by an
# absolute path: the scripts change into their installations).
sources_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
lobby_layout="$sources_dir/screens/lobby_layout.h"
# Button N of a button table: "x y w h".
#   button_rect FILE TABLE N
button_rect() {
  sed -n "/ $2{{\$/,/^}};/p" "$1" | grep -E '^ *\{\{' | sed -n "$(($3 + 1))p" |
    sed -E 's/^ *\{\{ *([0-9]+), *([0-9]+), *([0-9]+), *([0-9]+)\}.*/\1 \2 \3 \4/'
}
# A lobby button by its name in LobbyLayout.
lobby_number() { sed -n "s/^ *$1 = \([0-9]*\),\$/\1/p" "$lobby_layout"; }
lobby_button() { button_rect "$lobby_layout" kLobbyButtons "$(lobby_number "$1")"; }
centre_of() { echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"; }
is_rect() { [ "$#" = 4 ]; }
# The centre of a lobby button by its name, or of the main menu's multiplayer button.
lobby_point() {
  local rect
  read -r -a rect <<<"$(lobby_button "$1")"
  is_rect "${rect[@]}" || fail "the lobby's layout table does not read as expected ($1)"
  centre_of "${rect[@]}"
}
multiplayer_point() {
  local rect
  read -r -a rect <<<"$(button_rect "$sources_dir/screens/main_menu_layout.h" kMainMenuButtons 1)"
  is_rect "${rect[@]}" || fail "the main menu's layout table does not read as expected"
  centre_of "${rect[@]}"
}
# The centre of row N (from 0) of the game list.
game_row_point() {
  local rect
  read -r -a rect <<<"$(sed -n 's/.*ConfigRow(int r) { return {\([0-9]*\), \([0-9]*\) + kRowStep \* r, \([0-9]*\), \([0-9]*\)}.*/\1 \2 \3 \4/p' "$lobby_layout")"
  is_rect "${rect[@]}" || fail "the game list's rows do not read as expected"
  centre_of "${rect[0]}" "$((rect[1] + 16 * $1))" "${rect[2]}" "${rect[3]}"
}
# The centre of row N (from 0) of a list requester, which stands in the middle of the 640 x 480
# canvas.
requester_row() {
  local table width height left row_width row_height tops
  table="$(sed -n '/^struct RequesterLayout {$/,/^};$/p' "$sources_dir/dialogs/dialog_layout.h")"
  layout_number() { sed -n "s/.*[ ,]$1 = \([0-9]*\)[,;].*/\1/p" <<<"$table"; }
  width="$(layout_number kWidth)" height="$(layout_number kHeight)" left="$(layout_number kRowLeft)"
  row_width="$(layout_number kRowWidth)" row_height="$(layout_number kRowHeight)"
  read -r -a tops <<<"$(sed -n 's/.*kRowTops{\([0-9, ]*\)};.*/\1/p' <<<"$table" | tr -d ',')"
  [ -n "$width" ] && [ -n "$height" ] && [ -n "$left" ] && [ -n "$row_width" ] && [ -n "$row_height" ] &&
    [ "${#tops[@]}" -gt "$1" ] || fail "the requester's layout does not read as expected"
  echo "$(((640 - width) / 2 + left + row_width / 2)) $(((480 - height) / 2 + tops[$1] + row_height / 2))"
}

# Text N of the installation's English texts, as an extended regular expression that matches it
# literally.
text_pattern() {
  local text
  text="$(sed -n "s/^$1,\"\\(.*\\)\"\\r\\{0,1\\}\$/\\1/p" "$install_dir/res/front.eng")"
  [ -n "$text" ] || fail "res/front.eng has no text $1"
  regex_of "$text"
}
regex_of() {
  sed 's/[][\\.*^$+?(){}|/]/\\&/g' <<<"$1"
}

# The steps below act on one front end, the one whose log frontend_log names and whose display
# DISPLAY names (as_player sets both for a player); the window is their first argument. Each
# waits for the log line that says the step has done its work.

# Clicks the main menu's multiplayer button (or with a second argument, the lobby's provider
# button) and waits for the provider requester; leaves the number of its rows in provider_rows.
open_provider_choice() {
  mark_log
  if [ -n "${2:-}" ]; then
    click_at "$1" $(lobby_point kProvider)
  else
    click_at "$1" $(multiplayer_point)
  fi
  wait_for_log '^Lobby: choosing a provider$' && wait_for_log '^Requester: [0-9]+ entries$' || return 1
  provider_rows="$(tail -n +"$((log_mark + 1))" "$frontend_log" | sed -n 's/^Requester: \([0-9]*\) entries$/\1/p' | tail -n1)"
}

# Picks row N of the open requester with a double click and fails unless that row is the entry.
#   pick_row WINDOW N ENTRY
pick_row() {
  mark_log
  xdotool mousemove --window "$1" $(requester_row "$2") click --repeat 2 --delay 80 1
  wait_for_log "^Requester closed" || return 1
  logged_since_mark "^Requester closed with $(regex_of "$3")\$" && return 0
  echo "the requester closed with '$(sed -n 's/^Requester closed with //p' "$frontend_log" | tail -n1)', not with '$3'" >&2
  return 1
}

# From the main menu into the lobby on the local network, the first provider.
#   open_lobby WINDOW
open_lobby() {
  open_provider_choice "$1" && pick_row "$1" 0 "Local network" && wait_for_log '^Lobby chat: Welcome to the lobby'
}

# Picks the last row of the open provider requester, "Enter an address...", and types the
# address into the input box that opens. The mark stays before the address was taken, for the
# listing that follows.
#   enter_address WINDOW ADDRESS
enter_address() {
  pick_row "$1" "$((provider_rows - 1))" "$(sed -n 's/^428,"\(.*\)"\r\{0,1\}$/\1/p' "$install_dir/res/front.eng")" || return 1
  wait_for_log '^Lobby: typing a server address$' && wait_for_log '^Input box: ' || return 1
  xdotool type --window "$1" "$2"
  xdotool key --window "$1" Return
  wait_for_log "^Input box closed with $(regex_of "$2")\$"
}

# Waits for the listing under way (begun after the last mark) and, unless it shows a game that
# matches the pattern, refreshes, at most three times in all: a fetch waits only a while for the
# answers, and on a busy machine one may come too late.
#   await_game WINDOW PATTERN
await_game() {
  local fetch
  for fetch in 1 2 3; do
    wait_for_log '^Lobby chat: Games found' || return 1
    logged_since_mark "^Lobby game: $2" && return 0
    mark_log
    click_at "$1" $(lobby_point kRefresh)
  done
  wait_for_log '^Lobby chat: Games found' && logged_since_mark "^Lobby game: $2" && return 0
  echo "the lobby did not list /$2/" >&2
  return 1
}

# Hosts the first game the host requester offers.
host_game() {
  click_then_log "$1" $(lobby_point kHost) '^Lobby: choosing the game to host$' || return 1
  mark_log
  xdotool mousemove --window "$1" $(requester_row 0) click --repeat 2 --delay 80 1
  wait_for_log '^Lobby: hosting '
}

# Joins the game in row N of the game list with a double click.
#   join_game WINDOW N
join_game() {
  mark_log
  xdotool mousemove --window "$1" $(game_row_point "$2") click --repeat 2 --delay 80 1
  wait_for_log '^Lobby: joined a game of '
}

# Leaves the lobby for the main menu through its exit button, opens the quit question with
# Escape and answers it with the tick; the caller sees the front end end.
quit_from_lobby() {
  click_at "$1" $(lobby_point kExit)
  key_then_log "$1" Escape "$message_box_open" || return 1
  click_at "$1" 221 297
}

# ---- players: front ends with an installation, a display and a log each ----

# Adds a player: the first takes the script's installation copy and display, every other one a
# copy and a display of their own. A player's game keeps a copy of the launch record it is
# handed ($work/NAME.launch) and says what it flies in $work/NAME.game; the local network's
# broadcast stays on loopback.
#   add_player NAME COLOUR
add_player() {
  local name="$1" colour="$2" dir
  if [ "${#player_home[@]}" = 0 ]; then
    dir="$work/install"
    player_display[$name]="$DISPLAY"
  else
    dir="$work/$name"
    cp -r "$install_dir" "$dir"
    start_display || fail "no display for $name"
    player_display[$name]="$display"
  fi
  player_home[$name]="$dir"
  sed -i -e 's/^file=korvane$/file=flygame/' -e "s/^name=Player\$/name=$name/" \
         -e "/^\\[network\\]\$/a colour=$colour" "$dir/frontkor.ini"
  grep -q "^name=$name\$" "$dir/frontkor.ini" && grep -q '^file=flygame$' "$dir/frontkor.ini" ||
    fail "frontkor.ini does not read as expected"
  sed -i 's/^broadcast=.*/broadcast=127.255.255.255/' "$dir/support.ini"
  grep -q '^broadcast=127.255.255.255$' "$dir/support.ini" || fail "support.ini has no broadcast line"
  cat >"$dir/flygame" <<SCRIPT
#!/bin/sh
cp "\$ALTAVEX_LAUNCH_RECORD" "$work/$name.launch"
exec ./korvane --headless "\$@" > "$work/$name.game" 2>&1
SCRIPT
  chmod +x "$dir/flygame"
  rm -f "$dir/frontend.log"
}

# Runs a command as seen from a player's front end: their display and their log.
#   as_player NAME COMMAND...
as_player() {
  local who="$1"
  shift
  DISPLAY="${player_display[$who]}" frontend_log="${player_home[$who]}/frontend.log" "$@"
}

# Waits until the player's log has N lines (default 1) matching the pattern (grep -E).
#   await_log NAME PATTERN [N]
await_log() {
  local who="$1" pattern="$2" count="${3:-1}" log="${player_home[$1]}/frontend.log"
  logged() { [ "$(grep -cE -- "$pattern" "$log" 2>/dev/null || true)" -ge "$count" ]; }
  wait_until "$patience" "$who's log" logged && return 0
  echo "$who's front end never logged /$pattern/ ($count times); the end of its log:" >&2
  tail -n 15 "$log" >&2 || true
  exit 1
}

# Starts a player's front end in a process group of its own, which also holds the game it
# launches and the front end that game starts again.
start_player() {
  local name="$1"
  cd "${player_home[$name]}"
  DISPLAY="${player_display[$name]}" ALTAVEX_HOME="${player_home[$name]}" \
    ALTAVEX_LAUNCH_RECORD="$work/$name.rec" ALTAVEX_RETURN_RECORD="$work/$name.ret" start_group ./frontkor
  cd - >/dev/null
  player_pid[$name]="$started"
}

# The two players of the lobby scripts, Ann (yellow) and Bob (cyan), added and started, their
# windows in $ann_window and $bob_window.
start_ann_and_bob() {
  add_player Ann 6
  add_player Bob 1
  start_player Ann
  start_player Bob
  ann_window="$(as_player Ann wait_for_window)"
  bob_window="$(as_player Bob wait_for_window)"
}

# The host locks her game and starts it: both front ends hand a launch record to their game and
# end, and both games fly the same network game of two players.
#   start_network_game HOST GUEST HOST_WINDOW
start_network_game() {
  local host="$1" guest="$2" who
  as_player "$host" click_then_log "$3" $(lobby_point kLock) '^Lobby chat: The game is locked' || fail "$host could not lock her game"
  as_player "$host" click_at "$3" $(lobby_point kStart)
  await_log "$host" '^Lobby chat: Starting game'
  await_log "$guest" '^Lobby chat: Starting game'
  for who in "$host" "$guest"; do
    wait_for_end "${player_pid[$who]}" || true
    [ "$end_status" = "0" ] || fail "$who's front end ended with $end_status after the start"
  done
  game_told_options() { grep -q '^Options: ' "$work/$1.game" 2>/dev/null; }
  for who in "$host" "$guest"; do
    wait_until "$patience" "$who's game" game_told_options "$who" || true
    [ "$(stat -c %s "$work/$who.launch" 2>/dev/null)" = "5544" ] || fail "$who's game got no launch record"
    check "$who's network game" "$(player_int_at "$who" 804)" 1
    check "$who's game mode" "$(player_int_at "$who" 4108)" 3
    check "$who's player count" "$(player_int_at "$who" 820)" 2
    grep -q '^Network game: 2 players' "$work/$who.game" || fail "$who's game did not see two players"
  done
  check "$guest's option string" "$(player_options "$guest")" "$(player_options "$host")"
  check "the options $host's game shows" "$(sed -n 's/^Options: //p' "$work/$host.game")" "$(player_options "$host")"
}
# A field of the launch record a player's game received: a little-endian integer; the option
# string, the blank-padded text at 4120.
player_int_at() { od -An -t d4 -j "$2" -N 4 "$work/$1.launch" | tr -d ' '; }
player_options() { dd if="$work/$1.launch" bs=1 skip=4120 count=1024 status=none | tr -d '\0' | sed 's/ *$//'; }

# Waits for the player's front end, started again by the game, in the main menu and ends it
# through the quit question (Escape, then the tick).
quit_player() {
  local who="$1" window pid
  window="$(as_player "$who" wait_for_window 2)" || fail "$who's front end did not come back"
  pid="$(as_player "$who" xdotool getwindowpid "$window")"
  as_player "$who" key_then_log "$window" Escape "$message_box_open" || fail "$who's front end did not ask the quit question"
  as_player "$who" click_at "$window" 221 297
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  wait_until "$patience" "$who's front end to end" ended && return 0
  kill "$pid" 2>/dev/null
  fail "$who's front end did not end through the quit question"
}
