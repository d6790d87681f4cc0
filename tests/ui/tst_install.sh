#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into temporary prefixes and checks the installed layout:
# the program and the sync with their catalogues beside them, the links on
# the PATH, the manual pages, the systemd user units and the notice of a
# failed run, the bash completion, the menu entry and the icon.
# Usage: tst_install.sh <build dir> [cmake]
#        tst_install.sh --fresh [cmake]   builds first as the README's first
#                                         command does, then installs that
set -uo pipefail
build=${1:?build dir}
cmake=${2:-cmake}

work=$(mktemp -d "${TMPDIR:-/tmp}/ordovin-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ "$build" = --fresh ]; then
  # Exactly the build of scripts/run.sh, in a folder of its own.
  build=$work/build
  if ! ORDOVIN_BUILD_DIR=$build bash "$(dirname "$0")/../../scripts/run.sh" --build-only \
    >"$work/build.log" 2>&1; then
    tail -50 "$work/build.log"
    echo "FAIL: scripts/run.sh --build-only"
    exit 1
  fi
fi

# GNUInstallDirs' folders as this build has them.
cache_value() { # variable
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
libdir=$(cache_value CMAKE_INSTALL_LIBDIR)
unitdir=$(cache_value ORDOVIN_USER_UNIT_DIR)
completiondir=$(cache_value ORDOVIN_BASH_COMPLETION_DIR)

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

install_into() { # prefix, [DESTDIR]
  DESTDIR=${2:-} "$cmake" --install "$build" --prefix "$1" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; return 1; }
}

troff_clean() { # manual page
  [ -z "$(groff -man -ww -z "$1" 2>&1)" ]
}

check_layout() { # root as installed, prefix the program believes in
  local root=$1
  local private=$root/$libdir/ordovin
  local prog=$private/ordovin
  check "program installed and executable" test -f "$prog" -a -x "$prog"
  check "bin/ordovin is a link" test -L "$root/bin/ordovin"
  check "bin/ordovin is executable" test -x "$root/bin/ordovin"
  check "bin/ordovin leads to the program" \
    test "$(readlink -f "$root/bin/ordovin")" = "$(readlink -f "$prog")"
  local sync=$private/ordovin-sync
  check "sync installed beside the program" test -f "$sync" -a -x "$sync"
  check "bin/ordovin-sync is a link" test -L "$root/bin/ordovin-sync"
  check "bin/ordovin-sync leads to the sync" \
    test "$(readlink -f "$root/bin/ordovin-sync")" = "$(readlink -f "$sync")"
  local man
  for man in ordovin.1 ordovin-sync.1; do
    check "manual page $man installed" test -s "$root/share/man/man1/$man"
    if command -v groff >/dev/null; then
      check "manual page $man formats without warnings" troff_clean "$root/share/man/man1/$man"
    fi
  done
  local units=$root/$unitdir
  check "service unit installed" test -s "$units/ordovin-sync@.service"
  check "timer unit installed" test -s "$units/ordovin-sync@.timer"
  check "notice unit installed" test -s "$units/ordovin-sync-notify@.service"
  check "notice program installed" test -x "$private/ordovin-sync-notify"
  check "a failed run starts the notice" \
    grep -qxF "OnFailure=ordovin-sync-notify@%i.service" "$units/ordovin-sync@.service"
  check "bash completion installed" test -s "$root/$completiondir/ordovin-sync"
  # Every catalogue of the build lies beside the installed program.
  local qm found=0
  for qm in "$build"/bin/languages/*.qm; do
    [ -e "$qm" ] || continue
    found=1
    check "catalogue $(basename "$qm") installed" \
      cmp -s "$qm" "$private/languages/$(basename "$qm")"
  done
  check "the build has catalogues to install" test "$found" = 1

  local desktop=$root/share/applications/de.qelbix.Ordovin.desktop
  check "desktop file installed" test -f "$desktop"
  for line in "Name=Ordovin" "Exec=ordovin" "Icon=de.qelbix.Ordovin" "Type=Application" \
    "Categories=Utility;Archiving;"; do
    check "desktop file has $line" grep -qxF "$line" "$desktop"
  done
  check "desktop file has a German comment" grep -q '^Comment\[de\]=.' "$desktop"
  check "desktop file has an English comment" grep -q '^Comment=.' "$desktop"
  check "desktop file has a German name" grep -q '^Name\[de\]=.' "$desktop"
  check "desktop file is valid" desktop-file-validate "$desktop"
  local metainfo=$root/share/metainfo/de.qelbix.Ordovin.metainfo.xml
  check "metainfo installed" test -f "$metainfo"
  check "metainfo is valid" appstreamcli validate --no-net "$metainfo"
  check "metainfo launches the desktop file" \
    grep -qF '<launchable type="desktop-id">de.qelbix.Ordovin.desktop</launchable>' "$metainfo"
  check "metainfo names the homepage" grep -q '<url type="homepage">https://.' "$metainfo"
  check "metainfo names the developer" grep -q '<developer id="[a-z.]*">' "$metainfo"
  check "metainfo shows a screenshot" \
    grep -q '<screenshot type="default">' "$metainfo"
  local svg=$root/share/icons/hicolor/scalable/apps/de.qelbix.Ordovin.svg
  check "icon installed" test -s "$svg"
  if command -v xmllint >/dev/null; then
    check "icon is well-formed SVG" xmllint --noout "$svg"
  fi
}

# The service starts the installed sync by its full path; systemd's own check
# finds the program and the manual page it names.
units_verify() { # prefix
  local runtime=$work/runtime-verify
  mkdir -p "$runtime" && chmod 700 "$runtime"
  (cd "$1/$unitdir" && MANPATH=$1/share/man XDG_RUNTIME_DIR=$runtime \
    systemd-analyze --user verify ordovin-sync@Fotos.timer ordovin-sync@Fotos.service \
    ordovin-sync-notify@Fotos.service)
}
service_runs_installed_sync() { # root as installed, prefix the program believes in
  grep -qxF "ExecStart=$2/bin/ordovin-sync %I \$ORDOVIN_SYNC_ARGS" \
    "$1/$unitdir/ordovin-sync@.service" &&
    grep -qxF "ExecStart=$2/$libdir/ordovin/ordovin-sync-notify %I" \
      "$1/$unitdir/ordovin-sync-notify@.service"
}

if install_into "$work/prefix"; then
  check_layout "$work/prefix"
  check "service names the installed sync" service_runs_installed_sync "$work/prefix" "$work/prefix"
  if command -v systemd-analyze >/dev/null; then
    check "systemd-analyze verify accepts the units" units_verify "$work/prefix"
  fi
  # A second install over the first (an update) must work too.
  check "installing again over an installation" install_into "$work/prefix"
  check_layout "$work/prefix"
else
  echo "FAIL: cmake --install"
  failed=$((failed + 1))
fi

# The installed program finds its English catalogue: started with "--lang en"
# in a home of its own, its first-start message comes in English (and only
# that one: no profile file yet is no load error). Its boxes go to stderr
# here, so nothing waits for a click.
english_start() {
  local home=$work/home-en out=$work/english.txt
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=offscreen ORDOVIN_MESSAGES=stderr \
    LANGUAGE=de LC_ALL=C.UTF-8 timeout 5 "$work/prefix/bin/ordovin" --lang en 2>"$out" >/dev/null
  grep -q "There is no profile yet." "$out" && ! grep -q "Error loading the profiles:" "$out"
}
check 'installed program speaks English with "--lang en"' english_start

# The installed sync finds the same catalogue through its link.
sync_english_help() {
  LANGUAGE=de LC_ALL=C.UTF-8 "$work/prefix/bin/ordovin-sync" --help --lang en |
    grep -q "Runs a stored profile without a window"
}
check 'installed sync speaks English with "--lang en"' sync_english_help

# Packagers stage into DESTDIR; the link stays relative so it works after unpacking.
if install_into /usr "$work/stage"; then
  check_layout "$work/stage/usr"
  check "link is relative" test "$(readlink "$work/stage/usr/bin/ordovin")" = "../$libdir/ordovin/ordovin"
  check "sync link is relative" \
    test "$(readlink "$work/stage/usr/bin/ordovin-sync")" = "../$libdir/ordovin/ordovin-sync"
  check "everything below the prefix" test "$(ls -A "$work/stage")" = usr
  check "staged service names the final path" service_runs_installed_sync "$work/stage/usr" /usr
else
  echo "FAIL: cmake --install with DESTDIR"
  failed=$((failed + 1))
fi

# The user's own installation: the user's systemd looks for units in
# ~/.local/share/systemd/user, not in ~/.local/lib/systemd/user.
own_install() {
  local home=$work/home-own
  mkdir -p "$home"
  HOME=$home XDG_DATA_HOME='' "$cmake" --install "$build" --prefix "$home/.local" \
    >"$work/install-own.log" 2>&1 || { cat "$work/install-own.log"; return 1; }
  test -s "$home/.local/share/systemd/user/ordovin-sync@.service" &&
    test -s "$home/.local/share/systemd/user/ordovin-sync-notify@.service" &&
    grep -qxF "ExecStart=$home/.local/bin/ordovin-sync %I \$ORDOVIN_SYNC_ARGS" \
      "$home/.local/share/systemd/user/ordovin-sync@.service"
}
check "the user's own installation puts the units where the user's systemd looks" own_install

# The notice of a failed run: the installed sync fails on a profile whose
# backup folder is missing (a medium not mounted), then the notice, started
# as systemd's OnFailure= starts it, says so on the desktop: through
# notify-send, or without it through org.freedesktop.Notifications.
notice_home=$work/home-notice
notice_env() {
  env HOME="$notice_home" XDG_CONFIG_HOME="$notice_home/.config" \
    XDG_STATE_HOME="$notice_home/.local/state" LANGUAGE=de LC_ALL=C.UTF-8 "$@"
}
failed_run() {
  mkdir -p "$notice_home/.config/Ordovin" "$notice_home/L" "$work/fake"
  cat >"$notice_home/.config/Ordovin/ovn_Profile.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<profiles><profil id="Meine Fotos"><pfadLinks>$notice_home/L</pfadLinks><pfadrechts>$notice_home/Medium/Fotos</pfadrechts><filter>'.*'</filter></profil></profiles>
EOF
  notice_env INVOCATION_ID=0123abcd "$work/prefix/bin/ordovin-sync" "Meine Fotos" --from left \
    2>/dev/null
  [ $? = 2 ]
}
fake_tool() { # name: a program that writes its arguments, one a line, to name.args
  cat >"$work/fake/$1" <<EOF
#!/bin/sh
for a; do printf '%s\n' "\$a"; done >"$work/fake/$1.args"
EOF
  chmod +x "$work/fake/$1"
}
notice_says_why() { # tool
  local args=$work/fake/$1.args
  grep -qF "Sicherung „Meine Fotos“ vom " "$args" && grep -qF ": fehlgeschlagen" "$args" &&
    grep -qF "Der rechte Pfad existiert nicht:" "$args" &&
    grep -qF "$notice_home/Medium/Fotos" "$args" &&
    grep -qF "journalctl --user _SYSTEMD_INVOCATION_ID=0123abcd" "$args"
}
notice_through_notify_send() {
  fake_tool notify-send
  notice_env PATH="$work/fake:$PATH" MONITOR_INVOCATION_ID=0123abcd \
    "$work/prefix/$libdir/ordovin/ordovin-sync-notify" "Meine Fotos" &&
    notice_says_why notify-send && grep -qxF -- "--app-name=Ordovin" "$work/fake/notify-send.args"
}
notice_through_dbus() {
  # Only what the script needs, and no notify-send.
  local tools=$work/tools tool
  mkdir -p "$tools"
  for tool in sh dirname readlink head tail sed awk; do
    ln -sf "$(command -v "$tool")" "$tools/$tool"
  done
  fake_tool gdbus
  ln -sf "$work/fake/gdbus" "$tools/gdbus"
  notice_env PATH="$tools" MONITOR_INVOCATION_ID=0123abcd \
    "$work/prefix/$libdir/ordovin/ordovin-sync-notify" "Meine Fotos" &&
    notice_says_why gdbus &&
    grep -qxF "org.freedesktop.Notifications.Notify" "$work/fake/gdbus.args"
}
# A run that never wrote its end is not taken for the last one that did.
notice_of_a_run_without_record() {
  fake_tool notify-send
  notice_env PATH="$work/fake:$PATH" MONITOR_INVOCATION_ID=ffff0000 \
    "$work/prefix/$libdir/ordovin/ordovin-sync-notify" "Meine Fotos" &&
    grep -qxF "Sicherung „Meine Fotos“: fehlgeschlagen" "$work/fake/notify-send.args" &&
    ! grep -qF "Der rechte Pfad" "$work/fake/notify-send.args"
}
if check "the installed sync fails when the backup folder is missing" failed_run; then
  check "the notice names the profile and why, through notify-send" notice_through_notify_send
  check "the notice names the profile and why, through D-Bus" notice_through_dbus
  check "the notice of a run that left no record says so" notice_of_a_run_without_record
fi

# With the Makefile generator, one target makes the catalogue: two would
# run lrelease on the same file at once.
catalogue_rules() {
  local rules
  local dir
  rules=$(while read -r dir; do
    grep -l 'languages/ordovin_en\.qm: ' "$dir/build.make" 2>/dev/null
  done <"$build/CMakeFiles/TargetDirectories.txt" | wc -l)
  [ "$rules" = 1 ] || { echo "targets that make ordovin_en.qm: $rules"; return 1; }
}
if [ -f "$build/Makefile" ]; then
  check "one target makes the catalogue" catalogue_rules
fi

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
