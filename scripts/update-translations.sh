#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Collects the program's texts into the English catalogue; translations already
# made are kept. Run after adding or changing a text, then translate the new
# entries (marked type="unfinished") in translations/ordovin_en.ts.
set -euo pipefail
cd "$(dirname "$0")/.."
/usr/lib/qt6/bin/lupdate -locations none -no-obsolete -source-language de -target-language en \
  base catalogue fs journal profiles session fileops sync ui -ts translations/ordovin_en.ts
