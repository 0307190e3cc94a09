#!/usr/bin/env bash
# A server found by its typed address. Ann hosts the multiplayer mission (the test program
# session_peer) on a discovery port that the local network's broadcast does not reach. Bob's
# front end opens the lobby, picks "Enter an address...", types 127.0.0.1 and her port, and her
# game shows in his list; the local network shows nothing. Bob ends his front end through the
# quit question and starts it again: the provider list holds "Server 127.0.0.1:<port>" and
# choosing it lists Ann's game again. A name that cannot be resolved and a server where nothing
# answers each get their own chat line. Run it in a network namespace in which only loopback
# exists. The times the listings took are printed.
source "$(dirname "$0")/xvfb_session.sh"

peer="${ALTAVEX_SESSION_PEER:?ALTAVEX_SESSION_PEER names the session_peer test program}"
require_loopback_namespace

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ---- Ann, on ports of her own ----

ann_port=27700
silent_port=27790
cp -r "$install_dir" "$work/ann"
sed -i -e "s/^discoveryport=.*/discoveryport=$ann_port/" -e "s/^gameport=.*/gameport=$((ann_port + 1))/" \
  "$work/ann/support.ini"
grep -q "^discoveryport=$ann_port\$" "$work/ann/support.ini" || fail "Ann's support.ini does not read as expected"
# Her standard input stays open (she leaves when it closes).
mkfifo "$work/ann.in"
exec 3<>"$work/ann.in"
cd "$work/ann"
ALTAVEX_HOME="$work/ann" start_group "$peer" host Ann "$work/ann/res/channel_duel.gdb" channel_duel.msn \
  <&3 >"$work/ann.out" 2>&1
ann_said() { grep -q -E "$1" "$work/ann.out" 2>/dev/null; }
wait_until "$patience" "Ann to host" ann_said '^HOST' || fail "Ann did not host"
ann_said '^HOSTING' || fail "Ann could not host: $(cat "$work/ann.out")"

# ---- Bob ----

cd "$work/install"
sed -i 's/^broadcast=.*/broadcast=127.255.255.255/' support.ini
grep -q '^broadcast=127.255.255.255$' support.ini && grep -q '^discoveryport=27640$' support.ini ||
  fail "support.ini does not read as expected"
sed -i 's/^name=Player$/name=Bob/' frontkor.ini
favourite() { sed -n "s/^favourite$1=//p" support.ini | tr -d '\r'; }
[ -z "$(favourite 1)" ] || fail "the installation names a favourite already"

ann_address="127.0.0.1:$ann_port"

start_front_end
window="$(wait_for_window)"

# The lobby: no server is known yet, so the providers are the local network and the typed address.
open_provider_choice "$window" || fail "the multiplayer button did not open the provider choice"
check "the number of providers" "$provider_rows" 2
typed_at="$(now_ms)"
enter_address "$window" "$ann_address" || fail "the address could not be typed"
await_game "$window" "Ann's game - Duel\$" || fail "Ann's game was not listed at her typed address"
echo "Ann's game was listed $(($(now_ms) - typed_at)) ms after her address was typed"
wait_for_log '^Lobby chat: Welcome to the lobby' || fail "the lobby did not welcome"
check "the first favourite" "$(favourite 1)" "$ann_address"

# The local network does not reach her discovery port: it lists nothing.
open_provider_choice "$window" in-lobby || fail "the provider button did not open the provider choice"
pick_row "$window" 0 "Local network" || fail "the local network could not be chosen"
wait_for_log '^Lobby chat: Games found: 0\.' || fail "the local network found games"
logged_since_mark '^Lobby game: ' && fail "the local network listed a game: the test's ports do not keep Ann off it"

# Bob ends his front end through the quit question and starts it again.
quit_from_lobby "$window" || fail "the front end did not ask the quit question"
expect_clean_end "after the quit question"
start_front_end
window="$(wait_for_window 2)"

# The server he typed stands in the provider list now, after the local network, and lists
# Ann's game.
open_provider_choice "$window" || fail "the multiplayer button did not open the provider choice after the restart"
check "the number of providers after the restart" "$provider_rows" 3
chosen_at="$(now_ms)"
pick_row "$window" 1 "Server $ann_address" || fail "the typed address was not kept among the providers"
await_game "$window" "Ann's game - Duel\$" || fail "Ann's game was not listed on her server after the restart"
echo "Ann's game was listed $(($(now_ms) - chosen_at)) ms after her server was chosen"

# A name that cannot be resolved, and a server where nothing answers, each say so.
#   expect_problem ADDRESS TEXT
expect_problem() {
  local address="$1" line
  line="^Lobby chat: $(text_pattern "$2") \\["
  open_provider_choice "$window" in-lobby || fail "the provider button did not open the provider choice"
  local asked_at
  asked_at="$(now_ms)"
  enter_address "$window" "$address" || fail "the address $address could not be typed"
  wait_for_log '^Lobby chat: Games found: 0\.' || fail "the listing of $address did not end"
  wait_for_log "$line" || fail "$address got no chat line of text $2"
  echo "$address got its chat line $(($(now_ms) - asked_at)) ms after it was typed"
  check "the first favourite" "$(favourite 1)" "$address"
}
expect_problem nosuchhost.invalid 432
expect_problem "127.0.0.1:$silent_port" 433
check "the third favourite" "$(favourite 3)" "$ann_address"

quit_from_lobby "$window" || fail "the front end did not ask the quit question"
expect_clean_end "after the quit question"
echo quit >&3
echo "lobby with a typed server address: ok"
