#!/usr/bin/env bash
# Checks of the Debian package, built by CPack from the build tree.
# usage: check-package.sh STEP BUILD_DIR
#   build    builds it into BUILD_DIR/package-check (the other steps use that one)
#   lintian  lintian finds no error (its warnings are printed)
#   install  apt can meet its dependencies; it installs into an empty root with a dpkg
#            database of its own, everything is in place, the programs run from there
#            and its systemd units start them; removed, it leaves no file behind
#   icmp     (root only: network namespaces) where the ping group range leaves users
#            out, the postinst gives both programs CAP_NET_RAW, elsewhere nothing; either
#            way the user nobody can ping 127.0.0.1, and the program doing so holds no
#            capability itself
set -euo pipefail
step=$1
build=$(realpath "$2")
out=$build/package-check
scripts=$(dirname "$(realpath "$0")")

deb() { ls "$out"/ostrel_*_amd64.deb; }

# A scratch root with an empty dpkg database. The maintainer scripts run on the host
# with DPKG_ROOT naming the root, so the root needs no shell of its own; it holds none of
# the libraries the package depends on, hence --force-depends.
new_root() {
  local root
  root=$(mktemp -d)
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  touch "$root/var/lib/dpkg/status"
  echo "$root"
}
# dpkg's output (its long list of dependencies missing from the root) only on failure
dpkg_in() {
  local root=$1 output; shift
  output=$(PATH=/usr/sbin:/sbin:$PATH dpkg --root="$root" --log=/dev/null --force-script-chrootless \
             --force-depends "$@" 2>&1) || { echo "$output"; return 1; }
}

case $step in
build)
  rm -rf "$out"
  cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || { cat "$out.log"; exit 1; }
  deb
  dpkg-deb --info "$(deb)"
  ;;
lintian)
  lintian --allow-root --fail-on error --tag-display-limit 0 --display-info "$(deb)"
  ;;
install)
  # apt can meet every dependency from the packages it knows
  apt-get install --simulate -qq "$(deb)" >/dev/null
  # fakeroot: dpkg owns the files by root and the postinst sets capabilities, as root would
  exec fakeroot -- "$0" install-cycle "$build"
  ;;
install-cycle)
  root=$(new_root)
  trap 'rm -rf "$root"' EXIT
  dpkg_in "$root" --install "$(deb)"
  "$scripts/check-desktop-integration.sh" --prefix "$root/usr"
  # each systemd unit starts a program of the package (not one under the build's prefix)
  for unit in "$root"/usr/lib/systemd/*/*.service; do
    [ -f "$unit" ] || continue
    program=$(sed -n 's/^ExecStart=[-@:+!]*\([^ ]*\).*/\1/p' "$unit")
    [ -x "$root$program" ] || { echo "${unit#"$root"} starts $program, which the package does not hold"; exit 1; }
  done
  # with no conffiles, removal leaves nothing for a purge
  dpkg_in "$root" --remove ostrel
  left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" \
              -not -path "$root/var/lib/dpkg" -not -path "$root/var/lib/dpkg/*")
  [ -z "$left" ] || { echo "left after removal:"; echo "$left"; exit 1; }
  ! grep -q '^Package: ostrel$' "$root/var/lib/dpkg/status" || { echo "still in the dpkg database"; exit 1; }
  echo "installed, ran and removed cleanly"
  ;;
icmp)
  [ "$(id -u)" -eq 0 ] || { echo "needs root for its network namespaces"; exit 77; }
  unshare --net "$0" icmp-case "$build" "1 0" cap_net_raw
  unshare --net "$0" icmp-case "$build" "0 2147483647" ""
  ;;
icmp-case)
  # In a network namespace of its own: with ping group range $3 the postinst leaves the
  # capability $4 (or none) on both programs, and the user nobody can ping.
  range=$3 expected=$4
  root=$(new_root)
  trap 'rm -rf "$root"' EXIT
  chmod 755 "$root"
  ip link set lo up
  echo "$range" > /proc/sys/net/ipv4/ping_group_range
  dpkg_in "$root" --install "$(deb)"
  for program in ostrel ostrel-cli; do
    caps=$(getcap "$root/usr/bin/$program")
    echo "range $range: $program ${caps:-has no capability}"
    if [ -n "$expected" ]; then grep -q "$expected" <<<"$caps"; else [ -z "$caps" ]; fi
  done
  home=$(mktemp -d -p "$root")
  chown nobody "$home"
  OSTREL_HOME=$home setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
    "$root/usr/bin/ostrel-cli" ping 127.0.0.1 >"$home/out" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q "bytes from" "$home/out" && break; sleep 0.1; done
  # The program pings, yet holds no capability: a broker it forked keeps it.
  permitted=$(awk '/^CapPrm/ { print $2 }' "/proc/$pid/status")
  kill -INT "$pid"
  wait "$pid" || { cat "$home/out"; exit 1; }
  cat "$home/out"
  [ "$permitted" = 0000000000000000 ] || { echo "ostrel-cli runs with capabilities $permitted"; exit 1; }
  ;;
*)
  echo "unknown step $step"; exit 2
  ;;
esac
