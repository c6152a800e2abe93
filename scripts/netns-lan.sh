#!/usr/bin/env bash
# A small LAN of network namespaces for the LAN scan tests, joined by a bridge in the
# gateway's namespace. Nothing is connected to the machine's own network.
#   <tag>-gw  gateway: bridge "br0" 198.18.7.241/28, hardware address 02:4f:53:00:00:01,
#             dnsmasq answering reverse lookups of the block (only 198.18.7.244 has a name)
#   <tag>-c   client:  198.18.7.242 on eth0, default route via the gateway; its
#             resolv.conf (for `ip netns exec`) names the gateway's dnsmasq
#   <tag>-a   host answering pings, 198.18.7.243, hardware address 00:1a:2b:00:00:43
#             (prefix 00:1A:2B of the IEEE list, a quoted name with a comma)
#   <tag>-n   host answering pings, 198.18.7.244, named printer.lan
#   <tag>-s   silent host, 198.18.7.245: ignores IPv4 echo requests
# Each member has its IPv6 link-local address (no duplicate detection to wait for).
# The /28 block starts at 240, so a sweep probes only 241 to 254.
#
#   netns-lan.sh setup TAG              create the LAN and start dnsmasq
#   netns-lan.sh set-mac TAG HOST MAC   give host a|n|s|c a new hardware address
#   netns-lan.sh silence TAG HOST       host a|n stops answering echo requests
#   netns-lan.sh teardown TAG           remove everything (safe to call twice)
set -euo pipefail

cmd=${1:?command}
tag=${2:?tag}
gw="$tag-gw"
pidfile="/run/$tag-lan-dnsmasq.pid"

# IPv6 link-local addresses usable at once, with no duplicate detection to wait for.
no_dad() {
  ip netns exec "$1" sysctl -qw net.ipv6.conf.default.accept_dad=0 net.ipv6.conf.all.accept_dad=0
}

member() { # name address mac
  local ns="$tag-$1"
  ip netns add "$ns"
  no_dad "$ns"
  ip -n "$ns" link set lo up
  ip -n "$gw" link add "p-$1" type veth peer name eth0 netns "$ns"
  ip -n "$gw" link set "p-$1" master br0 up
  ip -n "$ns" link set eth0 address "$3"
  ip -n "$ns" addr add "$2/28" dev eth0
  ip -n "$ns" link set eth0 up
}

case "$cmd" in
setup)
  ip netns add "$gw"
  no_dad "$gw"
  ip -n "$gw" link set lo up
  ip -n "$gw" link add br0 type bridge
  ip -n "$gw" link set br0 address 02:4f:53:00:00:01
  ip -n "$gw" addr add 198.18.7.241/28 dev br0
  ip -n "$gw" link set br0 up
  member c 198.18.7.242 02:4f:53:00:00:42
  member a 198.18.7.243 00:1a:2b:00:00:43
  member n 198.18.7.244 02:4f:53:00:00:44
  member s 198.18.7.245 02:4f:53:00:00:45
  ip -n "$tag-c" route add default via 198.18.7.241
  ip netns exec "$tag-s" sysctl -qw net.ipv4.icmp_echo_ignore_all=1
  mkdir -p "/etc/netns/$tag-c"
  echo "nameserver 198.18.7.241" > "/etc/netns/$tag-c/resolv.conf"
  # dnsmasq writes its pid file before it returns, so the server is up when we return.
  ip netns exec "$gw" dnsmasq --conf-file=/dev/null --no-resolv --no-hosts \
    --listen-address=198.18.7.241 --bind-interfaces --port=53 \
    --local=/7.18.198.in-addr.arpa/ --host-record=printer.lan,198.18.7.244 \
    --pid-file="$pidfile"
  ;;
set-mac)
  ns="$tag-${3:?host}"
  ip -n "$ns" link set eth0 down
  ip -n "$ns" link set eth0 address "${4:?mac}"
  ip -n "$ns" link set eth0 up
  # The client learns the new address at its next ARP request.
  ip -n "$tag-c" neigh flush all
  ;;
silence)
  ip netns exec "$tag-${3:?host}" sysctl -qw net.ipv4.icmp_echo_ignore_all=1
  ;;
teardown)
  if [ -s "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
  fi
  for ns in gw c a n s; do
    ip netns del "$tag-$ns" 2>/dev/null || true
  done
  rm -rf "/etc/netns/${tag:?}-c"
  ;;
*)
  echo "unknown command: $cmd" >&2
  exit 2
  ;;
esac
