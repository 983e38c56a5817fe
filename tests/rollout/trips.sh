# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Helpers of rollout.sh, fixture.sh and make_fixture.sh: a child's folder
# $dir/kind, its state before the first game $dir/start and the ledger of
# every game $dir/ledger. $new is this version's player; $old, when set, the
# last version's.

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

seed=${seed:-0}

# game PLAYER [kill]: one game; with kill, the game's end dies once its
# journal is written, and the journal must be left behind.
game() {
  local player=$1 kill=${2:-}
  seed=$((seed + 1))
  local rc=0
  "$player" play "$dir/kind" "$dir/ledger" "$seed" $kill || rc=$?
  if [ -n "$kill" ]; then
    [ "$rc" -eq 137 ] || fail "game $seed of $player was to be killed at its journal, exit $rc"
    [ -e "$dir/kind/.kalumo-journal" ] || fail "game $seed of $player left no journal"
  else
    [ "$rc" -eq 0 ] || fail "game $seed of $player, exit $rc"
    [ ! -e "$dir/kind/.kalumo-journal" ] || fail "game $seed of $player left a journal"
  fi
}

teach() {
  "$1" teach "$dir/kind" "$dir/ledger" "$2" || fail "$1 could not set calm practice to $2"
}

# Each version reads every file, and the files hold every game once.
readable() {
  local player
  for player in ${old:-} "$new"; do
    "$player" read "$dir/kind" "$dir/ledger" || fail "after game $seed, $player does not read the folder whole"
  done
  "$new" check "$dir/start" "$dir/kind" "$dir/ledger" || fail "after game $seed, the files do not hold every game once"
}

# begin DIR PLAYER: a new child's folder, set up by PLAYER's version.
begin() {
  dir=$1
  seed=0
  rm -rf "$dir"
  mkdir -p "$dir/kind"
  "$2" setup "$dir/kind" || fail "$2 could not set up a child's folder"
  cp -a "$dir/kind" "$dir/start"
  : >"$dir/ledger"
}
