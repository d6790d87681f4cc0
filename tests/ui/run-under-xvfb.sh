#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a GUI test on a real X server (Xvfb) instead of the offscreen platform,
# so that what it checks and the screenshots it takes are what a desktop draws.
# Usage: run-under-xvfb.sh <test program> [arguments...]
set -uo pipefail
for tool in xvfb-run xauth; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing; install the Debian packages xvfb and xauth" \
      "(bash scripts/deps.sh --tests) to run this test on a real X server."
    exit 77
  fi
done
exec xvfb-run -a -s "-screen 0 2048x1200x24" env QT_QPA_PLATFORM=xcb OVN_EXPECT_X11=1 "$@"
