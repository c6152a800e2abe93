#!/usr/bin/env bash
# Two network namespaces joined by a veth pair, for the ping tests:
#   <tag>-c  the client side, 198.18.0.1/24 and 2001:db8:1::1/64 on "vc"
#   <tag>-h  the host side,   198.18.0.2/24 and 2001:db8:1::2/64 on "vh"
# Nothing is connected to the machine's own network.
#
#   netns-ping.sh setup TAG            create both namespaces
#   netns-ping.sh open-ping-group TAG  let every group open ping sockets on the client side
#   netns-ping.sh drop-seq TAG SEQ     the host side drops the echo request with sequence SEQ
#   netns-ping.sh kernel-echo TAG 0|1  turn the host side's own echo replies off (0) or on (1)
#   netns-ping.sh teardown TAG         remove both namespaces (safe to call twice)
set -euo pipefail

cmd=${1:?command}
tag=${2:?tag}
client="$tag-c"
host="$tag-h"

case "$cmd" in
setup)
  ip netns add "$client"
  ip netns add "$host"
  ip -n "$client" link add vc type veth peer name vh netns "$host"
  ip -n "$client" link set lo up
  ip -n "$host" link set lo up
  ip -n "$client" addr add 198.18.0.1/24 dev vc
  ip -n "$host" addr add 198.18.0.2/24 dev vh
  ip -n "$client" -6 addr add 2001:db8:1::1/64 dev vc nodad
  ip -n "$host" -6 addr add 2001:db8:1::2/64 dev vh nodad
  ip -n "$client" link set vc up
  ip -n "$host" link set vh up
  ;;
open-ping-group)
  ip netns exec "$client" sysctl -qw net.ipv4.ping_group_range="0 2147483647"
  ;;
drop-seq)
  seq=${3:?sequence}
  ip netns exec "$host" nft -f - <<NFT
table inet ostrel_ping {
  chain input {
    type filter hook input priority 0; policy accept;
    icmp type echo-request icmp sequence $seq drop
  }
}
NFT
  ;;
kernel-echo)
  on=${3:?0 or 1}
  ip netns exec "$host" sysctl -qw net.ipv4.icmp_echo_ignore_all=$((1 - on))
  ;;
teardown)
  ip netns del "$client" 2>/dev/null || true
  ip netns del "$host" 2>/dev/null || true
  ;;
*)
  echo "unknown command: $cmd" >&2
  exit 2
  ;;
esac
