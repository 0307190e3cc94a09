#!/usr/bin/env bash
# A join to a host that never answers leaves the window alive and can be given up. Ann hosts the
# multiplayer mission (the test program session_peer) and answers the discovery of her game, but
# every packet to her game port is dropped by a firewall rule of this network namespace. The
# front end finds "Ann's game" and joins it; while its log says it is joining, the pointer moves
# onto the leave button and a screenshot must show the button's lamp (the time it took is
# printed); Escape gives the join up, the chat says so, the host button lights again, and a
# refresh lists the game again (the time that took is printed too). Run it in a network namespace
# in which only loopback exists: the rule must touch no other network.
source "$(dirname "$0")/xvfb_session.sh"

peer="${ALTAVEX_SESSION_PEER:?ALTAVEX_SESSION_PEER names the session_peer test program}"
for tool in nft import convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
require_loopback_namespace

# ---- where things are: the layout tables of the screens ----

read -r -a multiplayer_rect <<<"$(button_rect "$sources_dir/screens/main_menu_layout.h" kMainMenuButtons 1)"
read -r -a leave_rect <<<"$(lobby_button kLeave)"
read -r -a host_rect <<<"$(lobby_button kHost)"
read -r -a join_rect <<<"$(lobby_button kJoin)"
read -r -a refresh_rect <<<"$(lobby_button kRefresh)"
# The first row of the game list.
read -r -a first_row_rect <<<"$(sed -n 's/.*ConfigRow(int r) { return {\([0-9]*\), \([0-9]*\) + kRowStep \* r, \([0-9]*\), \([0-9]*\)}.*/\1 \2 \3 \4/p' "$lobby_layout")"
is_rect "${multiplayer_rect[@]}" && is_rect "${leave_rect[@]}" && is_rect "${host_rect[@]}" &&
  is_rect "${join_rect[@]}" && is_rect "${refresh_rect[@]}" && is_rect "${first_row_rect[@]}" ||
  fail "the layout tables do not read as expected"
read -r -a multiplayer <<<"$(centre_of "${multiplayer_rect[@]}")"
read -r -a join <<<"$(centre_of "${join_rect[@]}")"
read -r -a refresh <<<"$(centre_of "${refresh_rect[@]}")"
read -r -a first_row <<<"$(centre_of "${first_row_rect[@]}")"
# A point of the backdrop between the two lists, where nothing lights.
quiet=(340 160)

# ---- the installation and the silent host ----

cd "$work/install"
sed -i 's/^broadcast=.*/broadcast=127.255.255.255/' support.ini
# The join waits for the host as long as the settings allow, so that the steps below happen while
# it waits even on a busy machine.
join_timeout_ms=60000
sed -i "/^\\[network\\]\$/a jointimeout=$join_timeout_ms" support.ini
grep -q '^broadcast=127.255.255.255$' support.ini && grep -q "^jointimeout=$join_timeout_ms\$" support.ini ||
  fail "support.ini does not read as expected"
game_port="$(sed -n 's/^gameport=//p' support.ini | tr -d '\r')"
[ -n "$game_port" ] && [ "$game_port" != 0 ] || fail "support.ini names no fixed game port"
sed -i 's/^name=Player$/name=Bob/' frontkor.ini

# Ann's standard input stays open (she leaves when it closes).
mkfifo "$work/ann.in"
exec 3<>"$work/ann.in"
start_group "$peer" host Ann "$work/install/res/channel_duel.gdb" channel_duel.msn <&3 >"$work/ann.out" 2>&1
ann_said() { grep -q -E "$1" "$work/ann.out" 2>/dev/null; }
wait_until "$patience" "Ann to host" ann_said '^HOST' || fail "Ann did not host"
ann_said '^HOSTING' || fail "Ann could not host: $(cat "$work/ann.out")"

# Her game port drops everything from now on; discovery (another port) still answers.
nft add table inet silent_host
nft add chain inet silent_host input '{ type filter hook input priority 0; policy accept; }'
nft add rule inet silent_host input udp dport "$game_port" counter drop
dropped_packets() { nft list chain inet silent_host input | sed -n 's/.*counter packets \([0-9]*\).*/\1/p'; }

# ---- screenshots ----

