#!/usr/bin/env bash
# Installs every Debian package the build, the app, the tests and the benchmarks need.
# Safe to run again: packages already present are left alone and apt is only
# consulted when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-declarative-dev qt6-tools-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qtquick-dialogs
  libqt6svg6 qml6-module-qtquick-shapes
  # QtQml's own type descriptions (Timer, Connections, Binding), which qmllint reads
  qml6-module-qtqml qml6-module-qtqml-models
  libsqlitecpp-dev libsqlite3-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  iproute2 nftables dnsmasq-base ieee-data
  iputils-ping traceroute
  xvfb xauth fonts-dejavu-core
  # a private session bus for the save dialog test
  dbus-daemon
  sqlite3 strace time openssl
  qml6-module-qt-labs-folderlistmodel desktop-file-utils appstream
  clang libclang-rt-14-dev
  # the linker: lld relinks the programs an edit touches several times faster
  lld
  # the --json schema check and the metrics endpoint's parser, in the tests only
  python3-jsonschema python3-prometheus-client
  # the manual pages' check and the completion scripts' tests
  groff-base man-db zsh
  # the Debian package (make package) and its checks
  dpkg-dev fakeroot lintian libcap2-bin
  # the accessibility test reads the app's AT-SPI tree
  at-spi2-core python3-pyatspi
)

# One query for them all (make build runs this before every build); a package dpkg
# does not know is missing too.
installed=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null \
  | awk '$1 == "installed" { printf "%s ", $2 }' || true)"
missing=()
for p in "${packages[@]}"; do
  [[ $installed == *" $p "* ]] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
