#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A pupil who logs in as themselves, under Xvfb: "kalumo --own-folder DIR"
# opens the child's window at once, never the chooser, named from the
# account, in a folder it makes and seeds; a second window of the same
# account is refused with the lock's message, and the management tells a
# pupil that there is nothing to manage.
# Usage: e2e_own.sh path/to/kalumo path/to/data
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")

. "$(dirname "$(realpath "$0")")/xvfb_common.sh"
mkdir -p "$work/home"
# The account's name as the window must show it: the full name up to its
# first comma, else the login name.
IFS=: read -r login _ _ _ gecos _ < <(getent passwd "$(id -u)")
name=${gecos%%,*}
[ -n "$name" ] || name=$login

cat > "$work/play.sh" <<'PLAY'
set -euo pipefail
work=$1 exe=$2 data=$3 name=$4
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
. "$XVFB_PLAY"
start() {
  (cd "$work/home" && HOME=$work/home exec "$exe" --children --own-folder Kalumo \
    --starting-files "$data" >>"$work/kalumo.out" 2>&1) &
  pids+=($!)
}
start
window=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "${pids[0]}" --name "^Lernprogramm Kalumo – $name\$" | head -1) \
  || fail "no window named for $name"
! xdotool search --all --pid "${pids[0]}" --name '^Wer übt heute\?$' >/dev/null 2>&1 \
  || fail "a chooser opened"
shot own-window
start
wait_until 30 "refusal of the second window" box_open "${pids[1]}"
shot own-refused
! xdotool search --all --onlyvisible --pid "${pids[1]}" --name '^Lernprogramm Kalumo' >/dev/null 2>&1 \
  || fail "the second window opened"
focus_box
key Return
wait_until 30 "end of the refused Kalumo" process_ended "${pids[1]}"
# The management has nothing for a pupil: it says so before any password.
(cd "$work/home" && HOME=$work/home exec "$exe" --manage --own-folder Kalumo \
  >"$work/manage.out" 2>&1) &
pids+=($!)
wait_until 30 "the management's answer" box_open "${pids[2]}"
focus_box
key Return
wait_until 30 "end of the management" process_ended "${pids[2]}"
status=0; wait "${pids[2]}" || status=$?
[ "$status" = 1 ] || fail "the management ended with status $status"
grep -q "hier gibt es keine Kinder zu verwalten" "$work/manage.out" \
  || fail "the management said: $(cat "$work/manage.out")"
xdotool windowfocus --sync "$window"
key Tab # "Beenden"
press_until 20 "closing by Beenden" Return window_gone "$window"
wait_until 30 "end of the Kalumo" process_ended "${pids[0]}"
wait "${pids[0]}" || fail "the Kalumo exited with status $?"
trap - EXIT
PLAY

export QT_QPA_PLATFORM=xcb
xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" bash "$work/play.sh" "$work" "$exe" "$data" "$name" \
  || { cat "$work/kalumo.out" >&2; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
own=$work/home/Kalumo
for file in basis.lrn einstellungen.lrn resultate.txt; do
  cmp -s "$data/$file" "$own/$file" || fail "$file was not seeded"
done
[ ! -e "$own/name.txt" ] || fail "a name.txt was written"
[ ! -e "$own/.kalumo-sperre" ] || fail "the lock stayed"
[ ! -e "$work/home/.local/share/kalumo" ] || fail "a store of children was made"
echo "1 passed, 0 failed"
