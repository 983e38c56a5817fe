#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Pictures to look at, not a test: a child's window under Xvfb in a calm
# game of Malaufgaben, Geteiltaufgaben and Aufgaben mit 0 (shots_client.py
# plays it with real keys), and the child's report as headless Chromium
# shows it, saved as PNG files into $KALUMO_SHOTS.
# Usage: KALUMO_SHOTS=folder shots_kinds.sh path/to/kalumo path/to/data
set -euo pipefail
[ -n "${KALUMO_SHOTS:-}" ] || { echo "Usage: KALUMO_SHOTS=folder $0 kalumo data" >&2; exit 2; }
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
mkdir -p "$KALUMO_SHOTS"
KALUMO_SHOTS=$(realpath "$KALUMO_SHOTS")
export KALUMO_SHOTS
XVFB_TOOLS=dbus-run-session
. "$here/xvfb_common.sh"
launcher=/usr/libexec/at-spi-bus-launcher

# Row 7 in a long calm game; one weak fact of each kind (6 · 7, 42 : 7 and
# 6 · 0), and days of answers behind: some facts known, some on the way.
child=$work/klasse/kinder/mia
mkdir -p "$child" "$work/home"
printf '%s\n' Mia > "$child/name.txt"
crlf 300 60 1 2 false false false false false false true false false false > "$child/einstellungen.lrn"
for i in $(seq 0 99); do [ "$i" = 67 ] && crlf 0 || crlf $(( (i * 7) % 6 + 2 )); done > "$child/basis.lrn"
for i in $(seq 0 99); do [ "$i" = 67 ] && crlf 0 || crlf $(( (i * 3) % 4 + 2 )); done > "$child/geteilt.lrn"
for i in $(seq 0 30); do [ "$i" = 16 ] && crlf 0 || crlf 3; done > "$child/null.lrn"
crlf mal "geteilt 7" null > "$child/aufgaben.txt"
echo ja > "$child/ruhig-ueben.txt"
today=$(date +%s)
day() { date -u -d "@$((today - $1 * 86400))" +%Y-%m-%d; }
{
  echo "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art"
  for ago in 9 6 3; do
    for a in 1 2 3 4 5 7 9 10; do
      echo "$(day $ago)T09:14:03+00:00;$a;7;$(( a * 7 ));richtig;nein;400;$(( 900 + a * 200 ));0;mal"
      echo "$(day $ago)T09:15:03+00:00;7;$a;$(( a * 7 ));richtig;nein;400;$(( 1000 + a * 150 ));0;mal"
    done
    for a in 1 2 3 5 10; do
      echo "$(day $ago)T09:20:03+00:00;$(( a * 7 ));7;$a;richtig;nein;400;$(( 1200 + a * 250 ));0;geteilt"
    done
    echo "$(day $ago)T09:30:03+00:00;0;6;0;richtig;nein;400;900;0;mal"
    echo "$(day $ago)T09:30:13+00:00;0;4;0;richtig;nein;400;1100;0;geteilt"
  done
  echo "$(day 1)T09:40:03+00:00;8;7;56;richtig;nein;400;1900;0;mal"
  echo "$(day 1)T09:40:13+00:00;56;7;8;richtig;nein;400;2100;0;geteilt"
} > "$child/antworten.csv"
crlf "$(date -u -d "@$((today - 86400))" +%d.%m.%Y) 09:45:00 Uhr: Zeit: 300  //  Richtig: 40  //   Falsch: 3 // zu langsam: 1" \
  > "$child/resultate.txt"
cp -r "$child" "$work/report-child"

xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" dbus-run-session -- \
  bash "$here/atspi_session.sh" "$work" "$exe" "$data" "$here/shots_client.py" "$launcher"

# The report of the same days, as a browser shows it.
(cd "$work" && "$exe" --report report-child --output bericht.html >/dev/null)
chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" --hide-scrollbars \
  --window-size=1100,3400 --screenshot="$KALUMO_SHOTS/e-report-both-kinds.png" \
  "file://$work/bericht.html" 2>"$work/chromium.log"
cp "$work/bericht.html" "$KALUMO_SHOTS/e-report-both-kinds.html"
echo "saved into $KALUMO_SHOTS"
