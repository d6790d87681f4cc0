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
# The counts of the pass under Wine: the test programs as ctest ran them,
# and the test functions (each data row one) as QtTest counted them.
wine_counts() {
  local summary=$1 log=$2
  local programs skipped
  programs=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$summary")
  skipped=$(grep -c '(Skipped)$' "$summary" || true)
  read -r run failed <<<"${programs:-0 0}"
  echo "== Wine: $run test programs run, $((run - failed - skipped)) passed, $failed failed," \
    "$skipped skipped"
  awk '/^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/ {
         p += $2; f += $4; s += $6 }
       END { printf "== Wine: %d test functions run, %d passed, %d failed, %d skipped\n",
                    p + f + s, p, f, s }' "$log"
}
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
  status=0
  (cd "$build" && HOME=$home WINE_UNIX_HOME=$home LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure --parallel "$jobs") | tee "$build/wine-tests.txt" || status=$?
  wine_counts "$build/wine-tests.txt" "$build/Testing/Temporary/LastTest.log"
  [ "$status" = 0 ] || exit "$status"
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
