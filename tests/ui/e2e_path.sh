#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# The learning path under Xvfb, with real X key events (keydown, a pause,
# keyup), each problem read from the accessibility bus as a screen reader
# finds it: a new child's first game asks four facts of Stufe 1 and nothing
# else, whatever rows the settings file ticks; a child whose log makes
# Stufe 1 and its divisions one fact short of 80 % "sicher" on two days
# and that fact in this game goes on to Stufe 2 and the divisions of what
# it knows, the result page greeting Stufe 2, and to nothing beyond; a
# child by rows without lernweg.txt plays as before. With KALUMO_SHOTS, the start screen at Stufe 1 and the result
# page opening Stufe 2 are kept there. Skipped (77) where the accessibility
# bus cannot start.
# Usage: e2e_path.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
XVFB_TOOLS=dbus-run-session
. "$here/xvfb_common.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
if [ -n "${KALUMO_SHOTS:-}" ]; then mkdir -p "$KALUMO_SHOTS"; KALUMO_SHOTS=$(realpath "$KALUMO_SHOTS"); export KALUMO_SHOTS; fi

today=$(date +%s)
day() { date -u -d "@$((today - $1 * 86400))" +%Y-%m-%d; }
stage1() { # every multiplication line (from 0) of Stufe 1: a factor 1, 2 or 10
  local i a b
  for i in $(seq 0 99); do
    a=$((i / 10)); b=$((i % 10)); [ $a = 0 ] && a=10; [ $b = 0 ] && b=10
    case " $a $b " in *" 1 "* | *" 2 "* | *" 10 "*) echo "$i $a $b" ;; esac
  done
}

# A: a new child, as "Kind hinzufügen" makes it on the path, in a 60 s
# game; the settings file ticks row 7 alone, which the path does not read.
a=$work/a/klasse/kinder/lena
game_folder "$a" 7 67 2
crlf 60 20 1 2 false false false false false false true false false false > "$a/einstellungen.lrn"
for i in $(seq 0 99); do crlf 0; done > "$a/basis.lrn"
printf '%s\n' Lena > "$a/name.txt"
crlf "lernweg ja" "ab 1" "bis 5" > "$a/lernweg.txt"
# A slow client of the bus on a busy machine is no slow child: 10 s more per problem.
crlf 10000 "$(day 0)" fest > "$a/zusatzzeit.txt"
mkdir -p "$work/a/home"

# B: 40 facts of Stufe 1 and 32 of their divisions right within 3 s on two
# days: 72 of the 91 open, one short of 80 %. 10 · 3 (line 3) right once,
# three days ago, and the weakest: this game makes it the 73rd. A 30-s game
# of 5-s verdicts: few problems, so that 10 · 3 is not asked three times
# today, which would leave its answer of three days ago out of its last three.
b=$work/b/klasse/kinder/mia
game_folder "$b" 7 3 2
for i in $(seq 0 99); do [ "$i" = 3 ] && crlf 0 || crlf 2; done > "$b/basis.lrn"
printf '%s\n' Mia > "$b/name.txt"
crlf mal geteilt > "$b/aufgaben.txt"
for i in $(seq 0 99); do crlf 2; done > "$b/geteilt.lrn"
crlf 30 20 5 2 false false false false false false true false false false > "$b/einstellungen.lrn"
crlf "lernweg ja" "ab 1" "bis 5" "stufe 1 $(day 3)" > "$b/lernweg.txt"
{
  echo "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art"
  n=0
  while read -r i x y; do
    if [ "$i" = 3 ]; then
      echo "$(day 3)T09:00:00+00:00;$x;$y;$((x * y));richtig;nein;300;1200;0;mal"
      continue
    fi
    n=$((n + 1)); [ $n -le 40 ] || continue
    for ago in 3 2; do
      echo "$(day $ago)T09:00:00+00:00;$x;$y;$((x * y));richtig;nein;300;1200;0;mal"
      [ $n -le 32 ] && echo "$(day $ago)T09:10:00+00:00;$((x * y));$y;$x;richtig;nein;300;1200;0;geteilt"
    done
  done < <(stage1)
} > "$b/antworten.csv"
crlf 10000 "$(day 0)" fest > "$b/zusatzzeit.txt"
mkdir -p "$work/b/home"

# C: a child by rows, as every child before the path: row 7, 6 · 7 (line 67) weakest.
c=$work/c/klasse/kinder/tom
game_folder "$c" 7 67 2
printf '%s\n' Tom > "$c/name.txt"
mkdir -p "$work/c/home"

for case in ${PATH_CASES:-a b c}; do
  PATH_CASE=$case xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" dbus-run-session -- \
    bash "$here/atspi_session.sh" "$work/$case" "$exe" "$data" "$here/path_client.py" "$launcher"
done
echo "3 passed, 0 failed"
