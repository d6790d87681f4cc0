#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Windows installer under Wine, in a Wine prefix made afresh:
#   try-installer.sh SETUP.exe WINEPREFIX [SCREENSHOT.png]
# installs silently (/S), checks the files, the Start-menu entry and the
# uninstall entry, starts ordovin-sync --version and the window (offscreen:
# a second start hands over to it; on a virtual X server with Wine's own
# windows: closed with Alt+F4, which writes its window state), and
# uninstalls. The programs find their DLLs in their own folder alone.
# With SCREENSHOT the window on the X server is saved as a picture.
set -euo pipefail
setup=$(realpath "$1")
export WINEPREFIX
WINEPREFIX=$(realpath -m "$2")
screenshot=${3:-}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$name"; done
if [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; else wine=wine64; fi
if [ -x /usr/lib/wine/wineserver ]; then wineserver=/usr/lib/wine/wineserver; else wineserver=wineserver; fi
fail() {
  echo "try-installer: $*" >&2
  exit 1
}
version=$(basename "$setup" | sed -n 's/^Ordovin-\([0-9.]*\)-win64-setup\.exe$/\1/p')
[ -n "$version" ] || fail "cannot tell the version from $(basename "$setup")"

rm -rf "$WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
c=$WINEPREFIX/drive_c
dir="$c/Program Files/Ordovin"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ordovin.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ordovin'

echo "-- install silently"
"$wine" "$setup" /S
"$wineserver" -w
for f in ordovin.exe ordovin-sync.exe Uninstall.exe qt.conf Qt6Core.dll platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll languages/ordovin_en.qm translations/qtbase_de.qm; do
  [ -f "$dir/$f" ] || fail "not installed: $f"
done
[ -f "$menu" ] || fail "no Start-menu entry"
"$wine" reg query "$key" /v DisplayVersion | grep -q "$version" || fail "no uninstall entry"

echo "-- ordovin-sync --version"
out=$("$wine" "$dir/ordovin-sync.exe" --version | tr -d '\r')
echo "$out"
grep -q "$version" <<<"$out" || fail "ordovin-sync --version said: $out"

echo "-- ordovin --version"
out=$("$wine" "$dir/ordovin.exe" --version | tr -d '\r')
grep -q "ordovin $version" <<<"$out" || fail "ordovin --version said: $out"

# A profile with a few files on either side, for the window to show.
user=$(ls "$c/users" | grep -v -x Public | head -n 1)
settings="$c/users/$user/AppData/Roaming/qelbix/Ordovin"
lock="$c/users/$user/Temp/OVNServer.lock"
mkdir -p "$settings"
put() { # path below C:, size, time
  mkdir -p "$(dirname "$c/$1")"
  head -c "$2" /dev/zero >"$c/$1"
  touch -d "$3" "$c/$1"
}
put Daten/Fotos/2026/Ostsee.jpg 300000 "2026-07-12 10:00"
put Sicherung/Fotos/2026/Ostsee.jpg 300000 "2026-07-12 10:00"
put Daten/Fotos/2026/Hafen.jpg 250000 "2026-08-02 18:30"
put Sicherung/Fotos/2026/Hafen.jpg 240000 "2026-07-30 09:12"
put Daten/Fotos/2026/Möwe.jpg 120000 "2026-08-03 07:45"
put Sicherung/Fotos/2026/Strand.jpg 180000 "2026-06-01 12:00"
put Daten/Fotos/Liste.txt 2000 "2026-09-01 20:00"
put Sicherung/Fotos/Liste.txt 1900 "2026-09-05 20:00"
cat >"$settings/ovn_Profile.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<profiles>
  <profil id="Fotos"><pfadLinks>C:\Daten\Fotos</pfadLinks><pfadrechts>C:\Sicherung\Fotos</pfadrechts><filter>'.*'</filter></profil>
</profiles>
XML

echo "-- the window on an X server"
# Wine's desktop takes the display it finds at its start: a fresh one.
"$wineserver" -w
cat >"$WINEPREFIX/window.sh" <<SCRIPT
set -euo pipefail
LANG=de_DE.UTF-8 "$wine" "$dir/ordovin.exe" >/dev/null 2>&1 &
window=\$!
id=\$(timeout 120 xdotool search --sync --onlyvisible --name '^Ordovin\$' | head -n 1)
# Time to read both sides and draw: for the picture, not a check.
sleep 3
xdotool windowfocus "\$id"
sleep 1
[ -z "$screenshot" ] || import -window root "$screenshot"
# Closed as a user closes it; it then writes its state.
xdotool key alt+F4
wait \$window
SCRIPT
timeout 300 xvfb-run -a -s "-screen 0 1100x760x24" bash "$WINEPREFIX/window.sh" ||
  fail "the window on X failed"
"$wineserver" -w
[ -f "$settings/Ordovin.xml" ] || fail "the closed window wrote no window state"
[ -z "$screenshot" ] || echo "Screenshot: $screenshot"

echo "-- the window, offscreen"
"$wine" "$dir/ordovin.exe" -platform offscreen >/dev/null 2>&1 &
first=$!
for _ in $(seq 600); do
  [ -f "$lock" ] && break
  kill -0 "$first" 2>/dev/null || fail "the window ended at its start"
  sleep 0.1
done
[ -f "$lock" ] || fail "the window did not start within a minute"
# A second start hands over to it and ends.
timeout 60 "$wine" "$dir/ordovin.exe" -platform offscreen || fail "a second start failed"
kill -0 "$first" 2>/dev/null || fail "the first window ended with the second start"
"$wine" taskkill /F /IM ordovin.exe >/dev/null
wait "$first" || true
"$wineserver" -w

echo "-- uninstall silently"
"$wine" "$dir/Uninstall.exe" /S
"$wineserver" -w
[ ! -e "$dir" ] || fail "left behind: $(find "$dir" | head)"
[ ! -e "$menu" ] || fail "the Start-menu entry is left"
if "$wine" reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is left"; fi
echo "try-installer: installed, started, uninstalled"
