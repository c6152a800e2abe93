#!/usr/bin/env bash
# Fails when a file of a layer in SRC includes a header of a higher layer. The layers are
# given lowest first; a layer may include its own headers and those of the layers below.
# usage: check-layers.sh SRC STAMP LAYER...
set -euo pipefail
src=$1
stamp=$2
shift 2
layers=("$@")
rank_of() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}
status=0
for layer in "${layers[@]}"; do
  own=$(rank_of "$layer")
  while IFS=: read -r file line text; do
    included=$(sed -E 's/.*#include "([A-Za-z]+)\/.*/\1/' <<<"$text")
    other=$(rank_of "$included")
    if [ "$other" -gt "$own" ]; then
      echo "$file:$line: the $layer layer includes a header of the higher $included layer" >&2
      status=1
    fi
  done < <(grep -rnE '^#include "[A-Za-z]+/' "$src/$layer" --include='*.h' --include='*.cpp' || true)
done
[ $status -eq 0 ] && touch "$stamp"
exit $status
