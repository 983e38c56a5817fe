#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# What a blind German child hears, read from what speech-dispatcher hands
# its synthesizer after its German dictionaries, which say punctuation as
# words whatever Orca's settings: Orca, speech-dispatcher and Kalumo in
# German, a child's mixed game of Malaufgaben, Geteiltaufgaben and Aufgaben
# mit 0, first timed (RICHTIG, FALSCH, ZU LANGSAM), then calm (a miss with
# its hint and the correction typed), each with its result; then the
# teacher's management, opened and gone through by Tab. Nothing of it is a
# sign read out as a word, and every moment of the game is said. PART is
# "games", "management" or, by default, both in one session: the suite
# hears the two in sessions of their own side by side, as the management
# says the same before and after a game. With KALUMO_SPEECH_LOG set,
# speech-dispatcher's log is copied there for a transcript. Skipped (77)
# where Orca or its helpers are not installed.
# Usage: orca_german_test.sh path/to/kalumo path/to/data [PART]
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
export GERMAN_PART=${3:-both}
case $GERMAN_PART in games | management | both) ;; *) echo "no part $GERMAN_PART" >&2; exit 2 ;; esac
. "$here/orca_common.sh"
german

# 90 s game, 10 s per problem (a busy machine's Orca speaks seconds late),
# verdict 2 s, correction 3 s, the 7-row; the three kinds by turn.
child=$work/klasse/kinder/lena
mkdir -p "$child"
printf '%s\n' Lena > "$child/name.txt"
crlf 90 10 2 3 false false false false false false true false false false > "$child/einstellungen.lrn"
for i in $(seq 0 99); do crlf 0; done > "$child/basis.lrn"
crlf mal geteilt null > "$child/aufgaben.txt"
: > "$child/resultate.txt"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4
. "$ORCA_SESSION"
child=$work/klasse/kinder/lena
speechd_log=$work/speechd/speech-dispatcher.log
crlf() { printf '%s\r\n' "$@"; }
trap '[ -z "${KALUMO_SPEECH_LOG:-}" ] || cp "$speechd_log" "$KALUMO_SPEECH_LOG"
      for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

# The child listens as a blind child does: to what the synthesizer says,
# and acts once it has finished. (Orca's own log is not waited on: what it
# logs may be cut off by the next key before it reaches speech, and the
# Shift presses that make it write its log out would be said themselves.)
# Quiet: the synthesizer finished, or was stopped in, the last text it got.
quiet() {
  awk '/^\[.*Command sent to output module: [|]SPEAK$/ { busy = 1 }
       /^\[.*(702 END|703 STOP)/ { busy = 0 }
       END { exit busy }' "$speechd_log"
}
received() { spoken | grep -c -- "$1" || true; }
hears_all() { # PATTERN [COUNT] [SECONDS]: false when not received and said in time
  local i
  for ((i = 0; i < ${3:-30} * 10; i++)); do
    [ "$(received "$1")" -ge "${2:-1}" ] && quiet && return 0
    sleep 0.1
  done
  return 1
}
heard_all() { # PATTERN [COUNT] [SECONDS]
  hears_all "$@" && return 0
  echo "The synthesizer received:"; spoken | sed 's/^/  /'
  fail "the synthesizer did not say „$1“ (${2:-1} times)"
}

# The words speech-dispatcher's German dictionaries make of signs.
signs='Doppelpunkt|Bindestrich|Gedankenstrich|Semikolon|Klammer|Schrägstrich|Anführungszeichen|Stern|(^|[^[:alnum:]äöüß])Punkt([^[:alnum:]äöüß]|$)'
nothing_read_out() { # FROM WHERE
  local read
  read=$(spoken | tail -n +"$1" | grep -aiE "$signs" || true)
  [ -z "$read" ] || { spoken | tail -n +"$1" | sed 's/^/  /'; fail "$2: the synthesizer received „$read“"; }
}

# Problems as they are said (Orca ends a sentence with a full stop).
problem_re='^[0-9][0-9]* \(mal\|geteilt durch\) [0-9][0-9]*\.\?$'
problems() { spoken | grep -a -- "$problem_re" || true; }
# Waits until problem N is said and prints its answer.
answer_of() { # N
  heard_all "$problem_re" "$1" 60 >&2
  local p a b
  p=$(problems | sed -n "$1p"); p=${p%.}
  read -r a _ <<<"$p"
  b=${p##* }
  case $p in *geteilt*) echo $((a / b)) ;; *) echo $((a * b)) ;; esac
}
typed() { xdotool type "$1"; xdotool key Return; }

