#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A blind child reads the grids of what is known: Orca in German, read from
# what speech-dispatcher hands its synthesizer. The child Tabs from "Spiel
# starten" into each grid and hears its summary (and, waiting, what its
# rows are and its keys do), moves with the arrow keys
# (pressed and let go as a hand does) and hears each cell with its state,
# an edge said again, a row (Home) and a column (End) whole; nothing of it
# read out as a punctuation word. Each step waits for what is heard, so a
# busy machine only makes it slower. Skipped (77) where Orca or its
# helpers are not installed.
# Usage: orca_grid_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/orca_common.sh"
german

child=$work/klasse/kinder/cem
mkdir -p "$child"
"$exe" --starting-files "$data" --seed "$child" >/dev/null
printf '%s\n' Cem > "$child/name.txt"
crlf mal "geteilt 7" null > "$child/aufgaben.txt"
# Known: right and quick on two days; on the way: on one.
answer() { # DAY A B ANSWER KIND
  printf '%sT09:14:03+00:00;%s;%s;%s;richtig;nein;400;1200;0;%s\n' "$@"
}
{
  echo "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art"
  for day in "$(date -u -d '3 days ago' +%F)" "$(date -u -d yesterday +%F)"; do
    answer "$day" 4 2 2 geteilt
    answer "$day" 0 1 0 mal
    answer "$day" 3 4 12 mal
  done
  answer "$(date -u -d yesterday +%F)" 6 2 3 geteilt
  answer "$(date -u -d yesterday +%F)" 1 2 2 mal
} > "$child/antworten.csv"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4
. "$ORCA_SESSION"

# The synthesizer's texts matching PATTERN, counted; and waiting for them
# as `heard` waits for Orca's log, but without its Shift presses: Orca
# echoes a key and stops what it was saying, and a grid's description
# follows its name.
count_spoken() { spoken | grep -c -- "$1" || true; }
hear_spoken() { # PATTERN [COUNT] [SECONDS]
  local n=${2:-1} limit=${3:-30} i
  for ((i = 0; i < limit * 10; i++)); do
    [ "$(count_spoken "$1")" -ge "$n" ] && return 0
    sleep 0.1
  done
  echo "The synthesizer received:"; spoken | sed 's/^/  /'
  fail "the synthesizer did not receive „$1“ ($n times)"
}
press() { xdotool keydown "$1"; sleep 0.05; xdotool keyup "$1"; }
# A key, and what it must bring: each heard once more than before.
key_hears() { # KEY PATTERN
  local before
  before=$(count_spoken "$2")
  press "$1"
  hear_spoken "$2" $((before + 1))
}

"$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/program.log" 2>&1 & pids+=($!)
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo – Cem$' | head -1)
[ -n "$win" ] || { cat "$work/program.log"; fail "no window of Cem"; }
xdotool windowactivate --sync "$win"
# A busy Orca may miss the focus of a window that opens as it speaks.
if ! hears "Spiel starten" 1 20; then
  press Tab; heard "Beenden"; press shift+Tab
fi
heard "Spiel starten"
# By Tab past the buttons into the grids, as they stand from the left. The
# patterns hold to a text's start: the start button's description holds the
# grids' summaries too.
key_hears Tab "^Beenden"
key_hears Tab "^Einstellungen"
from=$(($(spoken | wc -l) + 1))
key_hears Tab "^Geteiltaufgaben. 1 von 100 sicher, 1 auf dem Weg."
# With the grid's name its description: what its rows are and its keys do.
hear_spoken "Die Pfeiltasten gehen von Aufgabe zu Aufgabe, Pos1 sagt die ganze Zeile, Ende die ganze Spalte."
key_hears Down "^2 geteilt durch 2, noch nicht sicher"
key_hears Right "^4 geteilt durch 2, sicher"
key_hears Right "^6 geteilt durch 2, auf dem Weg"
key_hears Home "^2 geteilt durch 2 bis 20 geteilt durch 2. Sicher 4 geteilt durch 2. Auf dem Weg 6 geteilt durch 2."
key_hears Up "^3 geteilt durch 1, noch nicht sicher"
# At the top edge the cell stays, said again.
key_hears Up "^3 geteilt durch 1, noch nicht sicher"
key_hears Tab "^Aufgaben mit 0. 1 von 31 sicher, 0 auf dem Weg."
key_hears Right "^0 mal 1, sicher"
key_hears Down "^1 mal 0, noch nicht sicher"
key_hears End "^0 mal 1, 1 mal 0 und 0 geteilt durch 1. Sicher 0 mal 1."
key_hears Tab "^Malaufgaben. 1 von 100 sicher, 1 auf dem Weg."
key_hears Right "^1 mal 2, auf dem Weg"
key_hears Home "^1 mal 1 bis 1 mal 10. Auf dem Weg 1 mal 2."

# Of the grids nothing is read as a punctuation word. The key of the marks,
# "ein Punkt auf dem Weg", names the dot drawn in a cell.
words=$(spoken | tail -n +"$from" | sed 's/ein Punkt auf dem Weg//g' |
        grep -aiE 'Doppelpunkt|Bindestrich|Gedankenstrich|Semikolon|Klammer|Schrägstrich|Anführungszeichen|Stern|(^|[^[:alnum:]])Punkt([^[:alnum:]]|$)' || true)
[ -z "$words" ] || { spoken | tail -n +"$from" | sed 's/^/  /'; fail "the synthesizer read „$words“"; }
echo "The synthesizer received:"; spoken | sed 's/^/  /'
SESSION

orca_run "$work/session.sh"
echo "1 passed, 0 failed"
