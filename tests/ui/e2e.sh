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
# Verdicts of 2 s stay on the screen for a second at least: the script sees
# each come and go before it answers the next problem.
game_folder "$work" 3 34 2
crlf 30 20 2 2 false false true false false false false false false false > "$work/einstellungen.lrn"

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
. "$XVFB_PLAY"
start_in_folder "$1" "$2"
# Answers and waits until the verdict, red on teal, has come and gone: the next problem.
answer() { # TEXT ENTER
  xdotool type "$1"; key "$2"
  wait_until 10 "verdict" shows_colour "$win" 40 40 601 52 "#ff0000"
  wait_until 10 "next problem" shows_only "$win" 40 40 601 52 "#008080"
}
key Return                  # "Spiel starten" has the focus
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
xvfb-run -a -n "$xvfb_first" -s "-screen 0 1024x768x24 -fbdir $fbdir" bash "$work/play.sh" "$work" "$exe"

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
