#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# The report of a child who practised all three kinds as a browser shows and
# prints it: headless Chromium parses the maps of the multiplication and the
# division facts (100 cells each, score and tempo), the facts with 0 as a
# list, the three plain sentences first, and prints the page on A4 within
# the pages given; in a class, the maps of where it still practises, one per
# kind, on the overview's page. Skipped where Chromium is not installed.
# Usage: kinds_chromium_test.sh path/to/kalumo [screenshot.png]
set -euo pipefail
exe=$(realpath "$1")
shot_to=${2:-}
chromium=$(command -v chromium || true)
[ -n "$chromium" ] || { echo "SKIPPED: chromium is not installed"; exit 77; }
command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null \
  || { echo "SKIPPED: pdfinfo or pdftotext is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
crlf() { printf '%s\r\n' "$@"; }

child="$work/lena"
mkdir -p "$child"
# Rows 2, 5 and 7.
crlf 120 5 2 2 false true false false true false true false false false > "$child/einstellungen.lrn"
crlf mal geteilt null > "$child/aufgaben.txt"
for i in $(seq 0 99); do crlf $(( (i * 7) % 9 )); done > "$child/basis.lrn"
for i in $(seq 0 99); do crlf $(( (i * 3) % 5 )); done > "$child/geteilt.lrn"
for i in $(seq 0 30); do crlf $(( i % 3 )); done > "$child/null.lrn"
crlf "14.12.2026 10:15:07 Uhr: Zeit: 120  //  Richtig: 12  //   Falsch: 2 // zu langsam: 1" \
  > "$child/resultate.txt"
{
  echo "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art"
  for day in 12 14; do
    for b in 2 5 7; do
      for a in $(seq 1 10); do
        echo "2026-12-${day}T09:14:03+01:00;$a;$b;$(( a * b ));richtig;nein;400;$(( 900 + a * 300 ));0;mal"
        echo "2026-12-${day}T09:20:03+01:00;$(( a * b ));$b;$a;richtig;nein;400;$(( 1200 + a * 400 ));0;geteilt"
      done
    done
    echo "2026-12-${day}T09:30:03+01:00;0;6;0;richtig;nein;400;900;0;mal"
    echo "2026-12-${day}T09:30:13+01:00;0;4;0;richtig;nein;400;1100;0;geteilt"
  done
} > "$child/antworten.csv"

cd "$work"
"$exe" --report lena --output bericht.html > out.txt || fail "report exit status $?"

browse() {
  "$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" "$@" "file://$work/bericht.html" 2>>"$work/chromium.log"
}
browse --dump-dom > dom.html
cells=$(grep -o '<td class="cell ' dom.html | wc -l)
[ "$cells" = 400 ] || fail "$cells heat-map cells, expected the score and tempo maps of two kinds"
grep -q 'Zeilen Teiler, Spalten Ergebnis' dom.html || fail "no division map"
grep -q 'title="28 : 7, 2,8 s, sicher gewusst"' dom.html || fail "28 : 7 not known in the tempo map"
# Each fact held on one line by its no-break spaces, as the browser read them.
grep -q '<li>Sicher gewusst: 0&nbsp;·&nbsp;6&nbsp;=&nbsp;0 und 0&nbsp;:&nbsp;4&nbsp;=&nbsp;0.</li>' dom.html ||
    fail "the facts with 0 not listed, each on one line"
plain=$(grep -n 'Als Nächstes: ' dom.html | head -1 | cut -d: -f1)
map=$(grep -n '<table class="heat"' dom.html | head -1 | cut -d: -f1)
[ -n "$plain" ] && [ "$plain" -lt "$map" ] || fail "the plain sentences do not come first"

browse --print-to-pdf="$work/bericht.pdf" --no-pdf-header-footer >/dev/null
pages=$(pdfinfo bericht.pdf | sed -n 's/^Pages: *//p')
size=$(pdfinfo bericht.pdf | sed -n 's/^Page size: *//p')
[ "$pages" -le 2 ] || fail "printed on $pages pages, expected at most 2"
[[ "$size" == *"(A4)"* ]] || fail "page size $size"

browse --screenshot="$work/shot.png" --window-size=1000,2800 >/dev/null
shot=$(stat -c %s shot.png)
[ "$shot" -gt 30000 ] || fail "the screenshot is nearly blank ($shot bytes)"
[ -z "$shot_to" ] || cp shot.png "$shot_to"
[ -z "$shot_to" ] || cp bericht.pdf "${shot_to%.png}.pdf"

# Lena in a class with Tom, who practises the Malaufgaben alone: the class's
# maps of where it still practises, one per kind, stay on the first page.
other="$work/tom"
mkdir -p "$other"
crlf 120 5 2 2 false false false false true false false false false false > "$other/einstellungen.lrn"
for i in $(seq 0 99); do crlf $(( (i * 5) % 7 )); done > "$other/basis.lrn"
crlf "14.12.2026 10:15:07 Uhr: Zeit: 120  //  Richtig: 10  //   Falsch: 2 // zu langsam: 1" \
  > "$other/resultate.txt"
"$exe" --report lena tom --output bericht.html > out.txt || fail "class report exit status $?"
browse --dump-dom > dom.html
cells=$(grep -o '<td class="cell ' dom.html | wc -l)
[ "$cells" = 731 ] || fail "$cells cells, expected the class's 100, 100 and 31, Lena's 400, Tom's scores"
grep -q 'title="0 : 1: bei 1 von 1 Kindern im nächsten Spiel"' dom.html || fail "no map of the facts with 0"
browse --print-to-pdf="$work/klasse.pdf" --no-pdf-header-footer >/dev/null
first=$(pdftotext -f 1 -l 1 -layout klasse.pdf - 2>/dev/null || true)
[[ "$first" == *"Wo die Kinder noch üben"* && "$first" == *"Am langsamsten"* ]] \
  || fail "the class's maps and its slowest facts are not on the first page"
[ -z "$shot_to" ] || cp klasse.pdf "${shot_to%.png}-klasse.pdf"
echo "1 passed, 0 failed"
