#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# The program started in a folder reads no kalumo.conf: with a broken one of
# the user's and, as root, of the administrator's (shown as
# /etc/kalumo/kalumo.conf in a mount namespace of its own, the real /etc
# untouched), it starts, plays a game by keyboard and quits with its four
# files, while the kalumo command is refused by the same files.
# Usage: e2e_broken_conf.sh path/to/kalumo
set -euo pipefail
exe=$(realpath "$1")

. "$(dirname "$(realpath "$0")")/xvfb_common.sh"
game_folder "$work/spiel" 3 34 2
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME/kalumo" "$work/etc/kalumo"
printf 'klassenordner=\nklasse=3a\n' > "$XDG_CONFIG_HOME/kalumo/kalumo.conf"
printf 'klassenordner=/srv/3a\nklassenordner=/srv/3b\n' > "$work/etc/kalumo/kalumo.conf"
inside=()
if [ "$(id -u)" = 0 ] && unshare -m --propagation private \
     sh -c 'mount -t overlay overlay -o lowerdir="$0":/etc /etc' "$work/etc" 2>/dev/null; then
  inside=(unshare -m --propagation private
          sh -c 'mount -t overlay overlay -o lowerdir="$0":/etc /etc && exec "$@"' "$work/etc")
  broken=/etc/kalumo/kalumo.conf
else
  echo "NOTE: only the user's kalumo.conf (the administrator's needs root and mount namespaces)"
  broken=$XDG_CONFIG_HOME/kalumo/kalumo.conf
fi

fail() { echo "FAIL: $*"; exit 1; }
# The files are broken, and the kalumo command says so.
status=0
told=$("${inside[@]}" "$exe" --report --output "$work/b.html" 2>&1) || status=$?
[ "$status" = 2 ] || fail "the report with a broken kalumo.conf exited with $status: $told"
[[ "$told" == *"Die Einstellungsdatei „$broken“ ist fehlerhaft: Zeile "* ]] || fail "told: $told"

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
. "$XVFB_PLAY"
start_in_folder "$1" "$2"
key Return                  # "Spiel starten" has the focus
wait_until 10 "first problem" problem_shown "$win"
xdotool type 12; key Return # right
# The game ends after 30 seconds with a message; Enter dismisses it.
wait_until 60 "end of the game" box_open "$pid"
focus_box
xdotool key Return
wait_until 10 "closing of the message" box_closed
xdotool windowfocus --sync "$win"
key Tab                     # from "Spiel starten" to "Beenden"
key Return
wait_until 30 "end after Beenden" process_ended "$pid"
status=0; wait "$pid" || status=$?
trap - EXIT
[ "$status" = 0 ] || { echo "FAIL: the program exited with status $status"; exit 1; }
PLAY

export QT_QPA_PLATFORM=xcb
xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" "${inside[@]}" bash "$work/play.sh" "$work/spiel" "$exe"

results=$(tr -d '\r' < "$work/spiel/resultate.txt")
[[ "$results" == *" Uhr: Zeit: 30  //  Richtig: 1  //   Falsch: 0 // zu langsam: "* ]] \
  || fail "results line: $results"
[ "$(ls "$work/spiel" | tr '\n' ' ')" = "basis.lrn einstellungen.lrn resultate.txt uebersicht.txt " ] \
  || fail "files beside the four: $(ls "$work/spiel")"
[ ! -e "$work/b.html" ] || fail "the refused report was written"
echo "1 passed, 0 failed"
