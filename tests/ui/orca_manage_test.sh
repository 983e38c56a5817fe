#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# The management and "Einstellungen für alle" as a blind teacher meets
# them, by Tab and Alt keys, with Orca in German, read from what
# speech-dispatcher hands its synthesizer. Skipped (77) where Orca or its
# helpers are not installed.
# Usage: orca_manage_test.sh path/to/kalumo path/to/data teacher-password
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
export TEACHER=$3
here=$(dirname "$(realpath "$0")")
. "$here/orca_common.sh"
german

kinder=$work/klasse/kinder
game_folder "$kinder/anna" 3 34 2
game_folder "$kinder/ben" 7 78 4
printf '%s\n' Anna > "$kinder/anna/name.txt"
printf '%s\n' Ben > "$kinder/ben/name.txt"
crlf 2500 2026-12-15 fest > "$kinder/ben/zusatzzeit.txt"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4
. "$ORCA_SESSION"
press() { # KEY...: held down together and let go, as a hand does
  local k
  for k in "$@"; do xdotool keydown "$k"; done
  sleep 0.05
  for ((k = $#; k > 0; k--)); do xdotool keyup "${!k}"; done
}
# Tab pressed until Orca says PATTERN; false after COUNT presses. Each
# press waits until Orca says what it reached (not a key's echo, which ends
# in a space), however busy the machine, and then gives it 3 s more.
tab_to() { # PATTERN COUNT
  local n i reached
  n=$(times "$1")
  for ((i = 0; i < $2; i++)); do
    reached=$(times '[^[:space:]]$')
    press Tab
    hears '[^[:space:]]$' $((reached + 1)) 30 || return 1
    hears "$1" $((n + 1)) 3 && return 0
  done
  return 1
}
# The texts handed to the synthesizer from line FROM on, checked: none read
# out punctuation, and none follows itself.
heard_once() { # FROM WHERE
  local texts bad
  # Orca's echo of a key ends in a space; a Shift press is the waiting's own.
  texts=$(spoken | tail -n +"$1" | grep -avE '^[[:space:]]*$|[[:space:]]$|^Umschalt')
  bad=$(grep -aiE 'Doppelpunkt|Bindestrich|Schrägstrich|Klammer|Semikolon' <<<"$texts" |
        grep -aE 'Druckknopf|angekreuzt|verschieden' || true)
  [ -z "$bad" ] || fail "$2: the synthesizer received „$bad“"
  bad=$(uniq -d <<<"$texts" || true)
  [ -z "$bad" ] || { sed 's/^/  /' <<<"$texts"; fail "$2: said twice in a row: „$bad“"; }
}

"$exe" --manage --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/manage.log" 2>&1 & pids+=($!)
heard "Lehrerpasswort" 1 60
for ((i = 0; i < ${#TEACHER}; i++)); do press "${TEACHER:i:1}"; done
press Return
heard "Kinder und Passwort verwalten"
# A new installation's first password is hinted when the window opens,
# never said: children beside the computer hear this too.
heard "Noch das erste Passwort der Installation. Bitte jetzt ändern" 1 20
! spoken | grep -aqF "$TEACHER" || fail "the teacher password reached the synthesizer"
from=$(($(spoken | wc -l) + 1))
# Tab from the list down the buttons, as they stand.
tab_to "^Kind hinzufügen Druckknopf" 3 || fail "Tab does not reach Kind hinzufügen"
for name in "Mehrere hinzufügen" Umbenennen Entfernen "Sperre aufheben" \
            "Entfernte endgültig löschen" "Einstellungen für alle" "Zusatzzeit neu messen" \
            "Passwort ändern" Schließen; do
  n=$(times "^$name Druckknopf")
  press Tab
  heard "^$name Druckknopf" $((n + 1)) 20
done
press Tab
heard "^Kinder" 2
heard_once "$from" "the management"
[ "$(times "Noch das erste Passwort der Installation")" = 1 ] ||
  fail "the first password's hint was said $(times "Noch das erste Passwort der Installation") times"

# Alt+L opens the settings for all, and nothing else.
press alt l
heard "Einstellungen für alle Dialog" 1 20
from=$(($(spoken | wc -l) + 1))
tab_to "Malaufgaben der Reihe 3 verschieden" 12 ||
  fail "a row the children differ in is not said to differ"
tab_to "Malaufgaben der Reihe 4 Kontrollkästchen nicht" 1 ||
  fail "a row no child has is not said unticked"
# The extra time says its value: Anna has none, Ben a fixed one.
press alt z
heard "Zusatzzeit verschieden Kombinationsfeld"
# Ticked and the one the arrow keys are on, told apart.
press alt k
heard "Liste mit 2 Einträgen"
press space
press Down
heard "Ben nicht angekreuzt"
press Up
heard "Anna angekreuzt"
# For Anna alone: hers, the new one at the Down, and the new one when the
# box is met again.
press alt z
heard "Zusatzzeit keine Kombinationsfeld"
n=$(times "vor dem Spiel messen beim Aufwärmen")
press Down
hears "vor dem Spiel messen beim Aufwärmen" $((n + 1)) 10 ||
  fail "Down in the extra time's box changes it silently"
press Tab
press shift Tab
heard "Zusatzzeit vor dem Spiel messen beim Aufwärmen Kombinationsfeld"
heard_once "$from" "Einstellungen für alle"
# Saved, the box that says for whom is heard, its text once.
tab_to "^Speichern Druckknopf" 20 || fail "Tab does not reach Speichern"
from=$(($(spoken | wc -l) + 1))
box_read() { spoken | tail -n +"$from" | grep -aq "^OK Druckknopf"; }
press Return
# Its button is said after the box's texts; the Enter for it would cut them short.
wait_until 20 "the saved box's OK button heard" box_read
n=$(spoken | tail -n +"$from" | { grep -ao "gelten jetzt für 1 Kind" || true; } | wc -l)
[ "$n" = 1 ] || { spoken | tail -n +"$from" | sed 's/^/  /'; fail "the saved box's text was said $n times"; }
press Return
# A busy machine's Orca has been seen to log nothing for over half a minute
# here, as the box closes.
heard "Kinder und Passwort verwalten" 2 90
press Escape
wait_until 30 "end of the management" process_ended "${pids[-1]}"
SESSION
orca_run "$work/session.sh"
echo "PASSED: the management is heard by Tab and Alt keys"
