#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A child holds Enter too long, with real X key events under Xvfb (X repeats
# a held key and Qt flags only some repeats): after a right answer, the
# repeats must not judge the next, empty problem (no error box); on the
# end-of-game message they must not start the next game. Yet every separate
# press counts: an Enter 0.3 s after the one that closed a box closes the next.
# Usage: e2e_heldenter.sh path/to/kalumo teacher-password
set -euo pipefail
exe=$(realpath "$1")
password=$2

. "$(dirname "$(realpath "$0")")/xvfb_common.sh"
# Row 3 only, correction 2 s: 3 x 4 (line 35) is the only fact to ask.
game_folder "$work" 3 34 2
# A folder without its settings file: the panel's error box follows the
# message that the right password opens.
game_folder "$work/panel" 3 34 2
rm "$work/panel/einstellungen.lrn"
mkdir -p "$work/home"

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
. "$XVFB_PLAY"
start_in_folder "$1" "$2"
xdotool key Return                     # "Spiel starten" has the focus
wait_until 10 "first problem" problem_shown "$win"
xdotool type 12
xdotool keydown Return; sleep 4; xdotool keyup Return
# Nothing may open: a box would be there half a second after the last repeat.
sleep 0.5
if box_open; then
  fail "a repeat of the held Enter judged the empty answer field"
fi
# The game ends after 30 seconds with a message; a held Enter dismisses it.
focus_box
xdotool keydown Return; sleep 3; xdotool keyup Return
wait_until 10 "closing of the message" box_closed
xdotool windowfocus --sync "$win"
xdotool key Tab; sleep 0.3             # from "Spiel starten" to "Beenden"
xdotool key Return                     # disabled if a game had started
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the held Enter started the next game: Beenden did nothing"
status=0; wait "$pid" || status=$?
trap - EXIT
[ "$status" = 0 ] || fail "the program exited with status $status"

start_in_folder "$1/panel" "$2"
key Tab; key Tab                       # "Spiel starten", "Beenden", "Einstellungen"
key Return
wait_until 10 "password field" shows_colour "$win" 328 320 129 21 "#ffffff"
xdotool type "$3"
xdotool key Return                     # the right password: a message
focus_box
xdotool key Return                     # closes it; the missing file's error box opens
sleep 0.3
focus_box "$box"                       # the error box, not the closing message
xdotool key Return                     # a separate press, 0.3 s after the first
wait_until 10 "closing of the error box by a separate Enter" box_closed
kill "$pid"; wait "$pid" 2>/dev/null || true
trap - EXIT
PLAY

export QT_QPA_PLATFORM=xcb
HOME=$work/home xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" \
  bash "$work/play.sh" "$work" "$exe" "$password"

results=$(tr -d '\r' < "$work/resultate.txt")
[[ "$results" == *" Uhr: Zeit: 30  //  Richtig: 1  //   Falsch: 0 // zu langsam: "* ]] \
  || { echo "FAIL: results line: $results"; exit 1; }
[ "$(printf '%s\n' "$results" | wc -l)" = 1 ] || { echo "FAIL: results log: $results"; exit 1; }
echo "1 passed, 0 failed"
