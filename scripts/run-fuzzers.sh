#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each, starting from the committed
# seeds in fuzz/corpus/<target>. New inputs go to BUILD/corpus/<target>, crashes to
# BUILD/crashes/, each target's whole output to BUILD/fuzz-logs/<target>.log. Prints the
# executions and new inputs of each target; exits non-zero when any target crashed or
# failed to run, or when there is no target. With FUZZ_RUNS set, each target runs that many
# inputs instead of SECONDS.
# usage: run-fuzzers.sh BUILD SECONDS [TARGET...]
set -uo pipefail
build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # The programs only: CMake keeps fuzz_<target>_autogen folders beside them.
  for binary in "$build"/fuzz/fuzz_*; do
    if [ -f "$binary" ] && [ -x "$binary" ]; then targets+=("${binary##*/fuzz_}"); fi
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi
mkdir -p "$build/crashes" "$build/fuzz-logs"
status=0
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  log="$build/fuzz-logs/$target.log"
  echo "== $target"
  limit=(-max_total_time="$seconds")
  [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
  "$build/fuzz/fuzz_$target" "${limit[@]}" -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target-" \
      "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1
  result=$?
  grep -E "^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)" "$log"
  if [ $result -ne 0 ]; then
    echo "== $target FAILED (exit status $result); its output: $log"
    status=1
  fi
done
exit $status
