#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A child's window on the screens schools have, under Xvfb with openbox:
# 1366 × 768 and 1024 × 768, 1366 × 768 with a 32-pixel panel at its foot,
# and 2732 × 1536 scaled by 2. layout_client.py measures it with real keys
# (the window's share of the work area, the grids, the digits in dark
# pixels, the result page);
# with KALUMO_SHOTS set the pictures it looked at are kept there. With
# KALUMO_FOLDER_REFERENCE naming another build of kalumo, the window of the
# program started in a folder must look the same in both, pixel for pixel.
# Usage: layout_xvfb.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
if [ -n "${KALUMO_SHOTS:-}" ]; then
  mkdir -p "$KALUMO_SHOTS"
  KALUMO_SHOTS=$(realpath "$KALUMO_SHOTS")
  export KALUMO_SHOTS
fi
XVFB_TOOLS="dbus-run-session openbox xprop xdpyinfo xwininfo"
. "$here/xvfb_common.sh"
python3 -c "import tkinter" 2>/dev/null || skip "python3-tk is not installed"
launcher=/usr/libexec/at-spi-bus-launcher
today=$(date +%s)
day() { date -u -d "@$((today - $1 * 86400))" +%Y-%m-%d; }

# Mia practises row 7 of all three kinds in a 40 s game, 6 s a problem;
# every fact of it answered right and quickly once three days ago, so that
# what she answers right today becomes known.
class() {
  rm -rf "$work/klasse" "$work/home"
  local child=$work/klasse/kinder/mia
  mkdir -p "$child" "$work/home"
  printf '%s\n' Mia > "$child/name.txt"
  crlf 40 6 1 2 false false false false false false true false false false > "$child/einstellungen.lrn"
  for i in $(seq 0 99); do crlf 3; done > "$child/basis.lrn"
  for i in $(seq 0 99); do crlf 3; done > "$child/geteilt.lrn"
  for i in $(seq 0 30); do crlf 3; done > "$child/null.lrn"
  crlf mal "geteilt 7" null > "$child/aufgaben.txt"
  : > "$child/resultate.txt"
  {
    echo "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art"
    for a in $(seq 0 10); do
      echo "$(day 3)T09:14:03+00:00;$a;7;$(( a * 7 ));richtig;nein;400;1200;0;mal"
      echo "$(day 3)T09:14:13+00:00;7;$a;$(( a * 7 ));richtig;nein;400;1200;0;mal"
      echo "$(day 3)T09:14:23+00:00;$(( a * 7 ));7;$a;richtig;nein;400;1200;0;geteilt"
      echo "$(day 3)T09:14:33+00:00;0;$a;0;richtig;nein;400;1200;0;mal"
      echo "$(day 3)T09:14:43+00:00;$a;0;0;richtig;nein;400;1200;0;mal"
      [ "$a" = 0 ] || echo "$(day 3)T09:14:53+00:00;0;$a;0;richtig;nein;400;1200;0;geteilt"
    done
  } > "$child/antworten.csv"
}
# Each screen is a server, a session bus, a class and a folder of its own:
# the four are measured side by side, each told whole once it is done.
play() { # SCREEN PANEL [SCALE]
  local name=$1-${2:-0}-${3:-1}
  (
    work=$work/$name fbdir=$fbdir/$name
    mkdir -p "$work" "$fbdir"
    export XVFB_FB=$fbdir/Xvfb_screen0 QT_SCALE_FACTOR=${3:-1}
    class
    xvfb_run "-screen 0 ${1}x24 -fbdir $fbdir" dbus-run-session -- \
      bash "$here/layout_session.sh" "$work" "$exe" "$data" "$launcher" "${2:-0}"
  ) >"$work/$name.log" 2>&1 &
  screens+=("$!:$name:== $1${2:+, a panel of $2 px}${3:+, scaled by $3}")
}
screens=()
play 1366x768
play 1024x768
play 1366x768 32
# At twice the pixels, scaled by Qt: the 1366 × 768 layout, drawn finely.
play 2732x1536 0 2
failed=0
for screen in "${screens[@]}"; do
  IFS=: read -r pid name title <<<"$screen"
  status=0
  wait "$pid" || status=$?
  echo "$title"
  cat "$work/$name.log"
  [ "$status" = 0 ] || failed=$status
done
[ "$failed" = 0 ] || exit "$failed"

# The program started in a folder: its fixed window as designed, the same
# size at both screens.
folder_window() { # EXE SCREEN OUT
  rm -rf "$work/ordner"; mkdir -p "$work/ordner"
  game_folder "$work/ordner" 3 34 2
  xvfb_run "-screen 0 ${2}x24 -fbdir $fbdir" bash "$here/folder_window_session.sh" \
    "$work/ordner" "$1" "$3"
}
for size in 1366x768 1024x768; do
  folder_window "$exe" "$size" "$work/folder-$size.png"
  out=$(cat "$work/folder-$size.png.where")
  echo "folder's program at $size: $out"
  case $out in "window 688x446 at "*) ;; *) echo "FAIL: the folder's window grew"; exit 1 ;; esac
  [ -z "${KALUMO_SHOTS:-}" ] || cp "$work/folder-$size.png" "$KALUMO_SHOTS/layout_folder_$size.png"
  if [ -n "${KALUMO_FOLDER_REFERENCE:-}" ]; then
    folder_window "$(realpath "$KALUMO_FOLDER_REFERENCE")" "$size" "$work/reference-$size.png"
    before=$(cat "$work/reference-$size.png.where")
    [ "$out" = "$before" ] || { echo "FAIL: the folder's window moved: $out, before $before"; exit 1; }
    cmp "$work/folder-$size.png" "$work/reference-$size.png" ||
      { echo "FAIL: the folder's window differs from the reference's at $size"; exit 1; }
    echo "the same pixels as $KALUMO_FOLDER_REFERENCE"
  fi
done
