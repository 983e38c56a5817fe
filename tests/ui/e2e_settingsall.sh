#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# "Einstellungen für alle" as a teacher meets it, under Xvfb with real X key
# events: two children who differ in their rows, kinds, calm mode and extra
# time are shown as differing (what a screen reader finds on the
# accessibility bus), only the game's length is changed and saved, and both
# keep everything else, byte for byte. With KALUMO_SHOTS set, pictures of
# the dialog go there. Skipped (77) where the accessibility bus cannot start.
# Usage: e2e_settingsall.sh path/to/kalumo path/to/data teacher-password
set -euo pipefail
exe=$(realpath "$1")
data=$(realpath "$2")
password=$3
here=$(dirname "$(realpath "$0")")
XVFB_TOOLS=dbus-run-session
. "$here/xvfb_common.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

kinder=$work/klasse/kinder
game_folder "$kinder/anna" 3 34 2
game_folder "$kinder/ben" 7 78 4
printf '%s\n' Anna > "$kinder/anna/name.txt"
printf '%s\n' Ben > "$kinder/ben/name.txt"
crlf mal "geteilt 7" null > "$kinder/ben/aufgaben.txt"
printf 'ja\n' > "$kinder/ben/ruhig-ueben.txt"
crlf 2500 2026-12-15 fest > "$kinder/ben/zusatzzeit.txt"
for i in $(seq 0 99); do crlf 0; done > "$kinder/ben/geteilt.lrn"
for i in $(seq 0 30); do crlf 0; done > "$kinder/ben/null.lrn"
cp -a "$kinder" "$work/before"
mkdir -p "$work/home"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1 exe=$2 data=$3 client=$4 launcher=$5 password=$6
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
HOME=$work/home "$exe" --manage --children-folder "$work/klasse" --starting-files "$data" \
  >"$work/program.log" 2>&1 &
program=$!
trap 'kill "$program" "$bus" 2>/dev/null || true' EXIT
/usr/bin/python3 "$client" "$work" "$program" "$password" || {
  status=$?
  echo "== the program printed:"; cat "$work/program.log"
  exit "$status"
}
SESSION
xvfb_run "-screen 0 1024x768x24 -fbdir $fbdir" dbus-run-session -- \
  bash "$work/session.sh" "$work" "$exe" "$data" "$here/settingsall_client.py" "$launcher" "$password"

fail() { echo "FAIL: $*"; exit 1; }
settings() { # FOLDER LENGTH ANSWER FEEDBACK CORRECTION ROW
  local rows=() r
  for r in $(seq 10); do [ "$r" = "$6" ] && rows+=(true) || rows+=(false); done
  crlf "$2" "$3" "$4" "$5" "${rows[@]}" | cmp -s - "$1/einstellungen.lrn" \
    || fail "$1/einstellungen.lrn: $(tr '\r\n' ' ,' < "$1/einstellungen.lrn")"
}
settings "$kinder/anna" 180 20 1 2 3
settings "$kinder/ben" 180 20 1 4 7
for file in aufgaben.txt ruhig-ueben.txt zusatzzeit.txt geteilt.lrn null.lrn basis.lrn; do
  cmp -s "$work/before/ben/$file" "$kinder/ben/$file" || fail "Ben's $file changed"
done
for file in aufgaben.txt ruhig-ueben.txt zusatzzeit.txt; do
  [ ! -e "$kinder/anna/$file" ] || fail "Anna got a $file"
done
echo "1 passed, 0 failed"
