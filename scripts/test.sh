#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting, the include layers and
# that no raw file-system call stands outside fs/,
# builds everything with warnings as errors and runs every test; then builds
# once more with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# tests again; last, the tests of the code that reads and copies on threads
# under ThreadSanitizer. Last, where the Windows toolkit lies beside the
# repository (../shared/windows), the Windows build: cross-built, its tests
# under Wine, its installer tried (scripts/build-windows.sh).
# --no-sanitizers skips the sanitizer passes (for a quick local run).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitizers=1
[ "${1:-}" = --no-sanitizers ] && sanitizers=0
bash scripts/deps.sh --tests
bash scripts/check-format.sh
python3 scripts/check-includes.py
python3 scripts/check-syscalls.py

threaded=(tst_dirscan tst_requestpool tst_readahead tst_planwalk tst_session tst_sessionhalves
  tst_slowshare tst_parallelcopy tst_flushrounds tst_copyitems tst_copysafety tst_sync tst_busy
  tst_runjournal tst_filesystem)

# Tests run steps as another user (nobody), who may not enter the clone
# when it lies in a private home: the build folders are private here, and
# so are the sanitizers' suppressions, which every process reads.
private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
cp scripts/lsan.supp scripts/tsan.supp "$private/"

run_tests() { # build folder, extra CMake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DBUILD_TESTING=ON -DORDOVIN_WERROR=ON "$@" >/dev/null
  chmod 700 "$dir"
  cmake --build "$dir" --parallel "$(nproc)" ${targets:+--target ${targets}}
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ${runner:-} ctest --output-on-failure --parallel "$(nproc)" \
    ${tests:+--tests-regex "^(${tests})\$"})
}

run_tests build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$sanitizers" = 1 ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
  export LSAN_OPTIONS=suppressions=$private/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_tests build-asan -DCMAKE_BUILD_TYPE=Debug -DORDOVIN_SANITIZE=ON
  # A test that mounts a share forks after its threads ran: allowed here.
  export TSAN_OPTIONS=halt_on_error=1:die_after_fork=0:suppressions=$private/tsan.supp
  # ThreadSanitizer cannot map its shadow memory under some kernels' address
  # randomisation; without it, it can.
  runner=
  setarch "$(uname -m)" -R true 2>/dev/null && runner="setarch $(uname -m) -R"
  targets="${threaded[*]} ordovin-sync" tests=$(IFS="|"; echo "${threaded[*]}") \
    run_tests build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORDOVIN_SANITIZE_THREAD=ON
fi

windows_kit=${ORDOVIN_WINDOWS_KIT:-../shared/windows}
if [ -d "$windows_kit" ]; then
  echo "== Windows pass: $windows_kit found, building for Windows and testing under Wine"
  windows_started=$SECONDS
  bash scripts/build-windows.sh
  echo "== Windows pass: done in $((SECONDS - windows_started)) s"
else
  echo "== Windows pass SKIPPED: no Windows toolkit at $windows_kit (see scripts/build-windows.sh)"
fi
