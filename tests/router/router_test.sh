#!/usr/bin/env bash
# A host behind a home router and a member on the "internet", in network namespaces of this test:
#
#   home (host 192.168.7.10) --- router (192.168.7.1 | 203.0.113.1) --- inet (member 203.0.113.2)
#
# The router is this script's own namespace (run under `unshare -n -m`): nftables masquerades the
# home network out of wan0 and miniupnpd offers UPnP IGD and NAT-PMP to the home network only.
# miniupnpd learns its outside address from a STUN responder in inet (it calls documentation
# addresses reserved otherwise). A directory broker in inet carries the internet game list: a
# second member outside finds the host there, at the router's forwarded game port, and joins.
# Usage: router_test.sh ROUTER_PEER DIRECTORY_CONFIG_FOLDER
set -euo pipefail

peer="$1"
directory_config="$2"
for tool in nft miniupnpd upnpc ip mosquitto mosquitto_sub; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d /tmp/altavex-router.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do echo "--- $log"; tail -n 30 "$log"; done
  exit 1
}

# Waits until FILE has a line matching PATTERN, at most 30 s.
wait_for() {
  local file="$1" pattern="$2"
  for _ in $(seq 300); do
    grep -qE "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no '$pattern' in $(basename "$file")"
}

# Mounts of this test only: its own network namespace names and a name server on loopback, so
# that a name lookup never leaves the namespaces.
mkdir -p /run/netns
mount -t tmpfs netns /run/netns
echo "nameserver 127.0.0.1" > "$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf

ip link set lo up
ip netns add home
ip netns add inet
ip link add lan0 type veth peer name eth0 netns home
ip link add wan0 type veth peer name eth0 netns inet
ip addr add 192.168.7.1/24 dev lan0
ip addr add 203.0.113.1/24 dev wan0
ip link set lan0 up
ip link set wan0 up
ip netns exec home ip link set lo up
ip netns exec home ip addr add 192.168.7.10/24 dev eth0
ip netns exec home ip link set eth0 up
ip netns exec home ip route add default via 192.168.7.1
ip netns exec inet ip link set lo up
ip netns exec inet ip addr add 203.0.113.2/24 dev eth0
ip netns exec inet ip link set eth0 up
sysctl -qw net.ipv4.ip_forward=1

nft -f - <<'RULES'
table inet filter {
  chain input { type filter hook input priority 0; policy accept; }
  chain forward {
    type filter hook forward priority 0; policy drop;
    ct state established,related accept
    iifname "lan0" oifname "wan0" accept
    jump miniupnpd
  }
  chain miniupnpd { }
  chain prerouting {
    type nat hook prerouting priority -100; policy accept;
    jump prerouting_miniupnpd
  }
  chain postrouting {
    type nat hook postrouting priority 100; policy accept;
    jump postrouting_miniupnpd
    oifname "wan0" masquerade
  }
  chain prerouting_miniupnpd { }
  chain postrouting_miniupnpd { }
}
RULES

ip netns exec inet "$peer" stun 3478 > "$work/stun.log" 2>&1 &
stun_pid=$!
pids+=("$stun_pid")
wait_for "$work/stun.log" "^STUN READY"

# The directory broker, from the shipped configuration; it drops root for its own user, which
# must read that folder.
cp -r "$directory_config" "$work/broker"
chmod -R a+rX "$work"
(cd "$work/broker" && exec ip netns exec inet mosquitto -c mosquitto.conf) > "$work/broker.log" 2>&1 &
pids+=($!)
wait_for "$work/broker.log" "Opening ipv4 listen socket on port 1883"

# Each end has an installation folder of its own; support.ini holds its network settings. The
# host and the member outside that uses the internet game list name the broker.
mkdir -p "$work/host" "$work/member" "$work/local" "$work/outside"
printf '[network]\r\nlistwait=1000\r\n' > "$work/member/support.ini"
cp "$work/member/support.ini" "$work/local/support.ini"
printf '[network]\r\nlistwait=1000\r\n[directory]\r\nbroker=203.0.113.2:1883\r\n' > "$work/host/support.ini"
cp "$work/host/support.ini" "$work/outside/support.ini"

