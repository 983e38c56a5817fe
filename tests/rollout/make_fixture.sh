#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Makes the committed fixture with the last landed version's player, which
# rollout.sh builds:
#   tests/rollout/make_fixture.sh build/tests/rollout/last-version/tree/rollout_player tests/rollout/fixture
set -euo pipefail
old=$1 out=$2
new=$old
. "$(cd "$(dirname "$0")" && pwd)/trips.sh"

begin "$out" "$old"
game "$old"
game "$old" kill
echo "made $out: $seed games, the last in the journal"
