#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A teacher types the password while children sit beside the computer:
# nothing of it may be heard. Orca in German, read from what
# speech-dispatcher hands its synthesizer, while the password is typed
# letter by letter (with a correction) into the management's first box,
# its "Passwort ändern" and the settings panel of the program started in a
# folder. Skipped (77) where Orca or its helpers are not installed.
# Usage: orca_password_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/orca_common.sh"
german

mkdir -p "$work/klasse/kinder/anna" "$work/play"
"$exe" --starting-files "$data" --seed "$work/klasse/kinder/anna" >/dev/null
"$exe" --starting-files "$data" --seed "$work/play" >/dev/null
echo Anna > "$work/klasse/kinder/anna/name.txt"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4
. "$ORCA_SESSION"

# Each key pressed and let go as a hand does, with the time a screen reader
# takes to echo a letter between two.
typed() { # KEY...
  local key
  for key in "$@"; do
    xdotool keydown "$key"; sleep 0.05; xdotool keyup "$key"; sleep 0.6
  done
}
password=(K r e i d e BackSpace e)
# Nothing of a password among the texts spoken since line FROM: no
# character on its own, no part of the word, no name of a mask.
nothing_heard() { # FROM WHERE
  local leak
  leak=$(spoken | tail -n +"$1" |
         grep -aiE '^[[:space:]]*[^[:space:]][[:space:]]*$|kreid|tafel|aufzählung|(^|[[:space:]])(stern|punkt|kreis)([[:space:]]|$)' || true)
  [ -z "$leak" ] || { spoken | tail -n +"$1" | sed 's/^/  /'; fail "$2: the synthesizer received „$leak“"; }
}

"$exe" --manage --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/manage.log" 2>&1 & pids+=($!)
# Orca names the role in German: the locale holds.
heard "Lehrerpasswort.*Passworttext" 1 60
from=$(($(spoken | wc -l) + 1))
typed "${password[@]}"
nothing_heard "$from" "the management's first box"
xdotool key Return
heard "Kinder und Passwort verwalten"
xdotool key alt+p
heard "Bisheriges Passwort\|Bisheriges Lehrerpasswort"
from=$(($(spoken | wc -l) + 1))
typed "${password[@]}" Tab T a f e l Tab T a f e l
nothing_heard "$from" "Passwort ändern"
# The management is said again once "Passwort ändern" has closed; only then
# does the second Escape reach it.
managed=$(times "Kinder und Passwort verwalten")
xdotool key Escape
heard "Kinder und Passwort verwalten" $((managed + 1))
xdotool key Escape
wait_until 30 "end of the management" process_ended "${pids[-1]}"

(cd "$work/play" && exec "$exe") >"$work/folder.log" 2>&1 & pids+=($!)
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo$' | head -1)
xdotool windowactivate --sync "$win"
heard "Spiel starten"
# As a blind teacher finds it: by Tab, until "Einstellungen" is said.
settings=$(times "Einstellungen")
for ((i = 0; i < 4; i++)); do
  xdotool key Tab
  hears "Einstellungen" $((settings + 1)) 3 && break
done
heard "Einstellungen" $((settings + 1))
asked=$(times "Passwort")
xdotool key Return
heard "Passwort" $((asked + 1))
from=$(($(spoken | wc -l) + 1))
typed "${password[@]}"
nothing_heard "$from" "the settings panel's password"
# The right password was typed: the panel opens, so the keys did reach it.
xdotool key Return
heard "Dieses Lernspiel wurde"
SESSION
orca_run "$work/session.sh"
echo "PASSED: no letter of the password was heard"
