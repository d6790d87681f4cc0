#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the installer of a Windows program folder with NSIS:
#   make-installer.sh FOLDER VERSION OUTFILE
# The list of the folder's files goes into the installer twice: to install
# them, and for the uninstaller to remove just these and the folders left
# empty.
set -euo pipefail
folder=$(realpath "$1")
version=$2
outfile=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
list=$(mktemp --suffix=.nsh)
trap 'rm -f "$list"' EXIT
win() { printf '%s' "$1" | tr / '\\'; }
{
  echo '!ifdef OVN_INSTALL'
  (cd "$folder" && find . -type d | sort) | while read -r d; do
    echo "  SetOutPath \"\$INSTDIR$(win "${d#.}")\""
    (cd "$folder/$d" && find . -maxdepth 1 -type f | sort) | while read -r f; do
      echo "  File \"$folder/${d#./}/${f#./}\""
    done
  done
  echo '  SetOutPath "$INSTDIR"'
  echo '!else'
  (cd "$folder" && find . -type f | sort) | while read -r f; do
    echo "  Delete \"\$INSTDIR\\$(win "${f#./}")\""
  done
  # The deepest first, so that each is empty when its turn comes.
  (cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
    echo "  RMDir \"\$INSTDIR\\$(win "${d#./}")\""
  done
  echo '!endif'
} >"$list"
# Four numbers, as the version resource wants them.
numbers=$version
while [ "$(tr -cd . <<<"$numbers" | wc -c)" -lt 3 ]; do numbers=$numbers.0; done
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$numbers" -DFOLDER="$folder" \
  -DOUTFILE="$outfile" -DFILES="$list" "$here/ordovin.nsi"
