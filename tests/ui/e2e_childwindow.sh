#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A child's window against the program started in a folder, with real X key
# events under Xvfb and colours read from its frame buffer:
#  - the chooser lists a class in German order (Zoe last, after Özlem, Ümit
#    and Émile) and type-ahead takes a space ("jonas w" opens Jonas W.);
#  - verdicts on a plate at 4.5 : 1 or more, green for RICHTIG, red for
#    FALSCH, orange for ZU LANGSAM; the folder keeps its red on teal;
#  - a letter and Enter: a German line in the child's window, the English
#    box in the folder;
#  - the focused button's frame;
#  - the greeting on the first start screen, and no empty problem line;
#  - Enter held through the end of a game and pressed again and again long
#    after it closes nothing and adds nothing to the logs; "Weiter", reached
#    with Tab, closes the result, and an Enter just after it starts no game;
#  - the calm mode waits past the answer time and asks for the right
#    product with FALSCH, with a hint; a wrong correction is cleared.
# Usage: e2e_childwindow.sh path/to/kalumo path/to/data [FACTOR]
# FACTOR: how many times faster than the wall the program's clock runs.
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
factor=${3:-1}

XVFB_TOOLS=python3 . "$(dirname "$(realpath "$0")")/xvfb_common.sh"
kinder=$work/klasse/kinder
# 3 x 4 is the only weak fact of row 3: every problem is 3 x 4. Verdicts and
# corrections stay 5 s, long enough to be read from a busy machine's screen.
# Jonas W.'s game is long enough for all its checks on a busy machine, and
# for exactly two late answers (near 22 s and 37 s; a third could come only
# after its end); Zoe's calm game is ended by the test.
for child in jonas-s:"Jonas S." jonas-w:"Jonas W." zoe:Zoe oezlem:Özlem uemit:Ümit emile:Émile; do
  folder=${child%%:*}
  game_folder "$kinder/$folder" 3 34 2
  crlf 46 10 5 5 false false true false false false false false false false \
    > "$kinder/$folder/einstellungen.lrn"
  printf '%s\n' "${child#*:}" > "$kinder/$folder/name.txt"
