#!/usr/bin/env bash
# A four-namespace path for the traceroute tests, IPv4 and IPv6, joined by veth pairs:
#
#   <tag>-c  client   198.18.1.2   2001:db8:11::2   (default route via r1)
#   <tag>-r1 router   198.18.1.1   2001:db8:11::1   | 198.18.2.1 2001:db8:12::1
#   <tag>-r2 router   198.18.2.2   2001:db8:12::2   | 198.18.3.1 2001:db8:13::1
#   <tag>-t  target   198.18.3.2   2001:db8:13::2   (default route via r2)
#
# The routers forward and answer every probe at once (no ICMP rate limit). The client's
# name files live in /etc/netns/<tag>-c (hosts and resolv.conf, as "ip netns exec" would
# use them): r1 and the target have names, r2 has none, "dual.trace.test" has an IPv4 and
# an IPv6 address, "target6.trace.test" only an IPv6 one. The name server the client is
# told about is its own loopback, where nothing listens, so a name that is not in the
# hosts file fails at once. Nothing is connected to the machine's own network.
#
#   netns-trace.sh setup TAG                  create the namespaces
#   netns-trace.sh reject TAG ROUTER HOP WHAT ROUTER (r1 or r2) answers the probes that would
#                                             leave it towards the target on hop HOP with
#                                             "reject with WHAT" (for example
#                                             "icmp type host-unreachable" or
#                                             "icmpv6 type addr-unreachable")
#   netns-trace.sh silent TAG ROUTER          ROUTER silently drops the probes whose last
#                                             hop it is (no time-exceeded answer)
#   netns-trace.sh drop-beyond TAG ROUTER     ROUTER drops every probe it would forward
#   netns-trace.sh no-route TAG               r1 sends everything it has no route for to r2,
#                                             which has none: r2 answers "network
#                                             unreachable" for 198.18.9.9 or 2001:db8:ff::9
#   netns-trace.sh resolver-drops TAG         the client's name server never answers (its
#                                             queries are dropped on arrival), and the
#                                             client gives up on it after 1 s
#   netns-trace.sh helpers TAG                give the client a veth interface d0 (hardware
#                                             address 02:aa:bb:cc:dd:0e, IPv6 addresses
#                                             2001:db8:99::1 and ::2, no link-local one) and a
#                                             permanent neighbour 198.18.1.77 at
#                                             02:11:22:33:44:5a on c0
#   netns-trace.sh teardown TAG               remove everything (safe to call twice)
set -euo pipefail

cmd=${1:?command}
tag=${2:?tag}

ns() { echo "$tag-$1"; }

link() { # link NS_A IF_A NS_B IF_B V4_A V4_B V6_A V6_B PREFIX4 PREFIX6
  ip -n "$(ns "$1")" link add "$2" type veth peer name "$4" netns "$(ns "$3")"
  ip -n "$(ns "$1")" addr add "$5/24" dev "$2"
  ip -n "$(ns "$3")" addr add "$6/24" dev "$4"
  ip -n "$(ns "$1")" -6 addr add "$7/64" dev "$2" nodad
  ip -n "$(ns "$3")" -6 addr add "$8/64" dev "$4" nodad
  ip -n "$(ns "$1")" link set "$2" up
  ip -n "$(ns "$3")" link set "$4" up
}

# The forward chain of ROUTER, created on first use.
forward_rule() { # forward_rule ROUTER RULE...
  local router=$1
  shift
  ip netns exec "$(ns "$router")" nft -f - <<NFT
table inet ostrel_trace {
  chain forward {
    type filter hook forward priority 0; policy accept;
    $*
  }
}
NFT
}

