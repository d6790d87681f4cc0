#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting and the include layers,
# builds everything with warnings as errors and runs every test; then builds
# once more with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# tests again.
# --no-sanitizers skips the second pass (for a quick local run).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitizers=1
[ "${1:-}" = --no-sanitizers ] && sanitizers=0
bash scripts/deps.sh --tests
bash scripts/check-format.sh
python3 scripts/check-includes.py

run_tests() { # build folder, extra CMake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DBUILD_TESTING=ON -DORDOVIN_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
}

run_tests build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$sanitizers" = 1 ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_tests build-asan -DCMAKE_BUILD_TYPE=Debug -DORDOVIN_SANITIZE=ON
fi
