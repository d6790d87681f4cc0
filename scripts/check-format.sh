#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of the project is not formatted as .clang-format
# says, or a source, build or script file lacks its licence line.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
missing=0
while IFS= read -r -d '' f; do
  if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
    echo "$f: no SPDX-License-Identifier line at the top" >&2
    missing=1
  fi
done < <(git ls-files -z '*.cpp' '*.h' '*.py' '*.sh' '*.cmake' '*CMakeLists.txt' \
  '*.supp' .ci/run 'scripts/hooks/*')
exit "$missing"
