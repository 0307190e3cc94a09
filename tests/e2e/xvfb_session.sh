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

# Starts a private Xvfb and leaves its display (":N") in $display. Xvfb picks a free display
# number and writes it to the given descriptor once it takes connections.
# -noreset: by default an X server resets whenever its last client leaves, and a client that
# connects during the reset is refused. Each xdotool call is such a client, so the polls for the
# window while the front end starts (or while the game runs between two front ends) made about
# one connection in fifty fail: the front end then stopped at once with "x11 not available".
start_display() {
  local file="$work/display${#display_groups[@]}"
  start_group Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$file" \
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
pass_movie() {
  local id="$1" nth="$2"
  movie_started() { [ "$(log_count '^Movie: ')" -ge $((2 * nth - 1)) ]; }
  movies_over() { [ "$(log_count '^Movie: over')" -ge "$nth" ]; }
  wait_until "$patience" "movie $nth to start" movie_started || return 1
  movies_over || click_at "$id" 320 240
  wait_until "$patience" "the movie screen to close" movies_over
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