miniupnpd_pid=""
start_router() {  # upnp=yes|no
  cat > "$work/miniupnpd.conf" <<CONF
ext_ifname=wan0
listening_ip=lan0
http_port=5000
enable_upnp=$1
enable_natpmp=yes
secure_mode=yes
lease_file=$work/leases
upnp_table_name=filter
upnp_nat_table_name=filter
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
ext_perform_stun=yes
ext_stun_host=203.0.113.2
ext_stun_port=3478
uuid=7a1e0b3c-0000-4000-8000-000000000001
allow 1024-65535 192.168.7.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
  miniupnpd -d -f "$work/miniupnpd.conf" -P "$work/miniupnpd.pid" > "$work/miniupnpd.log" 2>&1 &
  miniupnpd_pid=$!
  pids+=("$miniupnpd_pid")
  wait_for "$work/miniupnpd.log" "Listening for NAT-PMP"
}

# miniupnpd leaves its rules and reloads them from its lease file: both go between rounds.
stop_router() {
  kill "$miniupnpd_pid"
  wait "$miniupnpd_pid" 2>/dev/null || true
  for chain in miniupnpd prerouting_miniupnpd postrouting_miniupnpd; do nft flush chain inet filter "$chain"; done
  rm -f "$work/leases"
}

forwarded() {  # the router's forwarding rules for the host's ports
  nft list chain inet filter prerouting_miniupnpd | grep -E "192\.168\.7\.10:2764[01]" || true
}

# Starts a peer in a namespace with commands from a FIFO; NAME.log gets what it says.
start_peer() {  # name namespace args...
  local name="$1" namespace="$2"
  shift 2
  mkfifo "$work/$name.in"
  ALTAVEX_HOME="$work/${name%%-*}" ip netns exec "$namespace" "$peer" "$@" < "$work/$name.in" > "$work/$name.log" 2>&1 &
  pids+=($!)
  exec {fd}> "$work/$name.in"
  eval "${name//-/_}_in=$fd"
}

# Waits until the broker holds a listing with ADDRESS, at most 20 s.
wait_listed() {  # address
  for _ in $(seq 10); do
    ip netns exec inet mosquitto_sub -h 203.0.113.2 -t 'altavex/v1/sessions/+' --retained-only -C 1 -W 2 \
      > "$work/listing.log" 2>&1 || true
    grep -qF "\"address\":\"$1\"" "$work/listing.log" && return 0
  done
  fail "the broker does not list $1: $(cat "$work/listing.log")"
}

say() {  # name command
  local var="${1//-/_}_in"
  echo "$2" >&"${!var}"
}

# One round: a member outside joins through the router by the typed address, another through
# the internet game list, and messages pass both ways; after the host closes, the router
# forwards nothing and the server no longer answers.
round() {  # name expected-game-port
  local name="$1" game_port="$2"
  start_peer "host-$name" home host
  wait_for "$work/host-$name.log" "^HOSTING"
  grep -q "public=203.0.113.1:27640 notice=0$" "$work/host-$name.log" || fail "$name: no public address"
  [ -n "$(forwarded)" ] || fail "$name: the router forwards nothing"
  ip netns exec home upnpc -u http://192.168.7.1:5000/rootDesc.xml -l > "$work/upnpc-list.log" 2>&1 || true
  if [ "$name" = upnp ]; then
    grep -q "UDP *$game_port->192.168.7.10:27641 " "$work/upnpc-list.log" ||
      fail "$name: the game port is not forwarded from $game_port"
  fi

  start_peer "member-$name" inet join 203.0.113.1:27640
  wait_for "$work/member-$name.log" "^(JOINED|JOIN FAILED)"
  grep -q "^JOINED" "$work/member-$name.log" || fail "$name: the member did not join"
  # The listing names the router's address and forwarded game port, not the home address.
  wait_listed "203.0.113.1:$game_port"
  start_peer "outside-$name" inet join-internet
  wait_for "$work/outside-$name.log" "^(JOINED|JOIN FAILED)"
  grep -q "^JOINED" "$work/outside-$name.log" || fail "$name: the member on the internet game list did not join"
  say "member-$name" "send from-outside"
  wait_for "$work/host-$name.log" "^RECV from-outside"
  say "outside-$name" "send from-the-list"
  wait_for "$work/host-$name.log" "^RECV from-the-list"
  say "host-$name" "send from-home"
  wait_for "$work/member-$name.log" "^RECV from-home"
  wait_for "$work/outside-$name.log" "^RECV from-home"

  say "host-$name" quit
  wait_for "$work/host-$name.log" "^CLOSED"
  [ -z "$(forwarded)" ] || fail "$name: the mapping is still there after the host closed"
  for member in member outside; do
    say "$member-$name" quit
    wait_for "$work/$member-$name.log" "^CLOSED"
  done
  ALTAVEX_HOME="$work/member" ip netns exec inet "$peer" list 203.0.113.1:27640 > "$work/gone-$name.log" 2>&1
  grep -q "^LIST 0 problem=1 " "$work/gone-$name.log" || fail "$name: the closed session still answers"
  echo "ok: $name"
}

