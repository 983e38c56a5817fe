#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Two children on one account, each in a window of their own at the same
# time under Xvfb: each chooses their name in "Wer übt heute?", plays a
# 30-second game by keyboard, and only their own score file changes.
# Usage: e2e_children.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")

. "$(dirname "$(realpath "$0")")/xvfb_common.sh"
kinder=$work/home/.local/share/kalumo/kinder
# Anna practises row 3 (only 3 x 4 is weak), Ben row 7 (only 7 x 8). The
# second ask runs late, and its correction outlasts the game: a child's
# window lowers it all the same, so that the score file is the answer log
# replayed and the raise is taken back.
for child in anna:Anna:3:34 ben:Ben:7:78; do
  IFS=: read -r folder name row line <<<"$child"
  game_folder "$kinder/$folder" "$row" "$line" 10
  printf '%s\n' "$name" > "$kinder/$folder/name.txt"
done
cp "$kinder/anna/basis.lrn" "$work/anna-before"
cp "$kinder/ben/basis.lrn" "$work/ben-before"

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
work=$1 exe=$2 data=$3
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
. "$XVFB_PLAY"
# Starts an instance, chooses the child TABS buttons down, and sets $window to
# its game window (not in a subshell, which would wait for the program).
choose() {
  HOME=$work/home "$exe" --children --starting-files "$data" >/dev/null 2>&1 &
  pids+=($!)
  local chooser
  chooser=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "${pids[-1]}" --name '^Wer übt heute\?$' | head -1)
  xdotool windowfocus --sync "$chooser"
  for _ in $(seq "$1"); do key Tab; done
  key Return
  window=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "${pids[-1]}" --name '^Lernprogramm Kalumo – ' | head -1)
}
choose 0; anna=$window
choose 1; ben=$window
play "$anna" 12
play "$ben" 56
# Both games end after 30 seconds with a result each; "Weiter" closes it.
end_games "$anna:$work/home/.local/share/kalumo/kinder/anna" "$ben:$work/home/.local/share/kalumo/kinder/ben"
trap - EXIT
PLAY

export QT_QPA_PLATFORM=xcb
xvfb_run "-screen 0 1280x1024x24 -fbdir $fbdir" bash "$work/play.sh" "$work" "$exe" "$data"

fail() { echo "FAIL: $*"; exit 1; }
# Each child's own weak fact was asked, right and then late, and their
# score file is those two answers replayed: up and down again.
diff <(tr -d '\r' < "$work/anna-before") <(tr -d '\r' < "$kinder/anna/basis.lrn") \
  || fail "Anna's scores"
diff <(tr -d '\r' < "$work/ben-before") <(tr -d '\r' < "$kinder/ben/basis.lrn") \
  || fail "Ben's scores"
for fact in anna:3:4 ben:7:8; do
  IFS=: read -r child a b <<<"$fact"
  grep -qE "^[^;]+;$a;$b;$((a * b));richtig;" "$kinder/$child/antworten.csv" \
    && grep -qE "^[^;]+;$a;$b;;zu langsam;" "$kinder/$child/antworten.csv" \
    || fail "$child's answers: $(cat "$kinder/$child/antworten.csv")"
done
for child in anna ben; do
  grep -q 'Uhr: Zeit: 30  //  Richtig: 1  //   Falsch: 0 // zu langsam: 1' "$kinder/$child/resultate.txt" \
    || fail "$child's results: $(cat "$kinder/$child/resultate.txt")"
  [ ! -e "$kinder/$child/.kalumo-sperre" ] || fail "$child's lock stayed"
  # The answer log: its header, then the right answer with its times, typed
  # by xdotool (so the first change comes before the Enter).
  head -1 "$kinder/$child/antworten.csv" | grep -qx 'zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art' \
    || fail "$child's answer log has no header"
  grep -qE '^[0-9-]{10}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2};[0-9]+;[0-9]+;[0-9]+;richtig;nein;[0-9]+;[0-9]+;0;mal$' \
    "$kinder/$child/antworten.csv" || fail "$child's answer log: $(cat "$kinder/$child/antworten.csv")"
done
echo "1 passed, 0 failed"
