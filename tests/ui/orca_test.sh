#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# What a blind child hears: Orca, the screen reader Debian ships, run as on a
# child's computer (Xvfb, the window manager openbox, the AT-SPI bus,
# speech-dispatcher speaking into pulseaudio's null sink) and read from its
# debug log, whose "SPEECH OUTPUT" lines are what it said. A game in a folder:
# each problem, a right answer, a wrong one, one left to run out, the end;
# then a chooser of two children, one of them practising elsewhere, and a
# child's calm game opened from it: its warm-up's numbers, a typing slip, a
# miss with its hint, the result, which Enter does not close, and the first
# problem of a second game; the child's window says its sentences without a
# role's word. Every process started here is stopped by its own id. Skipped
# (77) where Orca or its helpers are not installed.
# Usage: orca_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/orca_common.sh"

# 36 s game, 10 s per problem, verdict 2 s, correction 3 s, row 3 only, and
# 3 x 4 the only weak fact: every problem is 3 x 4. A busy machine's Orca
# speaks seconds late; the answers, typed once a problem is heard, still
# come in time.
mkdir -p "$work/play"
crlf 36 10 2 3 false false true false false false false false false false > "$work/play/einstellungen.lrn"
for i in $(seq 0 99); do [ "$i" = 34 ] && crlf 0 || crlf 5; done > "$work/play/basis.lrn"
: > "$work/play/resultate.txt"
# A class of two; Ben practises on another computer (a process holding his lock).
for child in anna:Anna ben:Ben; do
  IFS=: read -r folder name <<<"$child"
  mkdir -p "$work/klasse/kinder/$folder"
  cp "$work/play/einstellungen.lrn" "$work/play/basis.lrn" "$work/play/resultate.txt" \
     "$work/klasse/kinder/$folder/"
  printf '%s\n' "$name" > "$work/klasse/kinder/$folder/name.txt"
done
# Anna plays calmly: a miss brings a hint. Her extra time is measured first.
echo ja > "$work/klasse/kinder/anna/ruhig-ueben.txt"
crlf 0 "" messen > "$work/klasse/kinder/anna/zusatzzeit.txt"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4
. "$ORCA_SESSION"

(cd "$work/play" && exec "$exe") >"$work/folder.log" 2>&1 & pids+=($!)
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo$' | head -1)
xdotool windowactivate --sync "$win"
heard "Lernprogramm Kalumo frame"
# As a blind child finds the button: by Tab, each control said as it is reached.
xdotool key Tab
heard "Beenden push button"
xdotool key shift+Tab
heard "Spiel starten push button"
xdotool key Return                       # "Spiel starten"
# A problem is said as it reads, nothing before it; the folder's as a notification.
problem='^\(notification \)\?3 mal 4\.\?$'
heard "$problem" 1
xdotool type 12; xdotool key Return      # right
heard "RICHTIG"
heard "$problem" 2
xdotool type 7; xdotool key Return       # wrong: the product is said with it
heard "FALSCH, 12\. Merke dir die Aufgabe\."
heard "$problem" 3
heard "ZU LANGSAM, 12\. Merke dir die Aufgabe\." 1 40  # left to run out
heard "Die Übungsszeit ist abgelaufen" 1 60
focus_box
xdotool key Return
wait_until 10 "closing of the message" box_closed
xdotool windowactivate --sync "$win"; xdotool key Tab; sleep 0.3; xdotool key Return  # "Beenden"
wait_until 30 "end of the folder's Kalumo after Beenden" process_ended "${pids[-1]}"

# Ben's lock held elsewhere, as another computer's window would.
python3 -c '
import fcntl, os, struct, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o660)
fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack("hhqqi", fcntl.F_WRLCK, 0, 1 << 30, 1, 0))
print("held", flush=True); time.sleep(600)' "$work/klasse/kinder/ben/.kalumo-sperre" \
  >"$work/holder.log" & pids+=($!)
wait_until 30 "lock held for Ben" grep -q held "$work/holder.log"
"$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/chooser.log" 2>&1 & pids+=($!)
chooser=$(timeout 30 xdotool search --sync --onlyvisible --name '^Wer übt heute\?$' | head -1)
xdotool windowactivate --sync "$chooser"
heard "Wer übt heute"
xdotool key Tab
heard "Ben, übt gerade push button"
xdotool key shift+Tab
heard "Anna push button"
starts=$(times "Spiel starten push button")
problems=$(times "$problem")
folder_lines=$(said | wc -l)
xdotool key Return                       # Anna
heard "Lernprogramm Kalumo, Anna frame"  # its dash is shown, not said
# A busy Orca may miss the focus of a window that opens as it speaks; a
# blind child then finds the button with Tab and Shift+Tab. Orca says a
# button only when its focus moves there from another: each step waits.
if ! hears "Spiel starten push button" $((starts + 1)) 10; then
  beenden=$(times "Beenden push button")
  xdotool key Tab
  heard "Beenden push button" $((beenden + 1))
  xdotool key shift+Tab
