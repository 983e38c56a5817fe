#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Logout and shutdown end the program by a signal: it releases and removes
# its folder's lock, as closing the window does, and saves nothing. Skipped
# (77) where Xvfb cannot start.
# Usage: signal_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/xvfb_common.sh"
. "$XVFB_PLAY"
export QT_QPA_PLATFORM=offscreen

for sig in TERM HUP INT; do
  rm -rf "$work/play"; mkdir "$work/play"
  cp "$data"/* "$work/play/"
  (cd "$work/play" && exec "$exe") & pid=$!
  wait_until 60 "lock taken before SIG$sig" test -e "$work/play/.kalumo-sperre"
  kill -"$sig" "$pid"
  status=0; wait "$pid" || status=$?
  [ ! -e "$work/play/.kalumo-sperre" ] || fail "SIG$sig: the lock stayed"
  [ "$status" -ge 128 ] || fail "SIG$sig: exit status $status, as if it had ended normally"
  cmp -s "$data/basis.lrn" "$work/play/basis.lrn" || fail "SIG$sig: scores were written"
  [ ! -e "$work/play/uebersicht.txt" ] || fail "SIG$sig: the overview was written"
done
# A child's window tells of a damaged score file in a box before its main
# loop starts: a signal then ends the box and the program, not only the box.
# The box is watched for on a screen of its own.
klasse=$work/klasse
mkdir -p "$klasse/kinder/mia" "$work/home"
cp "$data"/* "$klasse/kinder/mia/"
printf 'Mia\n' > "$klasse/kinder/mia/name.txt"
printf '1\r\n2\r\n' > "$klasse/kinder/mia/basis.lrn"
cat > "$work/box.sh" <<'BOX'
set -euo pipefail
exe=$1 data=$2 work=$3 klasse=$4
. "$XVFB_PLAY"
HOME=$work/home "$exe" --children --children-folder "$klasse" --starting-files "$data" \
  >"$work/child.out" 2>&1 & pid=$!
trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT
wait_until 60 "notice box" box_open "$pid"
compgen -G "$klasse/kinder/mia/basis.lrn.beschaedigt-*" >/dev/null || fail "the damaged file was not set aside"
kill -TERM "$pid"
wait_until 10 "end of the program after SIGTERM during the notice box" process_ended "$pid"
status=0; wait "$pid" || status=$?
trap - EXIT
[ "$status" = 143 ] || fail "exit status $status after SIGTERM during the notice box"
BOX
QT_QPA_PLATFORM=xcb xvfb_run "-screen 0 1024x768x24" \
  bash "$work/box.sh" "$exe" "$data" "$work" "$klasse"
[ ! -e "$klasse/kinder/mia/.kalumo-sperre" ] || fail "the child's lock stayed after SIGTERM"
echo "1 passed, 0 failed"
