#!/usr/bin/env bash
# The internet game list, with two real front ends and a real broker. mosquitto runs from the
# installation's directory/ configuration, and both front ends' support.ini name it. Ann hosts
# the multiplayer mission from "Internet", which stands right after "Local network"; Bob, whose
# local network cannot reach her, picks "Internet", finds "Ann's game" there and joins; Ann locks
# and starts, and both stand-in games receive the same network launch record. Then, with the
# broker stopped, "Internet" gives Bob its chat line. The times the listings took are printed.
# Run it in a network namespace in which only loopback exists.
source "$(dirname "$0")/xvfb_session.sh"

mosquitto="${ALTAVEX_MOSQUITTO:-$(command -v mosquitto || true)}"
[ -x "$mosquitto" ] || { echo "SKIP: mosquitto is not installed"; exit 77; }
[ -x "$work/install/korvane" ] || fail "korvane is not built in $install_dir"
require_loopback_namespace

now_ms() { echo $(($(date +%s%N) / 1000000)); }

add_player Ann 6   # yellow
add_player Bob 1   # cyan
broker_port=1883
for who in Ann Bob; do
  printf '\n[directory]\nbroker=127.0.0.1:%s\n' "$broker_port" >>"${player_home[$who]}/support.ini"
done
# Bob's local network asks on a port where nobody answers: whatever he finds comes through the
# broker.
sed -i 's/^discoveryport=.*/discoveryport=27650/' "${player_home[Bob]}/support.ini"
grep -q '^discoveryport=27650$' "${player_home[Bob]}/support.ini" || fail "Bob's support.ini does not read as expected"

# ---- the broker ----

# Started as root, mosquitto goes on as user mosquitto, which must still read its folder.
chmod go+rx "$work"
broker_listening() { ss -Hltn "sport = :$broker_port" | grep -q .; }
broker_listening && fail "something listens on port $broker_port already"
cd "$work/install/directory"
start_group "$mosquitto" -c mosquitto.conf >"$work/broker.log" 2>&1
broker_group="$started"
cd - >/dev/null
wait_until "$patience" "the broker to listen" broker_listening || fail "the broker did not start: $(cat "$work/broker.log")"

# ---- the lobby on the internet list ----

start_player Ann
start_player Bob
ann_window="$(as_player Ann wait_for_window)"
bob_window="$(as_player Bob wait_for_window)"

# Opens the lobby on "Internet", the second of three providers.
open_internet() {
  open_provider_choice "$1" || return 1
  check "the number of providers" "$provider_rows" 3
  pick_row "$1" 1 "Internet"
}

as_player Ann open_internet "$ann_window" || fail "Ann's lobby did not open on the internet list"
as_player Ann wait_for_log '^Lobby chat: Welcome to the lobby' || fail "Ann's lobby did not open"
as_player Ann host_game "$ann_window" || fail "Ann could not host"
await_log Ann '^Lobby: hosting Channel Duel$'

chosen_at="$(now_ms)"
as_player Bob open_internet "$bob_window" || fail "Bob's lobby did not open on the internet list"
as_player Bob await_game "$bob_window" "Ann's game - Channel Duel\$" || fail "Ann's game was not on the internet list"
echo "Ann's game was on Bob's internet list $(($(now_ms) - chosen_at)) ms after he chose it"
as_player Bob join_game "$bob_window" 0 || fail "Bob could not join Ann's game"
await_log Ann '^Lobby player: Bob \[0,255,255\]$'
await_log Bob '^Lobby player: Ann \(HOST\) \[255,255,0\]$'
start_network_game Ann Bob "$ann_window"

# ---- the broker stopped ----

kill -TERM -- "-$broker_group"
broker_gone() { ! kill -0 -- "-$broker_group" 2>/dev/null; }
wait_until "$patience" "the broker to end" broker_gone || fail "the broker did not end"

# The games end their flights and start the front ends again, in the main menu. Bob picks
# "Internet" again: the lobby says the list cannot be reached.
bob_window="$(as_player Bob wait_for_window 2)" || fail "Bob's front end did not come back"
chosen_at="$(now_ms)"
as_player Bob open_internet "$bob_window" || fail "Bob's lobby did not open on the internet list again"
as_player Bob wait_for_log '^Lobby chat: Games found: 0\.' || fail "the internet list without a broker did not end"
as_player Bob wait_for_log "^Lobby chat: $(text_pattern 436) \\[" || fail "the internet list without a broker gave no chat line"
echo "the stopped broker's chat line came $(($(now_ms) - chosen_at)) ms after Bob chose the internet list"

as_player Bob click_at "$bob_window" $(lobby_point kExit)
quit_player Ann
quit_player Bob
echo "lobby on the internet list: ok"
