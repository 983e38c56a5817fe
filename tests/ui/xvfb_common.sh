# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Sourced by the tests that play the real program under Xvfb: skips (77)
# where Xvfb, xdotool, python3 or a tool named in $XVFB_TOOLS is missing,
# makes $work (removed on exit), $xvfb_first (for xvfb-run -n), the crlf
# helper for data files, and for the scripts run inside Xvfb $XVFB_PLAY and
# $XVFB_FB, the frame buffer of a server given -fbdir "$fbdir".
# Usage: [XVFB_TOOLS="tool ..."] . xvfb_common.sh
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in xvfb-run xdotool python3 ${XVFB_TOOLS:-}; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
# Tests run side by side: each starts its search for a free display at a
# number of its own, so that two never race for the same one.
xvfb_first=$((100 + RANDOM % 800))
xvfb-run -a -n "$xvfb_first" true 2>/dev/null || skip "Xvfb cannot start here"

work=$(mktemp -d)
fbdir=$(mktemp -d)
trap 'rm -rf "$work" "$fbdir"' EXIT
export XVFB_FB=$fbdir/Xvfb_screen0
crlf() { printf '%s\r\n' "$@"; }
# What the scripts inside Xvfb source for their keys and games.
export XVFB_PLAY
XVFB_PLAY=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/xvfb_play.sh
# The three files of a 30 s game in FOLDER: 20 s per problem, verdict 1 s,
# correction SECONDS, only ROW enabled, the fact on score line LINE (from 0)
# the only weak one.  Usage: game_folder FOLDER ROW LINE SECONDS
game_folder() {
  local rows=() r i
  mkdir -p "$1"
  for r in $(seq 10); do [ "$r" = "$2" ] && rows+=(true) || rows+=(false); done
  crlf 30 20 1 "$4" "${rows[@]}" > "$1/einstellungen.lrn"
  for i in $(seq 0 99); do [ "$i" = "$3" ] && crlf 0 || crlf 5; done > "$1/basis.lrn"
  : > "$1/resultate.txt"
}
