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
echo "1 passed, 0 failed"
