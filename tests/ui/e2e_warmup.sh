#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A child's warm-up under Xvfb, with real X key events: where the teacher
# chose to measure the extra time, five numbers appear before the first
# game where a problem stands (read from the frame buffer) and are heard as
# a problem is (the accessibility bus names each); the child types each,
# and the game follows. Nothing of the warm-up is in antworten.csv or the
# scores; the measurement is in zusatzzeit.txt and in each answer's line.
# Skipped (77) where the accessibility bus cannot start.
# Usage: e2e_warmup.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
XVFB_TOOLS=dbus-run-session
. "$here/xvfb_common.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

# One child, so that the game window opens at once: a 30 s game, 20 s per
# problem, 3 x 4 (line 35) the only weak fact of row 3.
child=$work/klasse/kinder/mia
game_folder "$child" 3 34 2
printf '%s\n' Mia > "$child/name.txt"
crlf 0 "" messen > "$child/zusatzzeit.txt"
cp "$child/basis.lrn" "$work/scores-before"
mkdir -p "$work/home"

xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" dbus-run-session -- \
  bash "$here/atspi_session.sh" "$work" "$exe" "$data" "$here/warmup_client.py" "$launcher"