fi
heard "Spiel starten push button" $((starts + 1))
heard "Hallo Anna! Malaufgaben. 0 von 100 sicher, 0 auf dem Weg."
xdotool key Return
# The warm-up: each number heard as a problem is, and typed as it is heard.
# Two numbers in a row always differ, so each new one is a new item.
warm_ups() { said | grep -ao "Tippe die Zahl [0-9]* ab" | uniq; }
for item in 1 2 3 4 5; do
  for ((i = 0; i < 300; i++)); do
    [ "$(warm_ups | wc -l)" -ge "$item" ] && break
    [ $((i % 10)) = 9 ] && xdotool key shift   # Orca writes its log out, see hears
    sleep 0.1
  done
  [ "$(warm_ups | wc -l)" -ge "$item" ] || { said | sed 's/^/  /'; fail "Orca did not say warm-up number $item"; }
  number=$(warm_ups | sed -n "${item}p" | tr -dc 0-9)
  xdotool type "$number"; xdotool key Return
done
heard "$problem" $((problems + 1))
# A child's window: the greeting and the grid with the start button (above),
# the German line for a slip, the hint after a miss, the result.
xdotool type 1o; xdotool key Return
heard "Bitte nur Ziffern eingeben."
xdotool key ctrl+a; xdotool type 13; xdotool key Return
heard "FALSCH. Merke dir die Aufgabe. 3 mal 4 gleich 2 mal 4 plus 4 gleich 8 plus 4 gleich 12. Tippe 12 ein."
xdotool type 12; xdotool key Return
heard "$problem" $((problems + 2))
# Short, as it is heard after every game; what "sicher" means with the first.
heard "^0 richtig, 1 falsch, 0 nicht gelöst\." 1 60
heard "Das war dein erstes Spiel."
heard "Noch keine Aufgabe ist sicher."
heard "Eine Aufgabe zählt als sicher, wenn du sie an zwei verschiedenen Tagen"
# The page keeps the focus: Enters, as from a child who goes on pressing,
# close nothing and cut nothing off; "Weiter" is reached with Tab.
starts=$(times "Spiel starten push button")
weiter=$(times "Weiter push button")
xdotool key Return; sleep 0.3; xdotool key Return
xdotool key Tab
heard "Weiter push button" $((weiter + 1))
[ "$(times "Spiel starten push button")" = "$starts" ] || fail "an Enter closed the result"
[ "$(times "^0 richtig, 1 falsch")" = 1 ] || fail "the result was said $(times "^0 richtig, 1 falsch") times"

# A second game: its first problem is said once, though the focus comes to
# the answer field with it. "Weiter" and then "Spiel starten" take keys only
# after a while the program keeps: Enter is pressed until the game is on.
second_game=$(said | wc -l)
rights=$(times "RICHTIG")
for ((i = 0; i < 30; i++)); do
  xdotool key Return
  hears "$problem" $((problems + 3)) 1 && break
done
heard "$problem" $((problems + 3))
xdotool type 12; xdotool key Return
heard "RICHTIG" $((rights + 1))
# What was said from the result to the verdict.
opening=$(said | tail -n +$((second_game + 1)) | sed -n '1,/RICHTIG/p')
if [ "$(grep -c "$problem" <<<"$opening" || true)" != 1 ]; then
  echo "Orca said:"; sed 's/^/  /' <<<"$opening"
  fail "the first problem of a second game was not said exactly once"
fi

# The folder's announcements keep their role's word; a child's window
# says its sentences without it.
role_word='^(notification|Benachrichtigung) '
all=$(said)
folder_said=$(head -n "$folder_lines" <<<"$all")
child_said=$(tail -n +$((folder_lines + 1)) <<<"$all")
grep -Eq "${role_word}3 mal 4\.?$" <<<"$folder_said" \
  || fail "the folder's problem was not said as a notification"
if grep -Eq "$role_word" <<<"$child_said"; then
  grep -E "$role_word" <<<"$child_said" | sed 's/^/  /'
  fail "a child's window said the role's word before an announcement"
fi
echo "Orca said:"; said | sed 's/^/  /'
SESSION

orca_run "$work/session.sh"
echo "1 passed, 0 failed"
