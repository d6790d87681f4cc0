#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Ordovin for 64-bit Windows on Debian and tries it under Wine:
#   1. installs what is missing (scripts/deps.sh --windows);
#   2. unpacks the toolkit (Qt 6.4.2 and PCRE2 for MinGW-w64) from
#      ../shared/windows into /opt/wintk-qt6, unless that very one is there;
#   3. cross-builds the window, ordovin-sync and the tests with warnings as
#      errors into build-windows/;
#   4. runs every test under Wine (ctest; the window's tests offscreen);
#   5. makes the program folder build-windows/Ordovin/ (it runs on Windows as
#      it stands), its zip and an installer (NSIS), and tries the installer
#      under Wine: installed silently, both programs started, uninstalled.
# --no-tests leaves out step 4; --screenshot FILE also shows the installed
# window on a virtual X server (Wine's own windows, not offscreen) and saves
# a picture of it. ORDOVIN_WINDOWS_KIT names another toolkit folder.
set -euo pipefail
cd "$(dirname "$0")/.."
kit=${ORDOVIN_WINDOWS_KIT:-../shared/windows}
prefix=/opt/wintk-qt6
build=build-windows
tests=1
screenshot=
while [ $# -gt 0 ]; do
  case $1 in
  --no-tests) tests=0 ;;
  --screenshot)
    screenshot=$(realpath -m "$2")
    shift
    ;;
  *)
    echo "usage: $0 [--no-tests] [--screenshot FILE]" >&2
    exit 2
    ;;
  esac
  shift
done
started=$SECONDS
step() { echo "== build-windows: $* ($((SECONDS - started)) s)"; }

tarball=$(ls "$kit"/wintk-qt6-*-win64-mingw-posix.tar.xz 2>/dev/null | head -n 1 || true)
if [ -z "$tarball" ]; then
  echo "build-windows: no toolkit in $kit (wintk-qt6-*-win64-mingw-posix.tar.xz)" >&2
  exit 1
fi

bash scripts/deps.sh --windows ${screenshot:+--screenshot}

step "toolkit"
stamp="$prefix/.unpacked-from"
wanted="$(basename "$tarball") $(sha256sum "$tarball" | cut -d' ' -f1)"
if [ "$(cat "$stamp" 2>/dev/null || true)" != "$wanted" ]; then
  echo "Unpacking $(basename "$tarball") into $prefix"
  rm -rf "$prefix"
  tar -C "$(dirname "$prefix")" -xJf "$tarball"
  echo "$wanted" >"$stamp"
fi

# Wine keeps its Windows in a folder of this build's own (made on first use).
export WINEPREFIX=$PWD/$build/wine WINEDEBUG=-all
jobs=$(nproc)

step "build"
cmake -G Ninja -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64-posix.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DORDOVIN_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs"

if [ "$tests" = 1 ]; then
  step "tests under Wine"
  # Wine's recycle bin is the desktop trash of the home Wine starts with: one
  # of the build's own. The tests run on a German Windows.
  home=$PWD/$build/home
  rm -rf "$home"
  mkdir -p "$home"
  # The Wine prefix is made once, before many tests start at the same time.
  HOME=$home "$prefix/bin/wintk-wine" cmd /c ver >/dev/null
  (cd "$build" && HOME=$home WINE_UNIX_HOME=$home LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure --parallel "$jobs")
fi

step "program folder, zip and installer"
version=$(sed -n 's/^project(Ordovin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
folder=$build/Ordovin
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" >/dev/null
zip=$build/Ordovin-$version-win64.zip
rm -f "$zip"
(cd "$build" && zip -qr "$(basename "$zip")" Ordovin)
setup=$build/Ordovin-$version-win64-setup.exe
bash packaging/windows/make-installer.sh "$folder" "$version" "$setup"
ls -l "$zip" "$setup"

step "installer under Wine"
bash packaging/windows/try-installer.sh "$setup" "$build/wine-install" ${screenshot:+"$screenshot"}
step "done"
