#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# "kalumo --seed", which run.sh uses for play/: a full disk is told in German
# and leaves no half-written file; a second run copies only what is missing.
# Usage: seed_test.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

status=0
err=$( { trap '' XFSZ; ulimit -f 0; "$exe" --starting-files "$data" --seed "$tmp/play"; } 2>&1 ) || status=$?
[ "$status" = 1 ] || fail "seeding on a full disk exited with $status"
[[ "$err" == *"Ist der Datenträger voll?"* ]] || fail "no word: $err"
[ ! -e "$tmp/play/basis.lrn" ] || fail "a half-written basis.lrn stays"
[ -z "$(find "$tmp/play" -name '.*' -type f)" ] || fail "a temporary file stays"

"$exe" --starting-files "$data" --seed "$tmp/play"
for f in basis.lrn einstellungen.lrn resultate.txt; do
  cmp -s "$data/$f" "$tmp/play/$f" || fail "$f not seeded"
done
printf '7\r\n' > "$tmp/play/basis.lrn"
"$exe" --starting-files "$data" --seed "$tmp/play"
[ "$(cat "$tmp/play/basis.lrn")" = $'7\r' ] || fail "a seeded file was overwritten"
echo "1 passed, 0 failed"
