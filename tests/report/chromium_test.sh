#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# The report of a class of three as a browser shows and prints it: headless
# Chromium parses it with 100 cells per heat map, prints it on four A4 pages
# (the overview, then a page per child) and draws a screenshot that is not
# blank. Skipped where Chromium is not installed.
# Usage: chromium_test.sh path/to/kalumo
set -euo pipefail
exe=$(realpath "$1")
chromium=$(command -v chromium || true)
[ -n "$chromium" ] || { echo "SKIPPED: chromium is not installed"; exit 77; }
command -v pdfinfo >/dev/null || { echo "SKIPPED: pdfinfo is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
crlf() { printf '%s\r\n' "$@"; }

# Three children with long histories, one with a name that needs escaping.
for child in anna ben "cem <b>&"; do
  mkdir -p "$work/klasse/$child"
  crlf 120 5 2 2 false true true false false false true false false false \
    > "$work/klasse/$child/einstellungen.lrn"
  for i in $(seq 0 99); do crlf $(( (i * 7 + ${#child}) % 9 )); done > "$work/klasse/$child/basis.lrn"
  for g in $(seq 1 400); do
    crlf "$(printf '%02d.%02d.2026' $(( g % 28 + 1 )) $(( g / 40 + 1 ))) 10:15:07 Uhr: Zeit: 120  //  Richtig: $(( g % 17 ))  //   Falsch: $(( g % 5 )) // zu langsam: $(( g % 3 ))"
  done > "$work/klasse/$child/resultate.txt"
done

cd "$work"
"$exe" --report klasse/* --output bericht.html > out.txt || fail "report exit status $?"
grep -q "Lernbericht geschrieben: bericht.html" out.txt || fail "$(cat out.txt)"

browse() {
  "$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" "$@" "file://$work/bericht.html" 2>>"$work/chromium.log"
}
browse --dump-dom > dom.html
cells=$(grep -o '<td class="cell ' dom.html | wc -l)
[ "$cells" = 400 ] || fail "$cells heat-map cells in the parsed page, expected 3 x 100 and the class's 100"
grep -q '&lt;b&gt;&amp;' dom.html || fail "the name is not shown as text"
! grep -q '<b>&' dom.html || fail "the name became markup"

browse --print-to-pdf="$work/bericht.pdf" --no-pdf-header-footer >/dev/null
pages=$(pdfinfo bericht.pdf | sed -n 's/^Pages: *//p')
size=$(pdfinfo bericht.pdf | sed -n 's/^Page size: *//p')
[ "$pages" = 4 ] || fail "printed on $pages pages, expected 4"
[[ "$size" == *"(A4)"* ]] || fail "page size $size"

browse --screenshot="$work/shot.png" --window-size=1000,1400 >/dev/null
shot=$(stat -c %s shot.png)
[ "$shot" -gt 30000 ] || fail "the screenshot is nearly blank ($shot bytes)"
echo "1 passed, 0 failed"