case "$cmd" in
setup)
  for n in c r1 r2 t; do
    ip netns add "$(ns $n)"
    ip -n "$(ns $n)" link set lo up
    ip netns exec "$(ns $n)" sysctl -qw net.ipv4.icmp_ratelimit=0 net.ipv6.icmp.ratelimit=0
  done
  for n in r1 r2; do
    ip netns exec "$(ns $n)" sysctl -qw net.ipv4.ip_forward=1 net.ipv6.conf.all.forwarding=1
  done
  link c  c0 r1 r1a 198.18.1.2 198.18.1.1 2001:db8:11::2 2001:db8:11::1
  link r1 r1b r2 r2a 198.18.2.1 198.18.2.2 2001:db8:12::1 2001:db8:12::2
  link r2 r2b t  t0  198.18.3.1 198.18.3.2 2001:db8:13::1 2001:db8:13::2
  ip -n "$(ns c)" route add default via 198.18.1.1
  ip -n "$(ns c)" -6 route add default via 2001:db8:11::1
  ip -n "$(ns r1)" route add 198.18.3.0/24 via 198.18.2.2
  ip -n "$(ns r1)" -6 route add 2001:db8:13::/64 via 2001:db8:12::2
  ip -n "$(ns r2)" route add 198.18.1.0/24 via 198.18.2.1
  ip -n "$(ns r2)" -6 route add 2001:db8:11::/64 via 2001:db8:12::1
  ip -n "$(ns t)" route add default via 198.18.3.1
  ip -n "$(ns t)" -6 route add default via 2001:db8:13::1
  mkdir -p "/etc/netns/$(ns c)"
  cat >"/etc/netns/$(ns c)/hosts" <<HOSTS
127.0.0.1 localhost
::1 localhost
198.18.1.1 r1.trace.test
2001:db8:11::1 r1.trace.test
198.18.3.2 target.trace.test
2001:db8:13::2 target6.trace.test
198.18.3.2 dual.trace.test
2001:db8:13::2 dual.trace.test
HOSTS
  echo "nameserver 127.0.0.1" >"/etc/netns/$(ns c)/resolv.conf"
  ;;
reject)
  router=${3:?router} hop=${4:?hop} what=${5:?reject kind}
  # The forward hook sees the TTL already lowered by this router: a probe on hop HOP
  # arrives at r1 (hop 1) or r2 (hop 2) and leaves it with HOP minus its hop number.
  case "$router" in r1) left=$((hop - 1)) ;; r2) left=$((hop - 2)) ;; *) exit 2 ;; esac
  case "$what" in
  icmpv6*) match="ip6 hoplimit $left" ;;
  *) match="ip ttl $left" ;;
  esac
  forward_rule "$router" "$match udp dport 33434 reject with $what"
  ;;
silent)
  router=${3:?router}
  ip netns exec "$(ns "$router")" nft -f - <<NFT
table inet ostrel_trace_in {
  chain prerouting {
    type filter hook prerouting priority 0; policy accept;
    ip ttl 1 udp dport 33434 drop
    ip6 hoplimit 1 udp dport 33434 drop
  }
}
NFT
  ;;
drop-beyond)
  router=${3:?router}
  forward_rule "$router" "udp dport 33434 drop"
  ;;
no-route)
  ip -n "$(ns r1)" route add default via 198.18.2.2
  ip -n "$(ns r1)" -6 route add default via 2001:db8:12::2
  ;;
resolver-drops)
  ip netns exec "$(ns c)" nft -f - <<NFT
table inet ostrel_trace_dns {
  chain input {
    type filter hook input priority 0; policy accept;
    meta l4proto { udp, tcp } th dport 53 drop
  }
}
NFT
  printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' >"/etc/netns/$(ns c)/resolv.conf"
  ;;
helpers)
  c=$(ns c)
  ip -n "$c" link add d0 address 02:aa:bb:cc:dd:0e type veth peer name d1
  ip -n "$c" link set d0 addrgenmode none
  ip -n "$c" link set d1 up
  ip -n "$c" link set d0 up
  ip -n "$c" -6 addr add 2001:db8:99::1/64 dev d0 nodad
  ip -n "$c" -6 addr add 2001:db8:99::2/64 dev d0 nodad
  ip -n "$c" neigh add 198.18.1.77 lladdr 02:11:22:33:44:5a dev c0 nud permanent
  ;;
teardown)
  for n in c r1 r2 t; do
    ip netns del "$(ns $n)" 2>/dev/null || true
  done
  rm -rf "/etc/netns/$(ns c)"
  ;;
*)
  echo "unknown command: $cmd" >&2
  exit 2
  ;;
esac