# Whether a screenshot shows the lamp of lobby button N at X Y W H: the area is the button's lit
# picture (at most a tenth of its pixels off, for the two JPEG decoders) and not what it was
# before (the reference picture, no lamp lit).
shot_index=0
differing_pixels() {
  local out
  out="$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true)"
  out="${out%% *}"
  echo "${out%.*}"
}
lamp_shown() {
  local n="$1" x="$2" y="$3" w="$4" h="$5" lit off dark
  shot_index=$((shot_index + 1))
  import -window "$window" "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/now.png"
  convert "$work/reference.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/then.png"
  lit="$work/install/res/lobby_lit$n.jpg"
  off="$(differing_pixels "$lit" "$work/now.png")"
  dark="$(differing_pixels "$work/then.png" "$work/now.png")"
  [ "$off" -le $((w * h / 10)) ] 2>/dev/null && [ "$dark" -gt $((w * h / 10)) ] 2>/dev/null
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Moves the pointer onto a lobby button and waits until a screenshot shows its lamp; prints how
# long that took and how many screenshots it needed. A screenshot is slow next to a frame, so the
# figure is an upper bound of the time the window took to draw the lamp.
#   expect_lamp NAME N X Y W H
expect_lamp() {
  local name="$1" moved took
  shot_index=0
  moved="$(now_ms)"
  xdotool mousemove --window "$window" $(($3 + $5 / 2)) $(($4 + $6 / 2))
  wait_until "$patience" "the $name button's lamp" lamp_shown "${@:2}" || return 1
  took=$(($(now_ms) - moved))
  echo "the $name button's lamp was in screenshot $shot_index, ${took} ms after the pointer moved" \
       "(a screenshot takes about $((took / shot_index)) ms; a frame at 60 Hz is 17 ms)"
}

# ---- the lobby ----

start_front_end
window="$(wait_for_window)"
click_then_log "$window" "${multiplayer[@]}" '^Lobby: choosing a provider$' || fail "the multiplayer button did not open the lobby"
mark_log
xdotool mousemove --window "$window" $(requester_row 0) click --repeat 2 --delay 80 1
wait_for_log '^Lobby chat: Welcome to the lobby' || fail "the lobby did not open"

# A fetch waits a while for the answers; should Ann's come too late on a busy machine, the
# refresh button fetches again.
for fetch in 1 2 3; do
  fetched() { [ "$(log_count '^Lobby chat: Games found')" -ge "$fetch" ]; }
  wait_until "$patience" "the game list" fetched || fail "the lobby fetched no game list"
  [ "$(log_count "^Lobby game: Ann's game")" -ge 1 ] && break
  click_at "$window" "${refresh[@]}"
done
[ "$(log_count "^Lobby game: Ann's game")" -ge 1 ] || fail "Ann's game was not listed"

# The picture of the lobby with no lamp lit.
xdotool mousemove --window "$window" "${quiet[@]}"
import -window "$window" "$work/reference.png" || fail "no screenshot of the lobby"

# Bob picks Ann's game and joins it.
mark_log
click_at "$window" "${first_row[@]}"
click_at "$window" "${join[@]}"
wait_for_log "^Lobby chat: Joining Ann's game" || fail "the join did not start"
join_started="$(now_ms)"

# While the join waits, the window draws the lamp under the pointer.
expect_lamp leave "$(lobby_number kLeave)" "${leave_rect[@]}" || fail "the leave button did not light while the join waited"
logged_since_mark '^(Message box: |Lobby: joined)' && fail "the join ended before its lamp was seen"
[ "$(dropped_packets)" -gt 0 ] || fail "the join sent nothing to Ann's game port"

# Escape gives the join up: the chat says so, and the lobby is browsing again. Escape is for the
# join alone here: the quit question must not open as well (it opens, if at all, while the same
# key is handled, so by the time the host button's lamp shows it would be logged).
key_then_log "$window" Escape '^Lobby chat: The join was given up\.' || fail "Escape did not give the join up"
echo "the join was given up $(($(now_ms) - join_started)) ms after it started;" \
     "$(dropped_packets) packets to Ann's game port were dropped"
faults=()
host_lamp_or_question() { lamp_shown "$(lobby_number kHost)" "${host_rect[@]}" || logged_since_mark "$message_box_open"; }
shot_index=0
xdotool mousemove --window "$window" "$(centre_of "${host_rect[@]}" | cut -d' ' -f1)" "$(centre_of "${host_rect[@]}" | cut -d' ' -f2)"
wait_until "$patience" "the host button's lamp" host_lamp_or_question || fail "the host button did not light after the join was given up"
if logged_since_mark "$message_box_open"; then
  faults+=("Escape gave the join up and asked the quit question too")
  xdotool mousemove --window "$window" "${quiet[@]}"
  click_then_log "$window" 420 297 "$message_box_closed" || fail "the quit question did not close with the cross"
fi
expect_lamp host "$(lobby_number kHost)" "${host_rect[@]}" || fail "the host button did not light after the join was given up"

# A refresh lists Ann's game again. The abandoned handshake may hold the network until the join
# timeout: a figure, not a check.
xdotool mousemove --window "$window" "${quiet[@]}"
mark_log
refreshed_at="$(now_ms)"
click_at "$window" "${refresh[@]}"
wait_until $((join_timeout_ms / 1000 + patience)) "the games found" logged_since_mark '^Lobby chat: Games found' ||
  fail "the refresh after giving up listed no games"
logged_since_mark "^Lobby game: Ann's game" || fail "the refresh after giving up did not list Ann's game"
echo "the refresh after giving up listed Ann's game after $(($(now_ms) - refreshed_at)) ms" \
     "(the join timeout is $join_timeout_ms ms)"
logged_since_mark "$message_box_open" && faults+=("a message box opened after the refresh")

echo quit >&3
if [ "${#faults[@]}" -gt 0 ]; then
  printf '%s\n' "${faults[@]}"
  exit 1
fi
echo "lobby with a silent host: ok"
