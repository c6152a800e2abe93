#!/usr/bin/env bash
# Checks what `cmake --install` puts on a desktop: the programs, a valid launcher entry,
# a valid AppStream description, the icon, the manual pages, the shell completion and the
# monitor's systemd user unit; and that `ostrel --help` and `ostrel --version` answer
# without any display, every option of the help being in the manual.
# usage: check-desktop-integration.sh BUILD_DIR          installs the build into a scratch prefix
#        check-desktop-integration.sh --prefix PREFIX    checks a tree installed otherwise (a package's /usr)
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ "$1" = --prefix ]; then
  prefix=$2
else
  prefix=$scratch/prefix
  cmake --install "$1" --prefix "$prefix" --component Unspecified >/dev/null
fi

# A manual page as installed, plain or gzipped (as a package ships it).
page_file() {
  local page
  for page in "$prefix/share/man/man1/$1.1" "$prefix/share/man/man1/$1.1.gz"; do
    [ -f "$page" ] && { echo "$page"; return; }
  done
  echo "not installed: share/man/man1/$1.1" >&2; return 1
}

app_id=app.ostrel.Ostrel
for file in bin/ostrel bin/ostrel-cli share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$app_id.svg \
            share/bash-completion/completions/ostrel-cli share/zsh/vendor-completions/_ostrel-cli; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
page_file ostrel-cli >/dev/null
ostrel_page=$(page_file ostrel)
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml"

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/ostrel")
"${no_display[@]}" --help | grep -q -- "--layout"
"${no_display[@]}" --version | grep -q "Ostrel Pro"
# Every option `ostrel --help` lists is in its manual page.
page=$(zcat -f "$ostrel_page" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
for option in $("${no_display[@]}" --help | grep -oE '^ *(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
  grep -qE -- "$option([^a-z-]|\$)" <<<"$page" || { echo "ostrel.1 lacks $option"; exit 1; }
done
"$prefix/bin/ostrel-cli" --version >/dev/null
# The monitor's user unit, checked as systemd would load it, on the copy of the program
# installed here and its manual page.
unit=$prefix/lib/systemd/user/ostrel-monitor.service
[ -f "$unit" ] || { echo "not installed: lib/systemd/user/ostrel-monitor.service"; exit 1; }
sed "s|^ExecStart=[^ ]*|ExecStart=$prefix/bin/ostrel-cli|" "$unit" >"$scratch/ostrel-monitor.service"
MANPATH=$prefix/share/man systemd-analyze verify "$scratch/ostrel-monitor.service"
echo "desktop integration ok"
