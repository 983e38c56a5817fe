#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Plays the real program under Xvfb with synthetic key presses: a game of
# 30 seconds by keyboard alone, then "Beenden"; checks the files it wrote.
# Usage: e2e.sh path/to/kalumo
set -euo pipefail
exe=$(realpath "$1")

. "$(dirname "$(realpath "$0")")/xvfb_common.sh"
# Row 3 only, correction 2 s: 3 x 4 (line 35) is the only fact to ask.
game_folder "$work" 3 34 2

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
. "$XVFB_PLAY"
start_in_folder "$1" "$2"
# Answers right and waits for the next problem: the count of right answers
# has changed, and the verdict shown with it has gone. A busy machine may
# look too late to see a verdict of a second at all; the count stays.
answer() { # TEXT ENTER
  local right
  right=$(part "$win" 208 416 40 22)
  xdotool type "$1"; key "$2"
  wait_until 10 "count of the answer" changed "$right" "$win" 208 416 40 22
  wait_until 10 "next problem" shows_only "$win" 40 40 601 52 "#008080"
}
key Return                  # "Spiel starten" has the focus
wait_until 10 "first problem" problem_shown "$win"
answer 12 Return            # right
answer 12 shift+Return      # right, Shift+Enter judges too
xdotool type 7; key Return  # wrong
# The game ends after 30 seconds with a message; Enter dismisses it.
focus_box
xdotool key Return
wait_until 10 "closing of the message" box_closed
xdotool windowfocus --sync "$win"
key Tab                     # from "Spiel starten" to "Beenden"
key Return
wait_until 30 "end after Beenden" process_ended "$pid"
# A crash or a sanitizer report after the files were written fails the test too.
status=0; wait "$pid" || status=$?
trap - EXIT
[ "$status" = 0 ] || { echo "FAIL: the program exited with status $status"; exit 1; }
PLAY

# A real X window, whatever platform the other tests use.
export QT_QPA_PLATFORM=xcb
xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" bash "$work/play.sh" "$work" "$exe"

fail() { echo "FAIL: $*"; exit 1; }
results=$(tr -d '\r' < "$work/resultate.txt")
[ "$(printf '%s\n' "$results" | wc -l)" = 1 ] || fail "results log: $results"
[[ "$results" == *" Uhr: Zeit: 30  //  Richtig: 2  //   Falsch: 1 // zu langsam: "* ]] \
  || fail "results line: $results"
[ "$(wc -l < "$work/basis.lrn")" = 100 ] || fail "score file lines"
[ "$(wc -l < "$work/uebersicht.txt")" = 100 ] || fail "overview lines"
grep -q $'^3 x 4 : [0-9]\r$' "$work/uebersicht.txt" || fail "overview: 3 x 4 not enabled"
# The program started in a folder keeps its four files and nothing else.
[ "$(ls "$work" | grep -v '\.sh$' | tr '\n' ' ')" = "basis.lrn einstellungen.lrn resultate.txt uebersicht.txt " ] \
  || fail "files beside the four: $(ls "$work")"
echo "1 passed, 0 failed"
