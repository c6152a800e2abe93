#!/usr/bin/env bash
# Times the command line in one run, side by side with its yardsticks:
#  - `ostrel-cli history` over 10,000 tasks against sqlite3 printing the same rows in
#    the same order (newest first);
#  - `ostrel-cli history` on a home without tasks against `ostrel-cli --help` and
#    against sqlite3 starting and quitting;
#  - the file watches of the reading commands and the disk flushes of storing a task.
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
. "$(dirname "$0")/timing.sh"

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
bare=$(measure "$empty" sqlite3 :memory: .quit)
echo "sqlite3 :memory: .quit:         $bare"
echo "history (no tasks) / sqlite3:   $(ratio "$emptyHistory" "$bare")"

# System calls of single runs: file watches of the reading commands, and the disk
# flushes of a run that stores one task (a one-port scan of a closed loopback port).
count_calls() {
  OSTREL_HOME=$empty strace -f -e trace="$1" -o "$work/calls" "${@:2}" >/dev/null 2>&1 || true
  grep -c "^[0-9]* *$1(" "$work/calls" || true
}
echo "disk flushes, one stored task:  $(count_calls fdatasync "$cli" portscan 127.0.0.1 1)"
for command in "history" "history show 1" "servers list" "networks"; do
  printf '%-32s%s\n' "file watches, $command:" "$(count_calls inotify_init1 "$cli" $command)"
done
