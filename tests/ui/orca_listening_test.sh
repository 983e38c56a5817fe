#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A blind child is never late for listening: under Orca in German, a child
# whose extra time the warm-up measures answers every warm-up number and
# every problem one second after speech-dispatcher's log stamps the end of
# its speech, two problems wrong so that problems follow a FALSCH, in a
# timed game of Malaufgaben and Geteiltaufgaben with two seconds per
# problem (all else is the extra time). Judged from the log's stamps (see
# listening_judge.py), so that a loaded machine does not decide it. Every
# process started here is stopped by its own id. Skipped (77) where Orca or
# its helpers are not installed.
# Usage: orca_listening_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/orca_common.sh"
german
export LISTENING_HERE=$here

# 50 s game, 2 s per problem, verdict 1 s, correction 2 s, row 7 with its
# divisions, every fact weak.
child=$work/klasse/kinder/lea
mkdir -p "$child"
printf '%s\n' Lea > "$child/name.txt"
crlf 50 2 1 2 false false false false false false true false false false > "$child/einstellungen.lrn"
for i in $(seq 0 99); do crlf 0; done > "$child/basis.lrn"
for i in $(seq 0 99); do crlf 0; done > "$child/geteilt.lrn"
crlf mal geteilt > "$child/aufgaben.txt"
crlf 0 "" messen > "$child/zusatzzeit.txt"
: > "$child/resultate.txt"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4
. "$ORCA_SESSION"
child=$work/klasse/kinder/lea

"$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/program.log" 2>&1 & pids+=($!)
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo – Lea$' | head -1)
[ -n "$win" ] || { cat "$work/program.log"; fail "no window of Lea"; }
xdotool windowactivate --sync "$win"
# A busy Orca may miss the focus of a window that opens as it speaks: the
# child finds the button with Tab and Shift+Tab.
if ! hears "Spiel starten" 1 20; then
  xdotool key Tab
  heard "Beenden"
  xdotool key shift+Tab
fi
heard "Spiel starten"
xdotool key Return
python3 "$LISTENING_HERE/listening_child.py" "$work/speechd/speech-dispatcher.log" \
  "$work/actions" 2,4 150 || { spoken | sed 's/^/  /'; fail "the child did not get through the game"; }
wait_until 30 "the game saved" test -s "$child/resultate.txt"
python3 "$LISTENING_HERE/listening_judge.py" "$work/speechd/speech-dispatcher.log" \
  "$work/actions" "$child/zusatzzeit.txt" "$child/antworten.csv" 2 \
  || fail "a problem was too long to hear for the time the warm-up measured"
SESSION

orca_run "$work/session.sh"
echo "1 passed, 0 failed"
