#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A class without children, as a child and a teacher hear it with Orca in
# German: no "Wer übt heute?" over an empty list, but how children are
# added, said once where the keyboard stands. Read from what
# speech-dispatcher hands its synthesizer. Skipped (77) where Orca or its
# helpers are not installed.
# Usage: orca_empty_class_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/orca_common.sh"
german
mkdir -p "$work/klasse/kinder"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4
. "$ORCA_SESSION"
"$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/chooser.log" 2>&1 & pids+=($!)
chooser=$(timeout 30 xdotool search --sync --onlyvisible --name '^Noch keine Kinder$' | head -1)
xdotool windowactivate --sync "$chooser"
heard "Noch keine Kinder\. Die Lehrkraft fügt sie hier hinzu, mit dem Lehrerpasswort" 1 30
heard "Kinder und Passwort verwalten"
# Whatever Orca says of the window, the question is not among it, and the
# way to add children is said once, in words.
times "Wer übt heute" | grep -qx 0 || fail "Orca asked „Wer übt heute“ over an empty class"
spoken | grep -aiE 'Doppelpunkt|Bindestrich|Schrägstrich|Klammer|Semikolon' &&
  fail "the synthesizer read out punctuation"
[ "$(times "Die Lehrkraft fügt sie hier hinzu")" = 1 ] ||
  fail "the way to add children was said $(times "Die Lehrkraft fügt sie hier hinzu") times"
SESSION
orca_run "$work/session.sh"
echo "PASSED: an empty class is heard with the way to add children"
