# Shared by the end-to-end scripts: a private Xvfb display, a copy of the default installation,
# and helpers to drive the front end's window with xdotool. Source it; it cleans up on exit.
set -euo pipefail

install_dir="${ALTAVEX_INSTALL_DIR:?ALTAVEX_INSTALL_DIR names the default installation}"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work="$(mktemp -d)"
xvfb_pids=()
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a private Xvfb and leaves its display (":N") in $display. Xvfb picks a free display
# number and writes it to the given descriptor.
start_display() {
  local file="$work/display${#xvfb_pids[@]}"
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$file" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.05; done
  [ -s "$file" ] || { echo "Xvfb did not start" >&2; return 1; }
  display=":$(cat "$file")"
}
start_display
export DISPLAY="$display"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy

cp -r "$install_dir" "$work/install"
rm -f "$work/install/frontend.log"
export ALTAVEX_HOME="$work/install"
# The log the helpers below read; a script with a second installation points it there.
frontend_log="$work/install/frontend.log"

# Waits until the front end's window is there and its main menu has been reached for the Nth
# time in this installation (default 1), as its log says; prints the window's id.
wait_for_window() {
  local id="" menus="${1:-1}"
  for _ in $(seq 400); do
    id="$(xdotool search --onlyvisible --name '^Altavex$' 2>/dev/null | head -n1 || true)"
    if [ -n "$id" ] && [ "$(grep -c -E 'No command line parameter found|going to\.\.\. MAIN MENU' \
                            "$frontend_log" 2>/dev/null || true)" -ge "$menus" ]; then
      break
    fi
    id=""
    sleep 0.05
  done
  [ -n "$id" ] || { echo "the front end's main menu did not come up" >&2; return 1; }
  pass_intro "$id" || return 1
  sleep 0.2
  echo "$id"
}

# The last line of the log that tells where a start has got to: the command line, a stage of the
# intro, or the main menu reached from the game.
start_stage() {
  grep -E '^(Intro: |No command line parameter found|going to\.\.\. MAIN MENU)' "$frontend_log" 2>/dev/null |
    tail -n1
}

# A normal start plays the logo and intro movies and shows the title and demo pictures first:
# click through them, each click waiting for the intro to log its next stage.
pass_intro() {
  local id="$1" stage
  for _ in $(seq 20); do
    stage="$(start_stage)"
    case "$stage" in
      "Intro: over"|"going to... MAIN MENU") return 0 ;;
      "No command line parameter found") ;;  # the intro is about to start
      *) xdotool mousemove --window "$id" 320 240 click 1 ;;
    esac
    for _ in $(seq 100); do [ "$(start_stage)" != "$stage" ] && break; sleep 0.05; done
  done
  echo "the intro did not end" >&2
  return 1
}

# Clicks at a point of the 640 x 480 canvas.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1
  sleep 0.4
}

# Runs a check until it holds, for up to 5 s (the program works at its own pace).
eventually() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# Waits (up to 30 s) for the process to end and leaves its exit status in end_status, or "still
# running". Call it in this shell, not in $(...): only the shell that started the process can
# collect its status; a subshell races the parent's reaping and may get none.
wait_for_end() {
  local pid="$1"
  end_status=0
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    end_status="still running"
    return 1
  fi
  wait "$pid" || end_status=$?
}

# Waits for the Nth movie of the movie screen to start, skips it with a click and waits until the
# screen has closed.
pass_movie() {
  local id="$1" nth="$2" log="$frontend_log"
  movies_over() { [ "$(grep -c '^Movie: over' "$log" 2>/dev/null || true)" -ge "$nth" ]; }
  for _ in $(seq 100); do
    [ "$(grep -c '^Movie: ' "$log" 2>/dev/null || true)" -ge $((2 * nth - 1)) ] && break
    sleep 0.05
  done
  movies_over || xdotool mousemove --window "$id" 320 240 click 1
  for _ in $(seq 100); do movies_over && return 0; sleep 0.05; done
  echo "the movie screen did not close" >&2
  return 1
}
