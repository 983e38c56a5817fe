#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Run inside Xvfb and a session bus: the accessibility bus, the window
# manager openbox, with PANEL a panel of that many pixels at the screen's
# foot, the chooser of $work/klasse (one child: the child's window opens at
# once) and layout_client.py measuring it.
# Usage: layout_session.sh WORK EXE DATA LAUNCHER PANEL
set -euo pipefail
work=$1 exe=$2 data=$3 launcher=$4 panel=$5
here=$(dirname "$(realpath "$0")")
. "$XVFB_PLAY"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
"$launcher" --launch-immediately >/dev/null 2>&1 & pids+=($!)
openbox >"$work/openbox.log" 2>&1 & pids+=($!)
wait_for_window_manager
if [ "$panel" -gt 0 ]; then
  mkfifo "$work/panel"
  "$XVFB_PYTHON" "$here/panel.py" "$panel" >"$work/panel" 2>"$work/panel.log" & pids+=($!)
  read -r ready < "$work/panel" || true
  [ "$ready" = ready ] || { cat "$work/panel.log"; fail "the panel did not start"; }
  # openbox has taken the strip off the work area.
  reserved() { xprop -root -notype _NET_WORKAREA | grep -q ", $(( $(screen_height) - panel ))\(,\|$\)"; }
  screen_height() { xdpyinfo 2>/dev/null | sed -n 's/.*dimensions: *[0-9]*x\([0-9]*\) .*/\1/p'; }
  wait_until 30 "work area without the panel" reserved
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
HOME=$work/home "$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/program.log" 2>&1 &
program=$! pids+=($!)
/usr/bin/python3 "$here/layout_client.py" "$work" "$program" "$panel" || {
  status=$?
  echo "== the program printed:"; cat "$work/program.log"
  exit "$status"
}
