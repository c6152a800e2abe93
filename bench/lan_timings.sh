#!/usr/bin/env bash
# Times `ostrel-cli lanscan` over a /24 of network namespaces (198.18.9.0/24: a gateway
# with a bridge and a name server that answers the block's reverse lookups as a home
# router does, HOSTS answering hosts spread over the block, the scanning client) at the
# built-in pace and at --pace 4, beside `arp-scan --localnet` (when installed) on the same
# LAN, and checks that every host was found. Nothing touches the machine's own network.
# Needs root. Usage: bench/lan_timings.sh [BUILD_DIR] [RUNS] [HOSTS]
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-3}
hosts=${3:-40}
cli="$build/cli/ostrel-cli"
for tool in "$cli" ip dnsmasq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build first; scripts/install-deps.sh)" >&2; exit 2; }
done
[ "$(id -u)" = 0 ] || { echo "network namespaces need root" >&2; exit 2; }

tag="olb$$"
work=$(mktemp -d)
pidfile="/run/$tag-dnsmasq.pid"
teardown() {
  [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
  rm -rf "$pidfile" "/etc/netns/$tag-c"
  for ns in $(ip netns list | awk -v t="$tag-" 'index($1, t) == 1 { print $1 }'); do ip netns del "$ns"; done
  rm -rf "$work"
}
trap teardown EXIT
. "$(dirname "$0")/timing.sh"

gw="$tag-gw"
ip netns add "$gw"
ip -n "$gw" link set lo up
ip -n "$gw" link add br0 type bridge
ip -n "$gw" addr add 198.18.9.1/24 dev br0
ip -n "$gw" link set br0 up
member() { # name address
  local ns="$tag-$1"
  ip netns add "$ns"
  ip -n "$ns" link set lo up
  ip -n "$gw" link add "p-$1" type veth peer name eth0 netns "$ns"
  ip -n "$gw" link set "p-$1" master br0 up
  ip -n "$ns" addr add "$2/24" dev eth0
  ip -n "$ns" link set eth0 up
}
member c 198.18.9.2
ip -n "$tag-c" route add default via 198.18.9.1
mkdir -p "/etc/netns/$tag-c"
echo "nameserver 198.18.9.1" > "/etc/netns/$tag-c/resolv.conf"
ip netns exec "$gw" dnsmasq --conf-file=/dev/null --no-resolv --no-hosts --listen-address=198.18.9.1 \
  --bind-interfaces --port=53 --local=/9.18.198.in-addr.arpa/ --pid-file="$pidfile"
expected="198.18.9.1 198.18.9.2"
for i in $(seq "$hosts"); do
  address="198.18.9.$(( 3 + (i - 1) * 251 / hosts ))"
  member "h$i" "$address"
  expected="$expected $address"
done

home="$work/home"
mkdir -p "$home"
inclient=(ip netns exec "$tag-c" env OSTREL_TEST_GUARD=1)

# Every expected address once among the scan's devices.
check_found() {
  local found
  found=$(OSTREL_HOME=$home "${inclient[@]}" "$cli" lanscan --json "$@" | grep -o '"address":"[0-9.]*"' | cut -d'"' -f4 | sort -u)
  local missing
  missing=$(comm -23 <(tr ' ' '\n' <<<"$expected" | sort -u) <(echo "$found"))
  echo "lanscan $* found $(echo "$found" | wc -l) of $(wc -w <<<"$expected")${missing:+, missing: $missing}"
}

check_found --pace 4
default=$(measure "$home" "${inclient[@]}" "$cli" lanscan)
paced=$(measure "$home" "${inclient[@]}" "$cli" lanscan --pace 4)
echo "ostrel-cli lanscan (100 ms pace): $default"
echo "ostrel-cli lanscan --pace 4:      $paced"
if have_peer arp-scan arp-scan; then
  peer=$(measure "$home" "${inclient[@]}" arp-scan --localnet --interface eth0 --quiet)
  echo "arp-scan --localnet:              $peer"
  echo "lanscan --pace 4 / arp-scan:      $(ratio "$paced" "$peer")"
fi
