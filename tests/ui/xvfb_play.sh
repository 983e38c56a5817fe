# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Sourced by the scripts that run inside Xvfb: keys and games as a child
# meets them, with real X key events, and waits for what the screen shows.
# $XVFB_PLAY names this file; $XVFB_FB the frame buffer of a server started
# with -fbdir "$(dirname "$XVFB_FB")".
window_gone() { # WINDOW
  ! xdotool search --all --onlyvisible --name '^Lernprogramm Kalumo' 2>/dev/null | grep -qx "$1"
}

# With KALUMO_SHOTS set, a failure leaves a picture of the screen there.
fail() {
  if [ -n "${KALUMO_SHOTS:-}" ] && [ -e "${XVFB_FB:-}" ]; then
    screen png "$XVFB_FB" "$KALUMO_SHOTS/failed-$$.png" || true
  fi
  echo "FAIL: $*"; exit 1
}
# A key at a person's pace.
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

# Runs COMMAND every 0.1 s until it succeeds; fails naming WHAT after SECONDS.
wait_until() { # SECONDS WHAT COMMAND...
  local seconds=$1 what=$2 end=$((SECONDS + $1))
  shift 2
  until "$@"; do
    ((SECONDS < end)) || fail "no $what within $seconds s"
    sleep 0.1
  done
}
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Whether a box titled "Kalumo 4.0" is open (of process PID, or of any).
box_open() { # [PID]
  xdotool search --all --onlyvisible ${1:+--pid "$1"} --name '^Kalumo 4.0$' >/dev/null 2>&1
}
box_closed() { ! box_open "$@"; }
# Sets $box to an open box other than NOT (one that is closing).
find_box() { # [NOT]
  local b
  for b in $(xdotool search --all --onlyvisible --name '^Kalumo 4.0$' 2>/dev/null); do
    if [ "$b" != "${1:-}" ]; then box=$b; return 0; fi
  done
  return 1
}
# Waits for a box other than NOT and gives it the keyboard; sets $box.
focus_box() { # [NOT]
  wait_until 30 "box" find_box "${1:-}"
  xdotool windowfocus --sync "$box"
}

# A window manager has taken the screen once its check window names itself
# and it lists _NET_ACTIVE_WINDOW, which xdotool windowactivate asks for.
window_manager_ready() {
  local check
  check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$check" ] || return 1
  xprop -id "$check" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $check\$" || return 1
  xprop -root -notype _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'
}
# Before the first window is activated: a busy machine starts it slowly.
wait_for_window_manager() { wait_until 60 "window manager on the screen" window_manager_ready; }

screen() { "$XVFB_PYTHON" "$(dirname "$XVFB_PLAY")/screen.py" "$@"; }
# The colours a part of WINDOW (in its own pixels) shows, most common first.
part() { # WINDOW X Y W H
  local geometry WINDOW X Y WIDTH HEIGHT SCREEN
  geometry=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
  eval "$geometry"
  screen colours "$XVFB_FB" $((X + $2)) $((Y + $3)) "$4" "$5"
}
# Whether the part shows COLOUR (#rrggbb) alone.
shows_only() { # WINDOW X Y W H COLOUR
  local colours
  colours=$(part "$@") && [ "$colours" = "$6 $(($4 * $5))" ]
}
# Whether COLOUR is among the colours the part shows.
shows_colour() { # WINDOW X Y W H COLOUR
  local colours
  colours=$(part "$@") && [[ $'\n'"$colours" == *$'\n'"$6 "* ]]
}
# Whether the part shows other than SEEN, an earlier output of part.
changed() { # SEEN WINDOW X Y W H
  local colours
  colours=$(part "${@:2}") && [ "$colours" != "$1" ]
}
# A child's result page covers the window's top left corner with its white
# plate; the start screen and the game leave it teal. The window is raised
# first: windows of two children may lie on top of each other.
result_shown() { # WINDOW
  xdotool windowraise "$1" && shows_only "$1" 24 24 12 6 "#ffffff"
}
result_closed() { # WINDOW
  xdotool windowraise "$1" && shows_only "$1" 24 24 12 6 "#008080"
}

# Starts the program EXE in FOLDER and sets $pid and $win, its game window,
# focused; the program is killed when the script ends early.
start_in_folder() { # FOLDER EXE
  cd "$1"
  "$2" & pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lernprogramm Kalumo$' | head -1)
  xdotool windowfocus --sync "$win"
}

# A problem is open: its first factor shows, black on teal. The keys of an
# answer wait for it: typed into a burst with the Enter that started the
# game, X may stamp both Enters with one time, as it stamps a held key's
# repeats, and the program rightly takes the second for a repeat.
problem_shown() { # WINDOW
  xdotool windowraise "$1" && shows_colour "$1" 240 160 52 52 "#000000"
}

# Starts a game in WINDOW (needs $XVFB_FB) and answers once.
play() { # WINDOW ANSWER
  xdotool windowfocus --sync "$1"
  key Return
  wait_until 30 "first problem" problem_shown "$1"
  xdotool type "$2"; key Return
}

# Presses KEY in the focused window, a press at a time, until COMMAND
# succeeds; fails naming WHAT after SECONDS. For keys that count only after
# a time the program keeps, which nothing on the screen shows.
press_until() { # SECONDS WHAT KEY COMMAND...
  local end=$((SECONDS + $1)) what=$2 name=$3
  shift 3
  until "$@"; do
    ((SECONDS < end)) || fail "no $what within $1 s"
    xdotool key "$name"
    for _ in $(seq 15); do "$@" && return 0; sleep 0.1; done
  done
}

window_gone() { # WINDOW
  ! xdotool search --all --onlyvisible --name '^Lernprogramm Kalumo' 2>/dev/null | grep -qx "$1"
}

# With KALUMO_SHOTS set, a picture of the screen there as NAME.png.
shot() { # NAME
  [ -z "${KALUMO_SHOTS:-}" ] || screen png "$XVFB_FB" "$KALUMO_SHOTS/$1.png"
}

# For the programs in $pids, children's windows (needs $XVFB_FB): waits for
# each game's end (its results line in FOLDER, its result page), closes the
# result with Tab and "Weiter", presses "Beenden" once the start screen
# takes keys, and fails unless every program ends with status 0. Keys on
# "Weiter" count from the result's third second, and on the start screen
# from its second: Return is pressed until it does.
end_games() { # WINDOW:FOLDER...
  local pid pair win folder status
  for pair in "$@"; do
    win=${pair%%:*} folder=${pair#*:}
    wait_until 60 "end of the game in $folder" test -s "$folder/resultate.txt"
    wait_until 30 "result page in $folder" result_shown "$win"
  done
  for pair in "$@"; do
    win=${pair%%:*}
    xdotool windowfocus --sync "$win"
    key Tab # from the page to "Weiter"
    press_until 20 "start screen after Weiter" Return result_closed "$win"
  done
  for pair in "$@"; do
    win=${pair%%:*}
    xdotool windowfocus --sync "$win"
    key Tab # "Beenden"
    press_until 20 "closing by Beenden" Return window_gone "$win"
  done
  for pid in "${pids[@]}"; do
    status=0
    wait_until 30 "end of a Kalumo after Beenden" process_ended "$pid"
    wait "$pid" || status=$?
    [ "$status" = 0 ] || fail "a Kalumo exited with status $status"
  done
}
