#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Ordovin (the window, ordovin-sync and their
# catalogues: everything "cmake --install build" installs) and starts it.
# --build-only stops after the build; ORDOVIN_BUILD_DIR names another build
# folder than build/ (the install test builds as a newcomer would).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORDOVIN_BUILD_DIR:-build}
start=1
if [ "${1:-}" = --build-only ]; then
  start=0
  shift
fi
bash scripts/deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
[ "$start" = 1 ] || exit 0
exec "$build/bin/ordovin" "$@"
