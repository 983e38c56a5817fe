#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# run.sh's seeding on a full disk (a file-size limit of 0): no half-written
# file stays behind, and the next run seeds what is missing.
# Usage: seed_test.sh SOURCE_DIR
set -euo pipefail
src=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

status=0
# The word comes through a pipe: a file would be limited too.
err=$( { trap '' XFSZ; ulimit -f 0; "$src/scripts/seed.sh" "$src/data" "$tmp/play"; } 2>&1 ) || status=$?
[ "$status" = 1 ] || fail "seeding on a full disk exited with $status"
[[ "$err" == *"Ist der Datenträger voll?"* ]] || fail "no word: $err"
[ ! -e "$tmp/play/basis.lrn" ] || fail "a half-written basis.lrn stays"
[ -z "$(find "$tmp/play" -name '.*' -type f)" ] || fail "a temporary file stays"

"$src/scripts/seed.sh" "$src/data" "$tmp/play"
for f in basis.lrn einstellungen.lrn resultate.txt; do
  cmp -s "$src/data/$f" "$tmp/play/$f" || fail "$f not seeded"
done
echo "1 passed, 0 failed"
