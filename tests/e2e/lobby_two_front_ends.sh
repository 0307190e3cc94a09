#!/usr/bin/env bash
# Two real front ends meet in the multiplayer lobby, each with its own installation, player name
# and Xvfb display: Ann hosts the multiplayer mission on the local network, Bob finds "Ann's game"
# in his game list and joins; Bob's chat line shows in Ann's chat in his colour, Ann's colour
# change shows in Bob's player list (the time it took is printed); Ann locks and starts, and
# both stand-in games receive a network launch record with the same option string. What each
# front end shows is read from its log. Run it in a network namespace in which only loopback
# exists: the discovery broadcast goes to 127.255.255.255.
source "$(dirname "$0")/xvfb_session.sh"

[ -x "$work/install/korvane" ] || fail "korvane is not built in $install_dir"
require_loopback_namespace

start_ann_and_bob


# Ann hosts.
as_player Ann open_lobby "$ann_window" || fail "Ann's lobby did not open"
as_player Ann host_game "$ann_window" || fail "Ann could not host"
await_log Ann '^Lobby: hosting Channel Duel$'

# Bob finds her game and joins it with a double click on its row.
as_player Bob open_lobby "$bob_window" || fail "Bob's lobby did not open"
as_player Bob await_game "$bob_window" "Ann's game - Channel Duel\$" || fail "Bob's lobby did not list Ann's game"
as_player Bob join_game "$bob_window" 0 || fail "Bob could not join Ann's game"
await_log Bob '^Lobby: joined a game of Channel Duel$'

# Each sees the other in the other's colour; Bob's list marks the host.
await_log Ann '^Lobby player: Bob \[0,255,255\]$'
await_log Bob '^Lobby player: Ann \(HOST\) \[255,255,0\]$'
await_log Ann '^Lobby chat: Bob has joined the game\.'

# Bob's chat line shows in Ann's chat, in Bob's cyan.
as_player Bob xdotool type --window "$bob_window" "Tally ho"
as_player Bob xdotool key --window "$bob_window" Return
await_log Bob '^Lobby chat: Bob: Tally ho \[0,255,255\]$'
await_log Ann '^Lobby chat: Bob : Tally ho \[0,255,255\]$'

# Ann's colour, yellow to blue, shows in Bob's list within two seconds.
started="$(date +%s%N)"
as_player Ann click_at "$ann_window" 305 17
await_log Bob '^Lobby player: Ann \(HOST\) \[0,0,255\]$'
took_ms=$((($(date +%s%N) - started) / 1000000))
# A figure, not a check: the goal is two seconds, but a loaded machine (or the sanitizer build)
# may take longer without anything being wrong.
echo "colour change seen by the other front end after ${took_ms} ms (goal: 2000 ms)"

# Ann sets the time of day to noon, locks and starts: both games fly the same network game, at
# her noon.
as_player Ann click_at "$ann_window" 551 96
start_network_game Ann Bob "$ann_window"
ann_options="$(player_options Ann)"
case "$ann_options" in *"TIME NOON,"*) ;; *) fail "the option string '$ann_options' lacks the host's noon" ;; esac

# The games end their flights and start the front ends again, which come up in the main menu;
# both are ended through the quit question.
quit_player Ann
quit_player Bob
echo "lobby with two front ends: ok"
