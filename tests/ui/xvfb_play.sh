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

# For the programs in $pids, children's windows: waits for each game's end
# (its results line in FOLDER), closes the result with "Weiter" once its
# first second is over, presses "Beenden" after the next second, and fails
# unless every program ends with status 0.
end_games() { # WINDOW:FOLDER...
  local pid pair win folder status
  for pair in "$@"; do
    win=${pair%%:*} folder=${pair#*:}
    for _ in $(seq 300); do [ -s "$folder/resultate.txt" ] && break; sleep 0.2; done
    [ -s "$folder/resultate.txt" ] || fail "no end of the game in $folder"
  done
  sleep 1.2
  for pair in "$@"; do
    win=${pair%%:*}
    xdotool windowfocus --sync "$win"; sleep 0.3
    key Return # "Weiter"
  done
  sleep 1.2
  for pair in "$@"; do
    win=${pair%%:*}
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
