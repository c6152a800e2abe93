#!/usr/bin/env bash
# A network namespace with its own DNS server, for the DNS lookup tests. Inside it only
# the loopback interface is up, and its resolv.conf (bind-mounted over /etc/resolv.conf by
# `ip netns exec`) names the dnsmasq that `serve` starts on 127.0.0.1:53. dnsmasq answers
# from the records given on its command line only: no upstream servers, no hosts file.
# Beside it `serve` starts a failing upstream on 127.0.0.2:53 that answers every query
# with SERVFAIL, for the names the records send there (--server=/DOMAIN/127.0.0.2). The
# resolver waits 1 s for an answer and asks once, so a lookup that meets silence ends soon.
#
#   netns-dns.sh setup TAG                 create namespace TAG and /etc/netns/TAG/resolv.conf
#   netns-dns.sh serve TAG [OPTION...]     start dnsmasq in TAG with extra options (records)
#   netns-dns.sh teardown TAG              stop its dnsmasq, remove TAG (safe to call twice)
set -euo pipefail

cmd=${1:?command}
tag=${2:?tag}
shift 2
pidfile="/run/$tag-dnsmasq.pid"
upstream_pidfile="/run/$tag-servfail.pid"

# Answers each query with its own header and question, the SERVFAIL bit set, no records.
servfail_upstream='
import socket, sys
server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
server.bind(("127.0.0.2", 53))
while True:
    query, peer = server.recvfrom(4096)
    if len(query) >= 12:
        server.sendto(query[:2] + bytes([0x81, 0x82]) + query[4:6] + bytes(6) + query[12:], peer)
'

case "$cmd" in
setup)
  ip netns add "$tag"
  ip -n "$tag" link set lo up
  mkdir -p "/etc/netns/$tag"
  printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' > "/etc/netns/$tag/resolv.conf"
  ;;
serve)
  ip netns exec "$tag" /usr/bin/python3 -c "$servfail_upstream" </dev/null >/dev/null 2>&1 &
  echo $! > "$upstream_pidfile"
  # dnsmasq writes its pid file before it returns, so the server is up when we return.
  ip netns exec "$tag" dnsmasq --conf-file=/dev/null --no-resolv --no-hosts \
    --listen-address=127.0.0.1 --bind-interfaces --port=53 --local-ttl=3600 \
    --pid-file="$pidfile" "$@"
  ;;
teardown)
  for file in "$pidfile" "$upstream_pidfile"; do
    if [ -s "$file" ]; then
      kill "$(cat "$file")" 2>/dev/null || true
      rm -f "$file"
    fi
  done
  ip netns del "$tag" 2>/dev/null || true
  rm -rf "/etc/netns/${tag:?}"
  ;;
*)
  echo "unknown command: $cmd" >&2
  exit 2
  ;;
esac
