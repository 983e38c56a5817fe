#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Run inside Xvfb and a session bus: the accessibility bus, the chooser of
# $work/klasse (one child, so the child's window opens at once) and a
# client of the bus that plays it; what the program printed when the client fails.
# Usage: atspi_session.sh WORK EXE DATA CLIENT LAUNCHER
set -euo pipefail
work=$1 exe=$2 data=$3 client=$4 launcher=$5
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
HOME=$work/home "$exe" --children --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/program.log" 2>&1 &
program=$!
trap 'kill "$program" "$bus" 2>/dev/null || true' EXIT
/usr/bin/python3 "$client" "$work" "$program" || {
  status=$?
  echo "== the program printed:"; cat "$work/program.log"
  exit "$status"
}
