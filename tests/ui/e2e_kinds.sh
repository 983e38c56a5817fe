#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A child's game of Malaufgaben and Geteiltaufgaben under Xvfb, with real X
# key events: the problems take turns, each read as a screen reader finds it
# on the accessibility bus (its numbers and its sign) and answered; the
# answer log names each problem's operation, and each kind's score file
# keeps its own facts' steps. Skipped (77) where the accessibility bus
# cannot start.
# Usage: e2e_kinds.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
XVFB_TOOLS=dbus-run-session
. "$here/xvfb_common.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

# Row 7 only, a 30 s game, 20 s per problem: 6 · 7 (line 68) the only weak
# multiplication, 42 : 7 (the same line of geteilt.lrn) the only weak division.
child=$work/klasse/kinder/mia
game_folder "$child" 7 67 2
printf '%s\n' Mia > "$child/name.txt"
crlf mal geteilt > "$child/aufgaben.txt"
for i in $(seq 0 99); do [ "$i" = 67 ] && crlf 0 || crlf 5; done > "$child/geteilt.lrn"
mkdir -p "$work/home"

xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" dbus-run-session -- \
  bash "$here/atspi_session.sh" "$work" "$exe" "$data" "$here/kinds_client.py" "$launcher"
echo "1 passed, 0 failed"
