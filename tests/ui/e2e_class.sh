#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Two classroom computers on one class folder, under Xvfb: the second runs in
# a UTS namespace of its own with another host name (as root; elsewhere as a
# second process). Both choosers list the class's children; the child playing
# on the first computer is refused on the second; each computer plays another
# child, and both sets of scores land in the class folder.
# Usage: e2e_class.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")

. "$(dirname "$(realpath "$0")")/xvfb_common.sh"
klasse=$work/server/klasse-3a
kinder=$klasse/kinder
for child in anna:Anna:3:34 ben:Ben:7:78; do
  IFS=: read -r folder name row line <<<"$child"
  game_folder "$kinder/$folder" "$row" "$line" 10
  printf '%s\n' "$name" > "$kinder/$folder/name.txt"
done
second=()
if [ "$(id -u)" = 0 ] && unshare --uts true 2>/dev/null; then
  second=(unshare --uts sh -c 'hostname pc-2 && exec "$0" "$@"')
fi

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
work=$1 exe=$2 data=$3 klasse=$4; shift 4
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
. "$XVFB_PLAY"
# Starts a computer's Kalumo (its own home folder) and focuses its chooser.
start() { # NAME [PREFIX...]
  local name=$1; shift
  mkdir -p "$work/$name"
  HOME=$work/$name "$@" "$exe" --children --children-folder "$klasse" --starting-files "$data" \
    >"$work/$name.out" 2>&1 &
  pids+=($!)
  chooser=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "${pids[-1]}" --name '^Wer übt heute\?$' | head -1) \
    || fail "no chooser on $name"
  xdotool windowfocus --sync "$chooser"
}
game() { # PID CHILD
  timeout 30 xdotool search --all --sync --onlyvisible --pid "$1" --name "^Lernprogramm Kalumo – $2\$" | head -1 \
    || fail "no game window for $2"
}
start pc-1
key Return                       # Anna, the first child
anna=$(game "${pids[0]}" Anna) || exit 1
start pc-2 "$@"
key Return                       # Anna again: she plays on pc-1
box=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "${pids[1]}" --name '^Kalumo 4.0$' | head -1) \
  || fail "pc-2 did not refuse Anna"
# Dismisses the busy message and chooses Ben, the child to the right; a key
# that reaches the chooser while the message is still closing is tried again.
ben=
for _ in 1 2 3; do
  box=$(xdotool search --all --onlyvisible --pid "${pids[1]}" --name '^Kalumo 4.0$' | head -1) || true
  if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box"; key Return
    wait_until 10 "closing of the busy message" box_closed "${pids[1]}"
  fi
  xdotool windowfocus --sync "$chooser"
  key Right; key Return
  ben=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "${pids[1]}" --name '^Lernprogramm Kalumo – Ben$' | head -1) && break
done
[ -n "$ben" ] || fail "pc-2 could not choose Ben"
play "$anna" 12
play "$ben" 56
end_games "$anna:$klasse/kinder/anna" "$ben:$klasse/kinder/ben"
trap - EXIT
PLAY

export QT_QPA_PLATFORM=xcb
# The second computer has another host name, which X cookies are bound to.
xvfb_run "-ac -screen 0 1024x768x24 -fbdir $fbdir" bash "$work/play.sh" "$work" "$exe" "$data" "$klasse" "${second[@]}"

fail() { echo "FAIL: $*"; exit 1; }
for child in anna ben; do
  grep -q 'Uhr: Zeit: 30  //  Richtig: 1  //   Falsch: 0' "$kinder/$child/resultate.txt" \
    || fail "$child's results: $(cat "$kinder/$child/resultate.txt")"
  [ ! -e "$kinder/$child/.kalumo-sperre" ] || fail "$child's lock stayed"
done
[ "$(ls "$kinder")" = "$(printf 'anna\nben')" ] || fail "children made from logins: $(ls "$kinder")"
[ ! -e "$work/pc-1/.local/share/kalumo" ] || fail "a local store was made beside the class folder"
echo "1 passed, 0 failed"
