#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A screen reader's view of a whole game, on the real accessibility bus:
# under Xvfb and a private D-Bus session with the AT-SPI bus, the client
# (Debian's pyatspi, what Orca is built on) finds Kalumo, starts a game by
# the button's action, reads each problem, answers by key presses and checks
# what is announced at each step, then the files. Skipped (77) only where
# the bus cannot start.
# Usage: atspi_test.sh path/to/kalumo
set -euo pipefail
exe=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
XVFB_TOOLS=dbus-run-session
. "$here/xvfb_common.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

# 30 s game, 10 s per problem, verdict 5 s (long enough to be read from the
# bus), correction 5 s, row 3 only; 3 x 4 (line 35) at 5 is the only fact
# asked: right twice, wrong once, then late between 25 and 29 s, its
# correction still on screen when the game ends (the score stays).
crlf 30 10 5 5 false false true false false false false false false false > "$work/einstellungen.lrn"
for i in $(seq 0 99); do [ "$i" = 34 ] && crlf 5 || crlf 9; done > "$work/basis.lrn"
: > "$work/resultate.txt"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 client=$3 launcher=$4
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
(cd "$work" && exec "$exe") >"$work/program.log" 2>&1 &
program=$!
trap 'kill "$program" "$bus" 2>/dev/null || true' EXIT
status=0
/usr/bin/python3 "$client" "$work" || status=$?
if [ "$status" = 0 ]; then
  # The client ended the program with "Beenden": it must have gone cleanly.
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
  program_status=0; wait "$program" || program_status=$?
  [ "$program_status" = 0 ] || { echo "FAIL: the program exited with $program_status"; cat "$work/program.log"; exit 1; }
fi
exit "$status"
SESSION

status=0
xvfb_run "-screen 0 1024x768x24" dbus-run-session -- \
  bash "$work/session.sh" "$work" "$exe" "$here/atspi_client.py" "$launcher" || status=$?
exit "$status"
