#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of ordovin-sync, in an interactive bash as a user has
# it: options from its --help, profile names from --list-profiles (names with
# spaces escaped), left and right after --from, folders after --left.
# Usage: tst_completion.sh <completion file> <ordovin-sync>
set -uo pipefail
completion=$(realpath "${1:?completion file}")
sync=$(realpath "${2:?ordovin-sync}")

work=$(mktemp -d "${TMPDIR:-/tmp}/ordovin-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/.config/Ordovin" "$work/bin" "$work/Ordner/Unten" "$work/Ordner/Datei"
rmdir "$work/Ordner/Datei" && : >"$work/Ordner/Datei"
ln -s "$sync" "$work/bin/ordovin-sync"
cat >"$home/.config/Ordovin/ovn_Profile.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<profiles>
  <profil id="Fotos"><pfadLinks>/l</pfadLinks><pfadrechts>/r</pfadrechts><filter>'.*'</filter></profil>
  <profil id="Meine Fotos"><pfadLinks>/l</pfadLinks><pfadrechts>/r</pfadrechts><filter>'.*'</filter></profil>
  <profil id="Musik"><pfadLinks>/l</pfadLinks><pfadrechts>/r</pfadrechts><filter>'.*'</filter></profil>
</profiles>
EOF

failed=0
passed=0
# Completes the words given (the last one being typed) in an interactive bash
# that has read the completion file; prints the candidates, one a line, sorted.
complete_words() {
  local script
  # shellcheck disable=SC2016
  script='source "$COMPLETION"
    spec=$(complete -p ordovin-sync) || exit 3
    func=${spec#*-F }
    func=${func%% *}
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    "$func" ordovin-sync "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort'
  local sanitizers=()
  local name
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
    [ -n "${!name:-}" ] && sanitizers+=("$name=${!name}")
  done
  (cd "$work" && env -i PATH="$work/bin:/usr/bin:/bin" HOME="$home" TERM=dumb LANGUAGE=de \
    "${sanitizers[@]}" COMPLETION="$completion" bash --norc --noprofile -i -c "$script" bash "$@" \
    2>/dev/null)
}
expect() { # expected candidates (one a line), words...
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  if [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: completing '$*': got"
    printf '  %s\n' "$got"
    echo "  expected"
    printf '  %s\n' "$want"
    failed=$((failed + 1))
  fi
}

expect $'left\nright' ordovin-sync Fotos --from ''
expect 'right' ordovin-sync Fotos --from r
expect '--from' ordovin-sync Fotos --fr
expect $'--lang\n--last-run\n--left\n--list-profiles\n--log-file' ordovin-sync --l
expect '--dry-run' ordovin-sync Fotos --from left --dry
expect $'Fotos\nMeine\\ Fotos\nMusik' ordovin-sync ''
expect 'Meine\ Fotos' ordovin-sync Mei
expect 'Meine\ Fotos' ordovin-sync 'Meine\ F'
expect $'Fotos\nMeine\\ Fotos\nMusik' ordovin-sync --dry-run ''
expect 'Musik' ordovin-sync --last-run Mu
expect 'Ordner/Unten' ordovin-sync --left Ordner/
expect $'Ordner/Datei\nOrdner/Unten' ordovin-sync --log-file Ordner/
# Without a profile file there is nothing to offer, and no message.
rm "$home/.config/Ordovin/ovn_Profile.xml"
expect '' ordovin-sync ''

echo "completion: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
