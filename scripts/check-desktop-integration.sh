#!/usr/bin/env bash
# Checks what `cmake --install` puts on a desktop: the programs, a valid launcher entry,
# a valid AppStream description, the icon, the manual pages, the shell completion and the
# monitor's systemd user unit; and that `ostrel --help` and `ostrel --version` answer
# without any display, every option of the help being in the manual.
# usage: check-desktop-integration.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null
app_id=app.ostrel.Ostrel
for file in bin/ostrel bin/ostrel-cli share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$app_id.svg share/man/man1/ostrel.1 share/man/man1/ostrel-cli.1 \
            share/bash-completion/completions/ostrel-cli share/zsh/site-functions/_ostrel-cli; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml"

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/ostrel")
"${no_display[@]}" --help | grep -q -- "--layout"
"${no_display[@]}" --version | grep -q "Ostrel Pro"
# Every option `ostrel --help` lists is in its manual page.
page=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$prefix/share/man/man1/ostrel.1")
for option in $("${no_display[@]}" --help | grep -oE '^ *(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
  grep -qE -- "$option([^a-z-]|\$)" <<<"$page" || { echo "ostrel.1 lacks $option"; exit 1; }
done
"$prefix/bin/ostrel-cli" --version >/dev/null
# The monitor's user unit, checked as systemd would load it, on the copy of the program
# installed here and its manual page.
unit=$prefix/lib/systemd/user/ostrel-monitor.service
[ -f "$unit" ] || { echo "not installed: lib/systemd/user/ostrel-monitor.service"; exit 1; }
sed "s|^ExecStart=[^ ]*|ExecStart=$prefix/bin/ostrel-cli|" "$unit" >"$prefix/ostrel-monitor.service"
MANPATH=$prefix/share/man systemd-analyze verify "$prefix/ostrel-monitor.service"
echo "desktop integration ok"
