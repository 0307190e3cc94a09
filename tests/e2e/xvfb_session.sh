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
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the given descriptor.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy

cp -r "$install_dir" "$work/install"
rm -f "$work/install/frontend.log"
export ALTAVEX_HOME="$work/install"

# Waits until the front end's window is there and its main menu has been reached for the Nth
# time in this installation (default 1), as its log says; prints the window's id.
wait_for_window() {
  local id="" menus="${1:-1}"
  for _ in $(seq 400); do
    id="$(xdotool search --onlyvisible --name '^Altavex$' 2>/dev/null | head -n1 || true)"
    if [ -n "$id" ] && [ "$(grep -c -E 'No command line parameter found|going to\.\.\. MAIN MENU' \
                            "$work/install/frontend.log" 2>/dev/null || true)" -ge "$menus" ]; then
      break
    fi
    id=""
    sleep 0.05
  done
  [ -n "$id" ] || { echo "the front end's main menu did not come up" >&2; return 1; }
  sleep 0.2
  echo "$id"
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

# Waits for the process to end; prints its exit status.
wait_for_end() {
  local pid="$1" status=0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then echo "still running"; return 1; fi
  wait "$pid" || status=$?
  echo "$status"
}
