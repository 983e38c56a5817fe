#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Run inside Xvfb: openbox, the program started in FOLDER, and a picture of
# its window's start screen saved as OUT, and the window's place and size
# as OUT.where.
# Usage: folder_window_session.sh FOLDER EXE OUT
set -euo pipefail
. "$XVFB_PLAY"
export QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 & wm=$!
wait_for_window_manager
start_in_folder "$1" "$2"
trap 'kill "$pid" "$wm" 2>/dev/null || true' EXIT
xdotool mousemove 0 0
picture() { # OUT
  local x y w h
  eval "$(xwininfo -id "$win" | sed -n 's/^ *Absolute upper-left X: *\([0-9]*\)/x=\1/p;
    s/^ *Absolute upper-left Y: *\([0-9]*\)/y=\1/p; s/^ *Width: *\([0-9]*\)/w=\1/p;
    s/^ *Height: *\([0-9]*\)/h=\1/p')"
  echo "window ${w}x$h at $x,$y" > "$1.where"
  sleep 1
  screen png "$XVFB_FB" "$1" "$x" "$y" "$w" "$h"
}
picture "$3"
