#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Logout and shutdown end the program by a signal: it releases and removes
# its folder's lock, as closing the window does, and saves nothing.
# Usage: signal_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export QT_QPA_PLATFORM=offscreen

for sig in TERM HUP INT; do
  rm -rf "$work/play"; mkdir "$work/play"
  cp "$data"/* "$work/play/"
  (cd "$work/play" && exec "$exe") & pid=$!
  for _ in $(seq 100); do [ -e "$work/play/.kalumo-sperre" ] && break; sleep 0.1; done
  [ -e "$work/play/.kalumo-sperre" ] || fail "SIG$sig: no lock taken"
  kill -"$sig" "$pid"
  status=0; wait "$pid" || status=$?
  [ ! -e "$work/play/.kalumo-sperre" ] || fail "SIG$sig: the lock stayed"
  [ "$status" -ge 128 ] || fail "SIG$sig: exit status $status, as if it had ended normally"
  cmp -s "$data/basis.lrn" "$work/play/basis.lrn" || fail "SIG$sig: scores were written"
  [ ! -e "$work/play/uebersicht.txt" ] || fail "SIG$sig: the overview was written"
done
# A child's window tells of a damaged score file in a box before its main
# loop starts: a signal then ends the box and the program, not only the box.
klasse=$work/klasse
mkdir -p "$klasse/kinder/mia" "$work/home"
cp "$data"/* "$klasse/kinder/mia/"
printf 'Mia\n' > "$klasse/kinder/mia/name.txt"
printf '1\r\n2\r\n' > "$klasse/kinder/mia/basis.lrn"
HOME=$work/home "$exe" --children --children-folder "$klasse" --starting-files "$data" \
  >"$work/child.out" 2>&1 & pid=$!
for _ in $(seq 100); do
  compgen -G "$klasse/kinder/mia/basis.lrn.beschaedigt-*" >/dev/null && break; sleep 0.1
done
compgen -G "$klasse/kinder/mia/basis.lrn.beschaedigt-*" >/dev/null || fail "the damaged file was not set aside"
sleep 0.5                                   # the box is open now
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fail "SIGTERM during the notice box did not end the program"; fi
status=0; wait "$pid" || status=$?
[ "$status" = 143 ] || fail "exit status $status after SIGTERM during the notice box"
[ ! -e "$klasse/kinder/mia/.kalumo-sperre" ] || fail "the child's lock stayed after SIGTERM"
echo "1 passed, 0 failed"
