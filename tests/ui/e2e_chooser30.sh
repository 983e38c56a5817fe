#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A class of 30 on a 1024 x 768 screen under Xvfb: the chooser lies on the
# screen, and the thirtieth child is chosen by keyboard; the game window's
# title names that child.
# Usage: e2e_chooser30.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")

. "$(dirname "$(realpath "$0")")/xvfb_common.sh"
mkdir -p "$work/klasse/kinder" "$work/home"
for i in $(seq -w 1 30); do
  mkdir "$work/klasse/kinder/kind-$i"
  printf 'Kind %s\n' "$i" > "$work/klasse/kinder/kind-$i/name.txt"
done

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
work=$1 exe=$2 data=$3
fail() { echo "FAIL: $*"; exit 1; }
HOME=$work/home "$exe" --children --children-folder "$work/klasse" --starting-files "$data" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
chooser=$(timeout 20 xdotool search --sync --onlyvisible --name '^Wer übt heute\?$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$chooser")"
(( X >= 0 && Y >= 0 && X + WIDTH <= 1024 && Y + HEIGHT <= 768 )) \
  || fail "the chooser does not lie on the screen: ${WIDTH}x${HEIGHT}+${X}+${Y}"
xdotool windowfocus --sync "$chooser"
xdotool key End; sleep 0.3
xdotool key Return
timeout 20 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo – Kind 30$' >/dev/null \
  || fail "no game window for Kind 30"
PLAY

export QT_QPA_PLATFORM=xcb
xvfb_run "-screen 0 1024x768x24" bash "$work/play.sh" "$work" "$exe" "$data"
echo "1 passed, 0 failed"
