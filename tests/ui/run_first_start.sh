#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# ./run.sh as a family meets it, in a fresh clone of this checkout under
# Xvfb: the first start opens a child's window (not the program started in a
# folder) for a first child in play/kinder/, and says so in a few German
# lines; a play/ an older run.sh left keeps its files byte for byte; and
# `./run.sh ordner` opens the program in play/ itself.
# The clone builds nothing: KALUMO_BUILD_DIR points run.sh at this build
# tree, which it only brings up to date.
# Usage: run_first_start.sh path/to/source path/to/build
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")

XVFB_TOOLS=git . "$(dirname "$(realpath "$0")")/xvfb_common.sh"
fail() { echo "FAIL: $*"; exit 1; }
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 || skip "the source is no git checkout"
git clone -q "$source_dir" "$work/clone"
clone=$work/clone
[ ! -e "$clone/play" ] || fail "a fresh clone already has play/"
mkdir "$work/home"

cat > "$work/start.sh" <<'START'
set -euo pipefail
clone=$1 work=$2 out=$3 title=$4
. "$XVFB_PLAY"
cd "$clone"
./run.sh ${RUN_ARGS:-} >"$out" 2>&1 & pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
# The program takes over run.sh's process; its window shows who plays.
win=$(timeout 120 xdotool search --all --sync --onlyvisible --pid "$pid" --name "$title" | head -1) \
  || fail "no window titled $title: $(cat "$out")"
[ -n "$win" ] || fail "no window titled $title: $(cat "$out")"
kill "$pid"; wait "$pid" 2>/dev/null || true
trap - EXIT
START

login=$(id -un)
[[ "$login" =~ ^[a-z0-9][a-z0-9_-]*$ ]] || login=kind
# A home of its own: no kalumo.conf or password of this account's counts.
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
export HOME=$work/home KALUMO_BUILD_DIR=$build QT_QPA_PLATFORM=xcb
runs() { # OUT TITLE [ARGS]
  RUN_ARGS=${3:-} xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" \
    bash "$work/start.sh" "$clone" "$work" "$1" "$2"
}
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

runs "$work/first.out" "^Lernprogramm Kalumo – $login\$"
child=$clone/play/kinder/$login
for f in basis.lrn einstellungen.lrn resultate.txt; do
  cmp -s "$child/$f" "$clone/data/$f" || fail "the first child has no starting $f"
done
said=$(cat "$work/first.out")
grep -q "Fenster der Kinder" <<<"$said" || fail "the terminal does not say what opens: $said"
grep -q "./run.sh ordner" <<<"$said" || fail "the terminal does not name the folder's program: $said"
# A few lines, none of the build's and none in English.
lines=$(grep -c '' <<<"$said")
[ "$lines" -le 8 ] || fail "$lines lines in the terminal: $said"
! grep -qiE 'warning|cmake|built target|\[ *[0-9]+%\]' <<<"$said" || fail "build output shown: $said"
ok "a fresh clone's first ./run.sh opens a child's window, in $lines lines"

# The second start opens the same child and makes none.
runs "$work/second.out" "^Lernprogramm Kalumo – $login\$"
[ "$(ls "$clone/play/kinder")" = "$login" ] || fail "children after two starts: $(ls "$clone/play/kinder")"
ok "a second start opens the same child"

# A play/ an older run.sh left: the four files of the folder's program stay.
rm -rf "$clone/play"
mkdir "$clone/play"
crlf 3 > "$clone/play/basis.lrn"
cp "$clone/data/einstellungen.lrn" "$clone/play/"
crlf "Spiel" > "$clone/play/resultate.txt"
crlf "1 x 1 : 3" > "$clone/play/uebersicht.txt"
cp -a "$clone/play" "$work/play-before"
runs "$work/old.out" "^Lernprogramm Kalumo – $login\$"
for f in basis.lrn einstellungen.lrn resultate.txt uebersicht.txt; do
  cmp -s "$clone/play/$f" "$work/play-before/$f" || fail "play/$f changed"
done
ok "an older play/ keeps its files, and a child's window opens beside them"

runs "$work/folder.out" '^Lernprogramm Kalumo$' ordner
for f in basis.lrn resultate.txt; do
  cmp -s "$clone/play/$f" "$work/play-before/$f" || fail "./run.sh ordner changed play/$f"
done
ok "./run.sh ordner opens the program started in play/"
echo "$checks passed, 0 failed"
