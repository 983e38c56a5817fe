#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A class moving from its class folder to pupils who log in as themselves,
# every step a process with ids of its own and the umask 077, on homes laid
# out as a school server keeps them: the teacher moves the class folder's
# children into their homes; each pupil's next start finds their scores in
# their own folder, one pupil who had no child there starts anew; the
# teacher lists the class, sets the game for all; the pupils play with it
# and can replace all of it; the teacher's report has every game.
# Usage: school_day.sh school_homes.sh classroom pupil kalumo data
set -euo pipefail
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" = 0 ] || skip "ids of their own need root"
command -v setpriv >/dev/null || skip "setpriv is not installed"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
for tool in "$2" "$3" "$4"; do cp "$tool" "$root/"; done
cp -r "$5" "$root/data"
chmod -R a+rX "$root"
classroom=$root/$(basename "$2") pupil=$root/$(basename "$3") kalumo=$root/$(basename "$4")
data=$root/data

lehrer=47910
homes=$root/srv/students/4b
status=0
"$1" "$homes" "$lehrer" mia:47901 ben:47902 noah:47903 || status=$?
[ "$status" = 0 ] || { [ "$status" = 77 ] && skip "no ACLs here"; fail "the homes"; }
for login in mia ben noah; do # each pupil's own kalumo.conf, as the pupil's
  conf=$homes/$login/.config/kalumo
  mkdir -p "$conf"
  echo 'eigener-ordner=~/Kalumo' >"$conf/kalumo.conf"
  chown -R "$(stat -c %u "$homes/$login")" "$homes/$login/.config"
done

teacher() {
  HOME=$root TZ=UTC setpriv --reuid 47801 --regid "$lehrer" --clear-groups \
    sh -c 'umask 077; exec "$@"' sh "$@"
}
pupil() { # UID LOGIN CMD...
  local uid=$1 login=$2; shift 2
  env HOME="$homes/$login" XDG_CONFIG_HOME= USER="$login" TZ=UTC \
    setpriv --reuid "$uid" --regid "$uid" --clear-groups sh -c 'umask 077; exec "$@"' sh "$@"
}

# The class folder as it was: the teacher's, with two children of one game each.
class=$root/srv/klasse-4b
mkdir -p "$class"
chown 47801:"$lehrer" "$class"
chmod 0770 "$class"
for name in Mia Ben; do
  teacher "$classroom" add "$class" "$name" "$data" || fail "the teacher could not add $name"
  teacher "$classroom" play "$class" "$name" "$data" || fail "$name could not play in the class"
done
printf 'mia;Mia\nben;Ben\n' >"$root/liste.csv"

told=$(teacher "$kalumo" --move-class "$class" --pupils "$root/liste.csv" --class-homes "$homes" 2>&1) \
  || fail "the move stopped: $told"
[ -z "$(ls "$class/kinder")" ] || fail "the class folder still holds children: $(ls "$class/kinder")"

for p in 47901:mia 47902:ben 47903:noah; do
  uid=${p%%:*} login=${p#*:}
  named=$(pupil "$uid" "$login" "$pupil" play "$data") || fail "$login could not play at home"
  [ "$named" = "$login" ] || fail "$login's window was named „$named“"
done
teacher "$pupil" read "$homes/mia/Kalumo" 2 || fail "Mia's game of the class folder is not at home"
teacher "$pupil" read "$homes/noah/Kalumo" 1 || fail "Noah's first game is not there"

listed=$(teacher "$classroom" homes-list "$homes") || fail "the teacher could not list the class"
[ "$listed" = $'ben|gespielt\nmia|gespielt\nnoah|gespielt' ] || fail "the class listed as: $listed"
refused=$(teacher "$classroom" homes-settings "$homes" "$data" 90) || fail "settings for all failed"
[ -z "$refused" ] || fail "the teacher's settings were refused: $refused"

for p in 47901:mia 47902:ben 47903:noah; do
  uid=${p%%:*} login=${p#*:}
  pupil "$uid" "$login" "$pupil" play "$data" >/dev/null || fail "$login could not play after the teacher"
  pupil "$uid" "$login" "$classroom" own-check "$homes/$login/Kalumo" 90 \
    || fail "$login could not use or replace what the teacher set (status $?)"
done

mkdir "$root/out" && chown 47801 "$root/out"
teacher "$kalumo" --report --class-homes "$homes" --output "$root/out/bericht.html" >/dev/null \
  || fail "the report of the class did not read everything"
text=$(sed -e 's/<[^>]*>/ /g' "$root/out/bericht.html" | tr -s ' \n' ' ')
pages=$(grep -o 'Lernbericht: [a-z][a-z]*' <<<"$text" | tr '\n' ' ')
[ "$pages" = "Lernbericht: ben Lernbericht: mia Lernbericht: noah " ] || fail "the pages: $pages"
# Mia: the class folder's game and one more at the old length, then one at the teacher's.
mia=$(sed -n '/Lernbericht: mia/,/Lernbericht: noah/p' <<<"$text")
grep -qE ' 2 [0-9]+ s mit Uhr' <<<"$mia" || fail "Mia's games before the teacher: $mia"
grep -qE ' 1 90 s mit Uhr' <<<"$mia" || fail "Mia's game with the teacher's length: $mia"
echo "1 passed, 0 failed"
