#!/usr/bin/env bash
# A member's front end dies in the lobby and comes back: Ann hosts, Bob (cyan) joins, Bob's front
# end is killed outright. Ann's list keeps Bob's row, greyed " (away)"; Bob is started again,
# joins Ann's game from his game list as usual and is back in his seat: Ann's chat says he is
# back (her lobby says so only when the library gave him his old identifier) and her list shows
# him in his colour again. Ann then locks and starts, and both games get launch records that
# agree. Run it in a network namespace in which only loopback exists.
source "$(dirname "$0")/xvfb_session.sh"

[ -x "$work/install/korvane" ] || fail "korvane is not built in $install_dir"
require_loopback_namespace

# The seat's token lives in the runtime folder: this script's own.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_ann_and_bob

join_anns_game() {
  as_player Bob open_lobby "$1" || fail "Bob's lobby did not open"
  as_player Bob await_game "$1" "Ann's game - Channel Duel\$" || fail "Bob's lobby did not list Ann's game"
  as_player Bob join_game "$1" 0 || fail "Bob could not join Ann's game"
}

as_player Ann open_lobby "$ann_window" || fail "Ann's lobby did not open"
as_player Ann host_game "$ann_window" || fail "Ann could not host"
await_log Ann '^Lobby: hosting Channel Duel$'
join_anns_game "$bob_window"
await_log Bob '^Lobby: joined a game of Channel Duel$'
await_log Ann '^Lobby player: Bob \[0,255,255\]$'

# Bob's front end dies without a word. His log goes on in the next run: what it shows then is
# counted from here.
host_seen="$(grep -c '^Lobby player: Ann (HOST) \[255,255,0\]$' "${player_home[Bob]}/frontend.log" || true)"
kill -KILL -- "-${player_pid[Bob]}"
await_log Ann '^Lobby player: Bob \(away\) \[192,192,192\]$'
echo "Ann sees Bob away"

# Started again, Bob joins the same game from his list and takes his seat back.
start_player Bob
bob_window="$(as_player Bob wait_for_window 2)" || fail "Bob's front end did not start again"
join_anns_game "$bob_window"
await_log Bob '^Lobby: joined a game of Channel Duel$' 2
await_log Ann '^Lobby chat: Bob is back\.'
await_log Ann '^Lobby player: Bob \[0,255,255\]$' 2
await_log Bob '^Lobby player: Ann \(HOST\) \[255,255,0\]$' $((host_seen + 1))
echo "Bob is back in his seat"

start_network_game Ann Bob "$ann_window"
quit_player Ann
quit_player Bob
echo "lobby rejoin: ok"