done
crlf 300 5 5 5 false false true false false false false false false false > "$kinder/zoe/einstellungen.lrn"
echo ja > "$kinder/zoe/ruhig-ueben.txt"
game_folder "$work/ordner" 3 34 2
mkdir -p "$work/home"

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
work=$1 exe=$2 data=$3 here=$4 factor=$5
. "$XVFB_PLAY"
# Waits out SECONDS of the program's clock, in which nothing may happen:
# nothing on the screen to wait for shows it.
program_seconds() { sleep "$(awk -v s="$1" -v f="$factor" 'BEGIN { print s / f }')"; }
kinder=$work/klasse/kinder
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
# Two colours of a part of WINDOW (design pixels): the most common two.
# Sets $ratio, $first and $second (#rrggbb).
colours_of() { # WINDOW X Y W H
  eval "$(xdotool getwindowgeometry --shell "$1")"
  read -r ratio first second < <(screen contrast "$XVFB_FB" $((X + $2)) $((Y + $3)) "$4" "$5")
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
# The text colour: whichever of the two is not the background.
text_colour() { [ "$first" = "$1" ] && echo "$second" || echo "$first"; }
hue() { # #rrggbb: the strongest channel, r, g or b
  local c=$1 r g b
  r=$((16#${c:1:2})) g=$((16#${c:3:2})) b=$((16#${c:5:2}))
  if (( g > r && g > b )); then echo green; elif (( r > g && r > b && g > b + 40 )); then echo orange
  elif (( r > g && r > b )); then echo red; else echo other; fi
}
verdict_is() { # WINDOW COLOUR WHAT [SECONDS]: waits that long for it
  local text tries=$(( ${4:-1} * 5 ))
  for _ in $(seq "$tries"); do
    colours_of "$1" 40 40 601 52
    text=$(text_colour "#ffffff")
    [ "$(hue "$text")" = "$2" ] && break
    sleep 0.2
  done
  above "$ratio" 4.5 || fail "$3 at a contrast of $ratio ($first on $second)"
  [ "$(hue "$text")" = "$2" ] || fail "$3 is $text, not $2"
}
# Waits until a text on a plate at 4.5 : 1 or more shows in the part.
readable() { # WINDOW X Y W H WHAT
  for _ in $(seq 10); do
    colours_of "$1" "$2" "$3" "$4" "$5"
    above "$ratio" 4.5 && return 0
    sleep 0.2
  done
  fail "$6 at a contrast of $ratio ($first, $second)"
}
# No verdict shows: the verdict's part is teal.
no_verdict() { shows_only "$1" 40 40 601 52 "#008080"; }
# Digits stand in the answer field, or none: its right part, where the
# cursor of an empty field never is, shows black or not.
typed_in() { shows_colour "$1" 452 166 45 38 "#000000"; }
field_empty() { ! typed_in "$1"; }
chooser() { # the chooser of a new program on the class folder
  HOME=$work/home "$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
    >>"$work/out.txt" 2>&1 &
  pids+=($!)
  local c
  c=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "${pids[-1]}" --name '^Wer übt heute\?$' | head -1)
  xdotool windowfocus --sync "$c"
}
window_of() { # CHILD
  timeout 20 xdotool search --all --sync --onlyvisible --pid "${pids[-1]}" --name "^Lernprogramm Kalumo – $1\$" | head -1
}

# German order: End reaches Zoe, not one of the names with an accent.
chooser
key End; key Return
zoe=$(window_of Zoe) || fail "End did not reach Zoe: the order is not German"

# The calm mode: no late verdict after twice the answer time; after a miss
# a hint and the right product typed before the next problem.
xdotool windowfocus --sync "$zoe"
key Return                          # "Spiel starten"
# Past twice the answer time nothing may have happened: only waiting shows it.
program_seconds 7
no_verdict "$zoe" || fail "a verdict appeared in the calm mode before any answer"
xdotool type 13; key Return
verdict_is "$zoe" red "FALSCH in the calm mode"
readable "$zoe" 144 216 425 26 "the line that says what to type, with FALSCH"
readable "$zoe" 308 250 372 156 "the hint"
wait_until 5 "dot field with the hint" shows_colour "$zoe" 144 250 156 156 "#1f4e9c"
program_seconds 6                    # past the correction time: still waiting
verdict_is "$zoe" red "the correction after 3 s"
xdotool type 11
wait_until 5 "the typed 11 in the field" typed_in "$zoe"
key Return                           # not the product: cleared, still waiting
wait_until 5 "a wrong correction cleared" field_empty "$zoe"
readable "$zoe" 144 216 425 26 "the line after a wrong correction"
verdict_is "$zoe" red "the correction after a wrong one"
shot calm-correction-cleared
xdotool type 12; key Return          # in the field alone, not after the 11
wait_until 5 "end of the correction after the right product" no_verdict "$zoe"
kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true

# Type-ahead with a space, then a normal game in a child's window.
chooser
xdotool type --delay 120 "jonas w"
key Return
jonas=$(window_of "Jonas W.") || fail "'jonas w' did not open Jonas W."
xdotool windowfocus --sync "$jonas"
# The first start screen greets the child, white on teal, before any key;
# no empty problem line (factors, sign, a white field) shows.
wait_until 10 "greeting on the first start screen" shows_colour "$jonas" 16 40 656 52 "#ffffff"
shows_only "$jonas" 240 160 265 52 "#008080" || fail "an empty problem line on the start screen"
shot first-start
key Return                           # "Spiel starten"
wait_until 10 "first problem" problem_shown "$jonas"
xdotool type 1o; key Return
readable "$jonas" 144 216 425 26 "the German line"
box_open "${pids[-1]}" && fail "a letter opened a box in a child's window"
xdotool key ctrl+a; xdotool type 12; key Return
verdict_is "$jonas" green RICHTIG
wait_until 8 "next problem" no_verdict "$jonas"
xdotool type 13; key Return
readable "$jonas" 16 104 665 49 "'Merke dir die Aufgabe'"
verdict_is "$jonas" red FALSCH
# The correction ends within 5 s; 3 x 4 again runs out 10 s later.
verdict_is "$jonas" orange "ZU LANGSAM" 25

# Enter again and again from then on: on the next, empty problem each one
# only shows the German line, and the problem still runs out (a second
# "zu langsam"). From the end (its results line is written as the result
# appears) Enter is held for 2 s, then pressed again and again for some
# 7 s, past the result's 3 s: an Enter never closes the result, and no game
# starts.
results=$kinder/jonas-w/resultate.txt answers=$kinder/jonas-w/antworten.csv
for _ in $(seq 300); do
  [ -s "$results" ] && break
  xdotool key Return; sleep 0.15
done
xdotool keydown Return; sleep 2; xdotool keyup Return
[ -s "$results" ] || fail "the game did not end"
grep -q "zu langsam: 2" "$results" || fail "the empty Enters kept the problem from running out: $(cat "$results")"
wait_until 10 "answer log of the game" test -s "$answers"
logged=$(wc -l < "$answers")
for _ in $(seq 40); do xdotool key Return; sleep 0.15; done
wait_until 10 "result page (an Enter closed it?)" result_shown "$jonas"
box_open "${pids[-1]}" && fail "a box at the end of a child's game"
shot result-after-enters
[ "$(grep -c Zeit "$results")" = 1 ] || fail "the Enters played another game: $(cat "$results")"
[ "$(wc -l < "$answers")" = "$logged" ] || fail "the Enters logged answers after the end"
key Tab                              # to "Weiter", framed
press_until 10 "start screen after Weiter" Return result_closed "$jonas"
xdotool key Return                   # an Enter right after it starts nothing
# A game would show its problem and hide "Spiel starten" (and its focus
# frame, below) at once; past the start screen's quiet 2 s neither shows.
program_seconds 2.5
problem_shown "$jonas" && fail "an Enter right after the result started a game"
# The focus frame of "Spiel starten": black, at least 3 px, at 3 : 1 or
# more against the teal window and the white button.
colours_of "$jonas" 160 224 170 3
[ "$first" = "#000000" ] || fail "no focus frame on 'Spiel starten' ($first)"
colours_of "$jonas" 160 218 170 9
above "$ratio" 3 || fail "the focus frame at $ratio against the window"
key Tab                              # "Beenden"
press_until 10 "closing by Beenden" Return window_gone "$jonas"
status=0
for _ in $(seq 50); do kill -0 "${pids[-1]}" 2>/dev/null || break; sleep 0.2; done
wait "${pids[-1]}" || status=$?
[ "$status" = 0 ] || fail "the child's program ended with status $status"
[ "$(grep -c Zeit "$results")" = 1 ] || fail "a second game was played"
[ "$(wc -l < "$answers")" = "$logged" ] || fail "answers were logged after the game"

# The program started in a folder: its box and its red on teal.
start_in_folder "$work/ordner" "$exe"
pids+=("$pid")
key Return
wait_until 10 "first problem in the folder" problem_shown "$win"
xdotool type 1o; key Return
focus_box
key Return
wait_until 10 "closing of the conversion box" box_closed "$pid"
xdotool windowfocus --sync "$win"
xdotool key ctrl+a; xdotool type 13; key Return
for _ in $(seq 10); do
  colours_of "$win" 40 40 601 52
  [ "$first $second" = "#008080 #ff0000" ] && break
  sleep 0.2
done
[ "$first $second" = "#008080 #ff0000" ] || fail "the folder's FALSCH is $second on $first"
kill "$pid"
trap - EXIT
PLAY

export QT_QPA_PLATFORM=xcb
xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" \
  bash "$work/play.sh" "$work" "$exe" "$data" "$(dirname "$(realpath "$0")")" "$factor"
echo "1 passed, 0 failed"
