# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Sourced by the tests that play the real program under Xvfb: skips (77)
# where Xvfb, xauth, xdotool, python3 or a tool named in $XVFB_TOOLS is
# missing or Xvfb cannot start, makes $work (removed on exit), xvfb_run, the
# crlf helper for data files, and for the scripts run inside Xvfb
# $XVFB_PLAY, $XVFB_PYTHON and $XVFB_FB, the frame buffer of a server given
# -fbdir "$fbdir".
# Usage: [XVFB_TOOLS="tool ..."] . xvfb_common.sh
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in Xvfb xauth mcookie xdotool python3 ${XVFB_TOOLS:-}; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
fbdir=$(mktemp -d)
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -rf "$work" "$fbdir"' EXIT

# Runs COMMAND with DISPLAY on an Xvfb of its own, started with SERVER_ARGS.
# The server takes the first free display itself (-displayfd), so that tests
# run side by side never race for one; a cookie of its own keeps others out.
xvfb_run() { # "SERVER_ARGS" COMMAND...
  local args=$1 cookie display status=0 x=$work/.xvfb
  shift
  rm -rf "$x"; mkdir "$x"
  cookie=$(mcookie)
  : > "$x/server"; : > "$x/client"
  xauth -q -f "$x/server" add :0 . "$cookie"
  mkfifo "$x/display"
  # shellcheck disable=SC2086
  # -noreset: a server resets when its last client leaves (the accessibility
  # bus's launcher leaves at once), and a program connecting meanwhile is
  # refused.
  Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$x/server" $args 3>"$x/display" 2>"$x/log" &
  xvfb_pid=$!
  read -r display < "$x/display" || true
  if [ -z "$display" ]; then
    cat "$x/log" >&2
    wait "$xvfb_pid" || true
    xvfb_pid=
    return 1
  fi
  xauth -q -f "$x/client" add ":$display" . "$cookie"
  DISPLAY=:$display XAUTHORITY=$x/client "$@" || status=$?
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  return "$status"
}
xvfb_run "" true 2>/dev/null || skip "Xvfb cannot start here"
export XVFB_FB=$fbdir/Xvfb_screen0
# The interpreter itself, not a launcher in front of it: the scripts look at
# the screen many times a second.
export XVFB_PYTHON
XVFB_PYTHON=$(python3 -c 'import sys; print(sys.executable)')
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