# The timed game, then the calm one.
games() {
  "$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
    >"$work/program.log" 2>&1 & pids+=($!)
  win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo – Lena$' | head -1)
  [ -n "$win" ] || { cat "$work/program.log"; fail "no window of Lena"; }
  xdotool windowactivate --sync "$win"
  # The title is heard without its dash.
  heard_all "^Lernprogramm Kalumo, Lena" 1 60
  if ! hears_all "^Spiel starten" 1 10; then
    xdotool key Tab; heard_all "^Beenden"; xdotool key shift+Tab
  fi
  heard_all "^Spiel starten"
  xdotool key Return

  # Timed: right, wrong, right, right, right, then one left to run out; the
  # rest run out too until the game ends.
  right='^RICHTIG\.\?$'
  n=0
  for action in right wrong right right right late; do
    n=$((n + 1))
    product=$(answer_of "$n")
    case $action in
      right) rights=$(received "$right"); typed "$product"; heard_all "$right" $((rights + 1)) ;;
      wrong) typed $((product + 1)); heard_all "^FALSCH, $product\\. Merke dir die Aufgabe\\.$" ;;
      late) heard_all "^ZU LANGSAM, $product\\. Merke dir die Aufgabe\\.$" 1 40 ;;
    esac
  done
  result='^[0-9]* richtig, [0-9]* falsch, [0-9]* nicht gelöst\.'
  heard_all "$result" 1 90
  heard_all "Eine Aufgabe zählt als sicher"
  # Each kind's problem was said in words.
  for kind in '^[1-9][0-9]* mal [1-9]' 'geteilt durch' '\(^0 \| 0\.\?$\)'; do
    problems | grep -q "$kind" || { problems | sed 's/^/  /'; fail "no problem of $kind was said"; }
  done

  # Calm and short, as the teacher may set it between two games: a miss
  # brings its hint and what to type; typed, the game goes on.
  echo ja > "$child/ruhig-ueben.txt"
  crlf 30 10 2 3 false false false false false false true false false false > "$child/einstellungen.lrn"
  xdotool key Tab
  heard_all "^Weiter"
  first_calm=$(($(problems | wc -l) + 1))
  for ((i = 0; i < 30; i++)); do
    xdotool key Return
    hears_all "$problem_re" "$first_calm" 2 && break
  done
  product=$(answer_of "$first_calm")
  typed $((product + 1))
  heard_all "^FALSCH\\. Merke dir die Aufgabe\\. .* gleich .*Tippe $product ein\\.$"
  typed "$product"
  product=$(answer_of $((first_calm + 1)))
  rights=$(received "$right")
  typed "$product"
  heard_all "$right" $((rights + 1))
  heard_all "$result" 2 90
  nothing_read_out 1 "the game"
  game_lines=$(spoken | wc -l)
  xdotool key alt+F4
  wait_until 30 "end of Lena's window" process_ended "${pids[-1]}"
}

management() {
  # The teacher's management, by keyboard from its first box on: each Tab
  # waits for what it reaches to be said.
  "$exe" --manage --children-folder "$work/klasse" --starting-files "$data" \
    >"$work/manage.log" 2>&1 & pids+=($!)
  heard_all "Lehrerpasswort" 1 60
  for key in K r e i d e; do xdotool key "$key"; done
  xdotool key Return
  heard_all "^Kinder und Passwort verwalten"
  for ((i = 0; i < 14; i++)); do
    lines=$(spoken | wc -l)
    xdotool key Tab
    for ((w = 0; w < 100; w++)); do
      spoken | tail -n +$((lines + 1)) | grep -qv '^Tab *$' && quiet && break
      sleep 0.1
    done
  done
  heard_all "^Schließen"
  nothing_read_out $((game_lines + 1)) "the management"
  xdotool key Escape
  wait_until 30 "end of the management" process_ended "${pids[-1]}"
}

# The management on its own starts with nothing said yet.
game_lines=0
if [ "$GERMAN_PART" != management ]; then games; fi
if [ "$GERMAN_PART" != games ]; then management; fi

echo "The synthesizer received:"; spoken | sed 's/^/  /'
SESSION
orca_run "$work/session.sh"
echo "1 passed, 0 failed"
