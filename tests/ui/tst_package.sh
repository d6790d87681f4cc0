#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages as a packager does (dpkg-buildpackage -us -uc -b)
# from a copy of the source tree in a temporary folder, checks them with
# lintian (no error, no warning) and looks into them: ordovin-sync needs no
# more than Qt Core, Qt Xml and PCRE2; unpacked, its program prints its
# version and runs a backup; the menu entry, the metainfo, the manual pages,
# the user units (with systemd's own check) and the bash completion lie where
# Debian has them; apt-get would install both.
# Usage: tst_package.sh <source dir>
set -uo pipefail
src=$(cd "${1:?source dir}" && pwd)
if ! command -v dpkg-buildpackage >/dev/null; then
  echo "SKIP: dpkg-buildpackage is missing (scripts/deps.sh --tests installs it)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ordovin-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
passed=0
check() { # description, command...
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $what"
    failed=$((failed + 1))
  fi
}
finish() {
  echo "package: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
tree=$work/ordovin-$version
mkdir "$tree"
# The files of the checkout as a source tarball holds them: no build output.
if git -C "$src" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$tree" -xf -
else
  tar -C "$src" --exclude='./build*' -cf - . | tar -C "$tree" -xf -
fi

start=$SECONDS
if ! (cd "$tree" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$work/build.log" 2>&1; then
  tail -60 "$work/build.log"
  echo "FAIL: dpkg-buildpackage -us -uc -b"
  failed=$((failed + 1))
  finish
fi
echo "dpkg-buildpackage: $((SECONDS - start)) s"
passed=$((passed + 1))

debs=("$work/ordovin_${version}_"*.deb "$work/ordovin-sync_${version}_"*.deb)
check "both packages built" test -f "${debs[0]}" -a -f "${debs[1]}"
[ "$failed" -eq 0 ] || finish

lintian_clean() {
  # Printed in any case: what it says about the packages belongs in the log.
  lintian --fail-on error,warning "$work"/ordovin_"${version}"_*.changes 2>&1 |
    grep -v 'running with root privileges is not recommended'
  return "${PIPESTATUS[0]}"
}
if command -v lintian >/dev/null; then
  check "lintian reports no error and no warning" lintian_clean
fi

field() { # package file, field
  dpkg-deb -f "$1" "$2"
}
sync_needs_no_desktop() {
  local depends
  depends=$(field "${debs[1]}" Depends)
  echo "ordovin-sync Depends: $depends"
  [[ $depends == *libqt6core6* && $depends == *libqt6xml6* && $depends == *libpcre2-8-0* ]] &&
    ! grep -qE 'libqt6(gui|widgets|network|svg|dbus)|qpa|libgl|libx' <<<"$depends"
}
check "ordovin-sync needs only Qt Core, Qt Xml and PCRE2" sync_needs_no_desktop
check "the window's package brings the sync and its catalogue" \
  grep -qF "ordovin-sync (= $version)" <<<"$(field "${debs[0]}" Depends)"

root=$work/root
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$root"
done
check "sync runs from the package" \
  test "$("$root/usr/bin/ordovin-sync" --version)" = "ordovin-sync ${version%%-*}"
backup_runs() {
  local home=$work/home
  mkdir -p "$home" "$work/L/Fotos" "$work/R"
  echo bild >"$work/L/Fotos/a.jpg"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.local/state LANGUAGE=de \
    "$root/usr/bin/ordovin-sync" --left "$work/L" --right "$work/R" --from left 2>/dev/null &&
    cmp -s "$work/L/Fotos/a.jpg" "$work/R/Fotos/a.jpg"
}
check "the packaged sync runs a backup" backup_runs
check "the window is in its package" test -x "$root/usr/bin/ordovin"
english_help() {
  LANGUAGE=de "$root/usr/bin/ordovin-sync" --help --lang en |
    grep -q "Runs a stored profile without a window"
}
check "the packaged sync finds its English catalogue" english_help

for man in ordovin ordovin-sync; do
  page=$root/usr/share/man/man1/$man.1.gz
  check "manual page $man(1) packaged" test -s "$page"
  if command -v groff >/dev/null; then
    check "manual page $man(1) formats without warnings" \
      test -z "$(zcat "$page" | groff -man -ww -z 2>&1)"
  fi
done
desktop=$root/usr/share/applications/de.qelbix.Ordovin.desktop
check "menu entry packaged" test -f "$desktop"
command -v desktop-file-validate >/dev/null && check "menu entry valid" desktop-file-validate "$desktop"
metainfo=$root/usr/share/metainfo/de.qelbix.Ordovin.metainfo.xml
check "metainfo packaged" test -f "$metainfo"
command -v appstreamcli >/dev/null &&
  check "metainfo valid" appstreamcli validate --no-net "$metainfo" >/dev/null
check "icon packaged" test -s "$root/usr/share/icons/hicolor/scalable/apps/de.qelbix.Ordovin.svg"
check "bash completion where bash-completion looks" \
  test -s "$root/usr/share/bash-completion/completions/ordovin-sync"

units=$root/usr/lib/systemd/user
for unit in ordovin-sync@.service ordovin-sync@.timer ordovin-sync-notify@.service; do
  check "user unit $unit packaged" test -s "$units/$unit"
done
# systemd checks the units as installed, with the programs where the package has them.
units_verify() {
  local here=$work/units runtime=$work/runtime
  mkdir -p "$here" "$runtime" && chmod 700 "$runtime"
  local unit
  for unit in "$units"/*; do
    sed "s|=/usr/|=$root/usr/|" "$unit" >"$here/$(basename "$unit")"
  done
  (cd "$here" && MANPATH=$root/usr/share/man XDG_RUNTIME_DIR=$runtime \
    systemd-analyze --user verify ordovin-sync@Fotos.timer ordovin-sync@Fotos.service \
    ordovin-sync-notify@Fotos.service)
}
command -v systemd-analyze >/dev/null && check "systemd-analyze verify accepts the units" units_verify

# What apt-get would do with the two files on this machine, without doing it.
apt_would_install() {
  apt-get install --simulate "${debs[@]}" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; return 1; }
}
command -v apt-get >/dev/null && check "apt-get can install both packages" apt_would_install

finish