# UPnP, with the external game port already forwarded to another port: the host is given
# another external port, and the discovery answer tells the member outside.
start_router yes
ip netns exec home upnpc -u http://192.168.7.1:5000/rootDesc.xml -e other -a 192.168.7.10 40000 27641 UDP > "$work/upnpc.log" 2>&1 ||
  fail "upnpc could not take the game port"
round upnp 27742
ip netns exec home upnpc -u http://192.168.7.1:5000/rootDesc.xml -d 27641 UDP >> "$work/upnpc.log" 2>&1 || true
stop_router

# NAT-PMP alone.
start_router no
round natpmp 27641
stop_router

# A router behind another: STUN sees it at a carrier's shared address, which the router gives as
# its outside one. The host publishes no address and says why.
kill "$stun_pid"
wait "$stun_pid" 2>/dev/null || true
ip netns exec inet "$peer" stun 3478 100.64.0.1 > "$work/stun-behind.log" 2>&1 &
pids+=($!)
wait_for "$work/stun-behind.log" "^STUN READY"
start_router yes
start_peer host-behind home host
wait_for "$work/host-behind.log" "^HOSTING"
grep -q "public=none notice=1$" "$work/host-behind.log" || fail "behind: $(cat "$work/host-behind.log")"
# Forwarded all the same: the router in front may forward the ports on to this one.
[ -n "$(forwarded)" ] || fail "behind: the router forwards nothing"
say host-behind quit
wait_for "$work/host-behind.log" "^CLOSED"
[ -z "$(forwarded)" ] || fail "behind: the mapping is still there after the host closed"
stop_router
echo "ok: a router behind another"

# No router support, and a router that stays silent: the host still hosts for its own network,
# says it has no public address, and hosting waits at most 3 s for the router.
nft add rule inet filter input iifname lan0 udp dport '{ 1900, 5351 }' drop
start_peer host-none home host
wait_for "$work/host-none.log" "^HOSTING"
waited="$(sed -n 's/^HOSTING waited_ms=\([0-9]*\) .*/\1/p' "$work/host-none.log")"
grep -q "public=none notice=0$" "$work/host-none.log" || fail "none: a public address without a router"
[ "$waited" -le 3500 ] || fail "none: hosting waited $waited ms for the router"
start_peer local-none home join 192.168.7.10
wait_for "$work/local-none.log" "^(JOINED|JOIN FAILED)"
grep -q "^JOINED" "$work/local-none.log" || fail "none: a member of the home network did not join"
say local-none quit
say host-none quit
wait_for "$work/host-none.log" "^CLOSED"
echo "ok: no router support (hosting waited $waited ms)"

# A name that cannot be looked up and a server that does not answer are told apart.
ALTAVEX_HOME="$work/member" ip netns exec inet "$peer" list nothing.invalid > "$work/unresolved.log" 2>&1
grep -q "^LIST 0 problem=2 " "$work/unresolved.log" || fail "an unknown name is not reported as such"
ALTAVEX_HOME="$work/member" ip netns exec inet "$peer" list 203.0.113.1:27000 > "$work/silent.log" 2>&1
grep -q "^LIST 0 problem=1 " "$work/silent.log" || fail "a silent server is not reported as such"
echo "ok: an unknown name and a silent server"
echo "1 passed, 0 failed"
