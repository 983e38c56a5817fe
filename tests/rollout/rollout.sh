#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A school updates computer by computer: one child's folder is played by the
# last landed version and by this one in turn, each game's end killed at its
# journal now and then, and after each game both read every file and the
# files must hold every game exactly once. The last version is built from
# the history once, without Qt, into the build tree.
#   rollout.sh NEW_PLAYER SOURCE COMMIT BUILD CMAKE WORK CXX
set -euo pipefail
new=$1 source=$2 commit=$3 build=$4 cmake=$5 work=$6 cxx=$7
here=$(cd "$(dirname "$0")" && pwd)
. "$here/trips.sh"
mkdir -p "$build" "$work"
build=$(cd "$build" && pwd) work=$(cd "$work" && pwd)

skip() {
  echo "SKIPPED: $* The last version cannot be built, so only the committed folder it left is checked (rollout_finishes_what_the_last_version_left)."
  exit 77
}
command -v git >/dev/null || skip "git is not installed."
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || skip "$source is no git checkout."
full=$(git -C "$source" rev-parse --verify -q "$commit^{commit}") ||
  skip "The history holds no commit $commit (a shallow clone?)."

if [ "$(cat "$build/commit" 2>/dev/null || true)" != "$full" ]; then
  rm -rf "$build"
  mkdir -p "$build/source"
  git -C "$source" archive "$full" | tar -x -C "$build/source"
  echo "$full" >"$build/commit"
fi
"$cmake" -S "$here/old" -B "$build/tree" -DCMAKE_CXX_COMPILER="$cxx" -DOLD_SOURCE="$build/source" \
  -DPLAYER_SOURCE="$here/player.cpp" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; fail "the last version does not configure"; }
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
"$cmake" --build "$build/tree" -j "$jobs" --target rollout_player >"$build/build.log" 2>&1 ||
  { tail -40 "$build/build.log"; fail "the last version's player does not build"; }
old=$build/tree/rollout_player

# trip NAME FIRST OTHER: FIRST sets the folder up and plays first.
trip() {
  local first=$2 other=$3
  echo "== $1"
  begin "$work/$1" "$first"
  game "$first"; readable
  game "$other" kill
  game "$first"; readable            # finishes the other's game first
  teach "$other" ja
  game "$other"; readable            # calm, as the other version set it
  game "$first" kill
  game "$other"; readable
  teach "$first" nein
  game "$first" kill
  game "$other" kill                 # finishes the first's, leaves its own
  game "$first"; readable
  "$new" dismiss "$dir/kind" "$dir/ledger" || fail "the teacher could not read the newest notes"
  readable
  game "$other"; readable
  echo "$seed games, $(grep -c kill "$dir/ledger") of them killed at the journal: all whole, read by both"
}

trip last-version-first "$old" "$new"
trip this-version-first "$new" "$old"
