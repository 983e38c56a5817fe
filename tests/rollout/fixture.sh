#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A child's folder as the last landed version left it (made by
# make_fixture.sh): two games, the second killed once its end was in the
# journal. This version finishes that game, plays on, and the files must
# hold every game exactly once. Needs no history.
#   fixture.sh NEW_PLAYER FIXTURE WORK
set -euo pipefail
new=$1 fixture=$2 work=$3
. "$(cd "$(dirname "$0")" && pwd)/trips.sh"

dir=$work
rm -rf "$dir"
mkdir -p "$dir"
cp -a "$fixture/start" "$fixture/kind" "$fixture/ledger" "$dir/"
[ -e "$dir/kind/.kalumo-journal" ] || fail "the fixture holds no journal"
seed=$(grep -c '^game' "$dir/ledger")
game "$new"; readable
game "$new" kill
game "$new"; readable
echo "the last version's folder and journal: $seed games whole"
