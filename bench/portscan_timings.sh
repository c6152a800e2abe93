#!/usr/bin/env bash
# Times `ostrel-cli portscan 127.0.0.1 1-1024` in one run beside its peers on the same
# ports: `nmap -sT` (when installed) and the sequential C connect()/poll() walk of
# ostrel_connect_loop. Prints the median wall and CPU time of each, the ratios, and the
# connect() calls the command makes per probed port.
# Loopback only. Usage: bench/portscan_timings.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-15}
cli="$build/cli/ostrel-cli"
loop="$build/bench/ostrel_connect_loop"
for tool in "$cli" "$loop" strace /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build first; scripts/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/timing.sh"

home="$work/home"
mkdir -p "$home"
OSTREL_HOME=$home "$cli" history >/dev/null   # the store file is made on the first run

ostrel=$(measure "$home" "$cli" portscan 127.0.0.1 1-1024)
c=$(measure "$home" "$loop" 1 1024)
echo "ostrel-cli portscan 1-1024:     $ostrel"
echo "C connect/poll walk:            $c"
echo "ostrel-cli / C walk:            $(ratio "$ostrel" "$c")"
if have_peer nmap nmap; then
  nmap=$(measure "$home" nmap -sT -n -p1-1024 127.0.0.1)
  echo "nmap -sT 1-1024:                $nmap"
  echo "ostrel-cli / nmap:              $(ratio "$ostrel" "$nmap")"
fi

OSTREL_HOME=$home strace -f -e trace=connect -o "$work/trace" "$cli" portscan 127.0.0.1 1-1024 >/dev/null
calls=$(grep -c 'sin_addr=inet_addr("127.0.0.1")' "$work/trace" || true)
echo "connect() calls per port:       $(awk -v n="$calls" 'BEGIN { printf "%.2f", n / 1024 }')"
