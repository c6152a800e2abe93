#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each, starting from the committed
# seeds in fuzz/corpus/<target>. New inputs go to BUILD/corpus/<target>, crashes to
# BUILD/crashes/. Exits non-zero when any target found a crash.
# usage: run-fuzzers.sh BUILD SECONDS [TARGET...]
set -uo pipefail
build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$build"/fuzz/fuzz_*; do targets+=("${binary##*/fuzz_}"); done
fi
mkdir -p "$build/crashes"
status=0
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  echo "== $target"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target-" \
      "$build/corpus/$target" "$root/fuzz/corpus/$target" 2>&1 |
    grep -E "^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)" || true
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
done
exit $status
