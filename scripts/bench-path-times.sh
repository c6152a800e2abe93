#!/usr/bin/env bash
# Compares the times ostrel-cli reports with those of iputils ping and `traceroute -n` on
# the same namespace paths, in one run. Needs root, iputils-ping and traceroute.
#
#   ping        198.18.0.2 answers from user space 20 ms after each request
#               (tests/net/echo_responder); PING_COUNT pings with each tool, each tool's
#               average round trip next to the responder's mean hold time.
#   traceroute  the three-hop path of netns-trace.sh, TRACE_RUNS traces with each tool;
#               each hop's mean time. Then the same with a name server that drops every
#               query (ostrel-cli looks router names up, traceroute -n does not).
#
#   bench-path-times.sh [BUILD_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cli=$build/cli/ostrel-cli
responder=$build/tests/echo_responder
count=${PING_COUNT:-10}
runs=${TRACE_RUNS:-5}
ping_tag=ostrel-bp-$$
trace_tag=ostrel-bt-$$
work=$(mktemp -d)
export OSTREL_HOME=$work/home
responder_pid=

cleanup() {
  [ -z "$responder_pid" ] || kill "$responder_pid" 2>/dev/null || true
  bash "$here/netns-ping.sh" teardown "$ping_tag"
  bash "$here/netns-trace.sh" teardown "$trace_tag"
  rm -rf "$work"
}
trap cleanup EXIT

# delayed OUT COMMAND...: runs COMMAND in the ping client namespace while a fresh
# responder answers with 20 ms delay; COMMAND's output goes to OUT, the responder's hold
# times to OUT.hold.
delayed() {
  local out=$1
  shift
  # Real-time priority: on a busy machine the responder would otherwise hold some
  # replies longer than asked, and the two tools' averages would differ by that alone.
  chrt -f 50 "$responder" "$ping_tag-h" 20 >"$out.hold" &
  responder_pid=$!
  until grep -q ready "$out.hold"; do sleep 0.05; done
  ip netns exec "$ping_tag-c" "$@" >"$out"
  kill "$responder_pid"
  wait "$responder_pid" 2>/dev/null || true
  responder_pid=
}

mean_hold_ms() { awk 'NF == 2 { sum += $2; n++ } END { printf "%.3f", sum / n / 1e6 }' "$1"; }
delta() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; printf "%.3f", d < 0 ? -d : d }'; }
# The mean of each reply's time less the responder's hold time of that reply: what the
# tool adds to the path, free of the responder's own timing jitter.
mean_excess_ms() {
  awk 'FNR == NR { if (NF == 2) held[$1] = $2 / 1e6; next }
       match($0, /icmp_seq=[0-9]+/) {
         seq = substr($0, RSTART + 9, RLENGTH - 9)
         if (match($0, /time=[0-9.]+/) && seq in held) { sum += substr($0, RSTART + 5, RLENGTH - 5) - held[seq]; n++ }
       }
       END { printf "%.3f", sum / n }' "$1.hold" "$1"
}

echo "== ping, 20 ms responder delay, $count pings each"
bash "$here/netns-ping.sh" setup "$ping_tag"
bash "$here/netns-ping.sh" kernel-echo "$ping_tag" 0
delayed "$work/iputils" ping -c "$count" -i 1 198.18.0.2
delayed "$work/ostrel" "$cli" ping 198.18.0.2 --count "$count"
iputils_avg=$(awk -F/ '/^rtt/ { print $5 }' "$work/iputils")
ostrel_avg=$(awk '/round-trip/ { print $(NF - 3) }' "$work/ostrel")
iputils_excess=$(mean_excess_ms "$work/iputils")
ostrel_excess=$(mean_excess_ms "$work/ostrel")
printf '%-8s avg %s ms, responder hold %s ms, mean time over hold %s ms\n' \
  iputils "$iputils_avg" "$(mean_hold_ms "$work/iputils.hold")" "$iputils_excess"
printf '%-8s avg %s ms, responder hold %s ms, mean time over hold %s ms\n' \
  ostrel "$ostrel_avg" "$(mean_hold_ms "$work/ostrel.hold")" "$ostrel_excess"
echo "|delta avg| = $(delta "$ostrel_avg" "$iputils_avg") ms, |delta time over hold| = $(delta "$ostrel_excess" "$iputils_excess") ms"

# Mean time of each hop over every trace in the files given: "HOP MEAN".
hop_means() {
  awk 'FNR == 1 { hop = 0 }
       $1 ~ /^[0-9]+$/ { hop = $1 }
       hop { for (i = 2; i <= NF; i++) if ($i == "ms") { sum[hop] += $(i - 1); n[hop]++ } }
       END { for (h in sum) printf "%d %.3f\n", h, sum[h] / n[h] }' "$@" | sort -n
}

# trace_compare LABEL: TRACE_RUNS traces with each tool, then the hop table.
trace_compare() {
  local label=$1 r
  for r in $(seq "$runs"); do
    ip netns exec "$trace_tag-c" traceroute -n -q 3 -m 5 198.18.3.2 >"$work/$label-tr-$r"
    ip netns exec "$trace_tag-c" timeout 60 "$cli" traceroute 198.18.3.2 >"$work/$label-os-$r"
  done
  echo "== traceroute, $label, $runs traces each: hop, ostrel mean, traceroute -n mean, |delta| (ms)"
  join <(hop_means "$work/$label"-os-*) <(hop_means "$work/$label"-tr-*) |
    awk '{ d = $2 - $3; if (d < 0) d = -d; printf "%3d %9.3f %9.3f %9.3f\n", $1, $2, $3, d }'
}

bash "$here/netns-trace.sh" setup "$trace_tag"
trace_compare "name server refuses"
bash "$here/netns-trace.sh" resolver-drops "$trace_tag"
trace_compare "name server drops queries"
