#!/usr/bin/env bash
# A network namespace with its own DNS server, for the DNS lookup tests. Inside it only
# the loopback interface is up, and its resolv.conf (bind-mounted over /etc/resolv.conf by
# `ip netns exec`) names the dnsmasq that `serve` starts on 127.0.0.1:53. dnsmasq answers
# from the records given on its command line only: no upstream servers, no hosts file.
#
#   netns-dns.sh setup TAG                 create namespace TAG and /etc/netns/TAG/resolv.conf
#   netns-dns.sh serve TAG [OPTION...]     start dnsmasq in TAG with extra options (records)
#   netns-dns.sh teardown TAG              stop its dnsmasq, remove TAG (safe to call twice)
set -euo pipefail

cmd=${1:?command}
tag=${2:?tag}
shift 2
pidfile="/run/$tag-dnsmasq.pid"

case "$cmd" in
setup)
  ip netns add "$tag"
  ip -n "$tag" link set lo up
  mkdir -p "/etc/netns/$tag"
  echo "nameserver 127.0.0.1" > "/etc/netns/$tag/resolv.conf"
  ;;
serve)
  # dnsmasq writes its pid file before it returns, so the server is up when we return.
  ip netns exec "$tag" dnsmasq --conf-file=/dev/null --no-resolv --no-hosts \
    --listen-address=127.0.0.1 --bind-interfaces --port=53 --local-ttl=3600 \
    --pid-file="$pidfile" "$@"
  ;;
teardown)
  if [ -s "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
  fi
  ip netns del "$tag" 2>/dev/null || true
  rm -rf "/etc/netns/${tag:?}"
  ;;
*)
  echo "unknown command: $cmd" >&2
  exit 2
  ;;
esac
