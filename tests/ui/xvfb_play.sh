# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Sourced by the scripts that run inside Xvfb: keys and games as a child
# meets them, with real X key events. $XVFB_PLAY names this file.
fail() { echo "FAIL: $*"; exit 1; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

# Starts the program EXE in FOLDER and sets $pid and $win, its game window,
# focused; the program is killed when the script ends early.
start_in_folder() { # FOLDER EXE
  cd "$1"
  "$2" & pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo$' | head -1)
  xdotool windowfocus --sync "$win"
}

# Starts a game in WINDOW and answers once.
play() { # WINDOW ANSWER
  xdotool windowfocus --sync "$1"; sleep 0.3
  key Return; xdotool type "$2"; key Return
}

# For the programs in $pids: closes each one's end-of-game message, presses
# "Beenden" in each WINDOW, and fails unless every program ends with status 0.
end_games() { # WINDOW...
  local pid box win status
  for pid in "${pids[@]}"; do
    box=$(timeout 60 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Kalumo 4.0$' | head -1) \
      || fail "no end-of-game message"
    xdotool windowfocus --sync "$box"; sleep 0.3; key Return
  done
  for win in "$@"; do
    xdotool windowfocus --sync "$win"; sleep 0.3
    key Tab; key Return # "Beenden"
  done
  for pid in "${pids[@]}"; do
    status=0
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    wait "$pid" || status=$?
    [ "$status" = 0 ] || fail "a Kalumo exited with status $status"
  done
}
