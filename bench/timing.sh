# Shared by the timing scripts of bench/ (sourced, not run). Each figure is the median
# of $runs runs; `work` is a scratch folder of the caller.

# Median wall time and CPU time (all threads) in milliseconds, and peak resident memory
# in MB, of a command run $runs times with OSTREL_HOME=$1. With perf, both times are the
# command's own (perf stat's duration_time and task-clock); without it, the wall time
# also holds the start of /usr/bin/time and the CPU time reads 0. CPU time varies less
# than wall time on a busy machine.
measure() {
  local home=$1; shift
  local walls=() cpus=() peak=0
  for _ in $(seq "$runs"); do
    local start end rss wall cpu=0
    start=$(date +%s%N)
    rss=$(OSTREL_HOME=$home /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
    end=$(date +%s%N)
    wall=$(( (end - start) / 1000 ))
    if [ -n "$perf" ]; then
      OSTREL_HOME=$home perf stat -x, -e task-clock,duration_time -o "$work/perf" "$@" >/dev/null 2>&1
      cpu=$(awk -F, '/task-clock/ { printf "%d", $1 * 1000 }' "$work/perf")
      wall=$(awk -F, '/duration_time/ { printf "%d", $1 / 1000 }' "$work/perf")
    fi
    walls+=("$wall")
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

# Whether a peer program is installed; says how to get it when it is not.
have_peer() {
  command -v "$1" >/dev/null && return 0
  echo "skipped: $1 is not installed (apt-get install $2)"
  return 1
}

perf=$(command -v perf || true)
