#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# What a blind child hears of a division: Orca, set up as orca_test.sh has
# it, on the window of a child whose teacher chose the Geteiltaufgaben of
# the 7-row alone. Each problem is said in words ("42 geteilt durch 7"),
# never with the glyph ":" between its numbers nor a word before it; a
# right answer and a wrong one each bring the next. Every process started here is stopped by its own
# id. Skipped (77) where Orca or its helpers are not installed.
# Usage: orca_division_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/orca_common.sh"

# 90 s game, 30 s per problem (a busy machine's Orca speaks seconds late),
# row 7 only, and 42 : 7 (line 67 of geteilt.lrn) the only weak division:
# every problem is 42 : 7.
child=$work/klasse/kinder/cem
mkdir -p "$child"
printf '%s\n' Cem > "$child/name.txt"
crlf 90 30 1 2 false false false false false false true false false false > "$child/einstellungen.lrn"
for i in $(seq 0 99); do crlf 5; done > "$child/basis.lrn"
for i in $(seq 0 99); do [ "$i" = 67 ] && crlf 0 || crlf 5; done > "$child/geteilt.lrn"
crlf "geteilt 7" > "$child/aufgaben.txt"
: > "$child/resultate.txt"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4
. "$ORCA_SESSION"

"$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/program.log" 2>&1 & pids+=($!)
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo – Cem$' | head -1)
[ -n "$win" ] || { cat "$work/program.log"; fail "no window of Cem"; }
xdotool windowactivate --sync "$win"
# The title shows its dash; it is heard without it.
heard "Lernprogramm Kalumo, Cem frame"
# A busy Orca may miss the focus of a window that opens as it speaks; a
# blind child then finds the button with Tab and Shift+Tab. Orca says a
# button only when its focus moves there from another: each step waits.
if ! hears "Spiel starten push button" 1 10; then
  xdotool key Tab
  heard "Beenden push button"
  xdotool key shift+Tab
fi
heard "Spiel starten push button"
xdotool key Return
problem='^42 geteilt durch 7\.\?$'
heard "$problem" 1 60
xdotool type 6; xdotool key Return       # right
heard "RICHTIG"
heard "$problem" 2
xdotool type 5; xdotool key Return       # wrong
heard "^FALSCH, 6\. Merke dir die Aufgabe\.$"
heard "$problem" 3

# The sign is the window's ":"; what Orca says of it is always its words.
glyph=$(said | grep -E '[0-9] *: *[0-9]|^ *: *$|Doppelpunkt|colon' || true)
if [ -n "$glyph" ]; then
  sed 's/^/  /' <<<"$glyph"
  fail "Orca said the glyph of a division"
fi
echo "Orca said:"; said | sed 's/^/  /'
SESSION

orca_run "$work/session.sh"
echo "1 passed, 0 failed"
