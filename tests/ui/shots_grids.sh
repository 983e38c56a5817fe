#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Pictures to look at, not a test: the start screen of a child's window
# under Xvfb, for a child with all three kinds before the first game and
# for one with the Malaufgaben alone after days of answers, saved as
# $KALUMO_SHOTS/PREFIX-three-kinds.png and PREFIX-malaufgaben.png.
# Usage: KALUMO_SHOTS=folder shots_grids.sh path/to/kalumo path/to/data [PREFIX]
set -euo pipefail
[ -n "${KALUMO_SHOTS:-}" ] || { echo "Usage: KALUMO_SHOTS=folder $0 kalumo data [prefix]" >&2; exit 2; }
exe=$(realpath "$1")
data=$(realpath "$2")
prefix=${3:-grids}
here=$(dirname "$(realpath "$0")")
mkdir -p "$KALUMO_SHOTS"
KALUMO_SHOTS=$(realpath "$KALUMO_SHOTS")
export KALUMO_SHOTS
XVFB_TOOLS=dbus-run-session
. "$here/xvfb_common.sh"
launcher=/usr/libexec/at-spi-bus-launcher
today=$(date +%s)
day() { date -u -d "@$((today - $1 * 86400))" +%Y-%m-%d; }

# A class of one child, so that the child's window opens at once.
class() { # NAME
  rm -rf "$work/klasse"
  mkdir -p "$work/klasse/kinder/$1" "$work/home"
  printf '%s\n' "$1" > "$work/klasse/kinder/$1/name.txt"
  crlf 300 60 1 2 false false true false false false true false false false \
    > "$work/klasse/kinder/$1/einstellungen.lrn"
  for i in $(seq 0 99); do crlf 3; done > "$work/klasse/kinder/$1/basis.lrn"
  : > "$work/klasse/kinder/$1/resultate.txt"
  echo "$work/klasse/kinder/$1"
}
shoot() { # NAME PICTURE WAIT
  xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" dbus-run-session -- \
    env GRIDS_CHILD="$1" GRIDS_SHOT="$2" GRIDS_WAIT="$3" \
    bash "$here/atspi_session.sh" "$work" "$exe" "$data" "$here/shots_grids_client.py" "$launcher"
}

# Mia practises all three kinds and has not played yet.
child=$(class Mia)
crlf mal "geteilt 7" null > "$child/aufgaben.txt"
for i in $(seq 0 99); do crlf 0; done > "$child/geteilt.lrn"
for i in $(seq 0 30); do crlf 0; done > "$child/null.lrn"
shoot Mia "$prefix-three-kinds" "0 von 100"

# Ben practises the Malaufgaben alone: 3 · 7 and 7 · 3 known, 7 · 7 on the way.
child=$(class Ben)
{
  echo "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art"
  for ago in 6 3; do
    echo "$(day $ago)T09:14:03+00:00;3;7;21;richtig;nein;400;1200;0;mal"
    echo "$(day $ago)T09:14:13+00:00;7;3;21;richtig;nein;400;1300;0;mal"
  done
  echo "$(day 1)T09:14:23+00:00;7;7;49;richtig;nein;400;1400;0;mal"
} > "$child/antworten.csv"
shoot Ben "$prefix-malaufgaben" "2 von 100"
echo "saved into $KALUMO_SHOTS"
