#!/usr/bin/env bash
# Times the command line in one run, side by side with its yardsticks:
#  - `ostrel-cli history` over 10,000 tasks against sqlite3 printing the same rows in
#    the same order (newest first);
#  - `ostrel-cli history` on a home without tasks against `ostrel-cli --help`.
# Prints the median wall time of each (and peak memory), the ratios, and how many times
# the history listing looks at /etc/localtime (with TZ unset, as on a desktop).
# Usage: bench/cli_timings.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-15}
cli="$build/cli/ostrel-cli"
fill="$build/bench/ostrel_fill_history"
for tool in "$cli" "$fill" sqlite3 strace /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build first; scripts/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset TZ
perf=$(command -v perf || true)

# Median wall time and CPU time (all threads, from perf when it is there) in
# milliseconds, and peak resident memory in MB, of a command run $runs times with
# OSTREL_HOME=$1. CPU time varies less than wall time on a busy machine.
measure() {
  local home=$1; shift
  local walls=() cpus=() peak=0
  for _ in $(seq "$runs"); do
    local start end rss cpu=0
    start=$(date +%s%N)
    rss=$(OSTREL_HOME=$home /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
    end=$(date +%s%N)
    if [ -n "$perf" ]; then
      OSTREL_HOME=$home perf stat -x, -e task-clock -o "$work/perf" "$@" >/dev/null 2>&1
      cpu=$(awk -F, '/task-clock/ { printf "%d", $1 * 1000 }' "$work/perf")
    fi
    walls+=($(( (end - start) / 1000 )))
    cpus+=("$cpu")
    (( rss > peak )) && peak=$rss
  done
  awk -v wall="$(median "${walls[@]}")" -v cpu="$(median "${cpus[@]}")" -v kb="$peak" \
    'BEGIN { printf "%.1f ms wall  %.1f ms cpu  %.1f MB", wall / 1000, cpu / 1000, kb / 1024 }'
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

# Wall and CPU ratios of two measurements.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ");
    printf "%.2f wall", x[1] / y[1]; if (y[4] > 0) printf "  %.2f cpu", x[4] / y[4] }'
}

full="$work/full"
mkdir -p "$full"
"$fill" "$full" 10000
db="$full/Documents/ostrel.db"
OSTREL_HOME=$full "$cli" history >/dev/null   # the version row of this build

sqlite=$(measure "$full" sqlite3 "$db" 'SELECT * FROM "task_tab" ORDER BY "task_id" DESC')
history=$(measure "$full" "$cli" history)
echo "sqlite3 select, 10,000 tasks:   $sqlite"
echo "ostrel-cli history, 10,000:     $history"
echo "history / sqlite3:              $(ratio "$history" "$sqlite")"

looks=$(OSTREL_HOME=$full strace -f -e trace=%stat,%file -o "$work/trace" "$cli" history >/dev/null; \
        grep -c '/etc/localtime' "$work/trace" || true)
echo "calls naming /etc/localtime:    $looks"

empty="$work/empty"
mkdir -p "$empty"
OSTREL_HOME=$empty "$cli" history >/dev/null   # the store file is made on the first run
help=$(measure "$empty" "$cli" --help)
emptyHistory=$(measure "$empty" "$cli" history)
echo "ostrel-cli --help:              $help"
echo "ostrel-cli history, no tasks:   $emptyHistory"
echo "history (no tasks) / --help:    $(ratio "$emptyHistory" "$help")"
