# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Sourced by the tests that play the real program under Xvfb: skips (77)
# where Xvfb, xdotool or a tool named in $XVFB_TOOLS is missing, makes $work
# (removed on exit), $xvfb_first (for xvfb-run -n) and the crlf helper for
# data files.
# Usage: [XVFB_TOOLS="tool ..."] . xvfb_common.sh
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in xvfb-run xdotool ${XVFB_TOOLS:-}; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
# Tests run side by side: each starts its search for a free display at a
# number of its own, so that two never race for the same one.
xvfb_first=$((100 + RANDOM % 800))
xvfb-run -a -n "$xvfb_first" true 2>/dev/null || skip "Xvfb cannot start here"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
crlf() { printf '%s\r\n' "$@"; }
