#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A class whose pupils log in as themselves, on homes laid out as a school
# server keeps them (tests/support/school_homes.sh), used by a teacher and
# the pupils, each a process with ids of its own and the umask 077: two
# pupils play in their own folders, one has not played, one home the teacher
# may only read, one whose Kalumo folder is a link to a classmate's. The
# teacher lists them, sets the game for all (the read-only home and the link
# named, the rest written, a Kalumo folder made for the one who has not
# played); each pupil then finds the teacher's settings, replaces them and
# plays a whole game; the teacher's report names all with their timings.
# Usage: homes_setup.sh school_homes.sh classroom kalumo data
set -euo pipefail
fixture=$(realpath "$1")
classroom=$(realpath "$2")
kalumo=$(realpath "$3")
data=$(realpath "$4")
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" = 0 ] || skip "ids of their own need root"
command -v setpriv >/dev/null || skip "setpriv is not installed"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
lehrer=47510
homes=$root/srv/students/5a
status=0
"$fixture" "$homes" "$lehrer" ben:47601 lea:47602:r mia:47603 noah:47604 finn:47605 \
  || status=$?
[ "$status" = 0 ] || { [ "$status" = 77 ] && skip "no ACLs here"; fail "the homes"; }
# The helpers and the starting files where the other ids can reach them.
cp "$classroom" "$kalumo" "$root/"
cp -r "$data" "$root/data"
chmod -R a+rX "$root/classroom" "$root/kalumo" "$root/data"
classroom=$root/classroom kalumo=$root/kalumo data=$root/data

as() { # UID GID CMD...
  local uid=$1 gid=$2; shift 2
  mkdir -p "$root/home/$uid"; chown "$uid" "$root/home/$uid"
  HOME=$root/home/$uid XDG_CONFIG_HOME=$root/home/$uid/.config TZ=UTC \
    setpriv --reuid "$uid" --regid "$gid" --clear-groups sh -c 'umask 077; exec "$@"' sh "$@"
}
teacher() { as 47501 "$lehrer" "$@"; }
pupil() { local uid=$1; shift; as "$uid" "$uid" "$classroom" "$@"; }

pupil 47601 own-play "$homes/ben/Kalumo" "$data" || fail "Ben could not play (status $?)"
pupil 47601 own-play "$homes/ben/Kalumo" "$data" || fail "Ben's second game (status $?)"
pupil 47602 own-play "$homes/lea/Kalumo" "$data" || fail "Lea could not play (status $?)"
pupil 47603 own-play "$homes/mia/Kalumo" "$data" || fail "Mia could not play (status $?)"
# Finn's Kalumo folder leads to Mia's: Kalumo must not follow it.
as 47605 47605 ln -s ../mia/Kalumo "$homes/finn/Kalumo"
printf 'Hacker\r\n' | as 47603 47603 sh -c "cat > '$homes/mia/Kalumo/name.txt'"

listed=$(teacher "$classroom" homes-list "$homes") || fail "the teacher could not list the class"
expected='ben|gespielt
finn|nicht lesbar
lea|gespielt
mia|gespielt
noah|noch nicht gespielt'
[ "$listed" = "$expected" ] || fail "the class listed as:
$listed"

refused=$(teacher "$classroom" homes-settings "$homes" "$data" 90) \
  || fail "the teacher's settings for all failed (status $?)"
grep -q '^finn: .*Verknüpfung' <<<"$refused" || fail "Finn's planted link was not named: $refused"
grep -qi '^lea: .*keine Berechtigung' <<<"$refused" || fail "Lea's read-only home was not named: $refused"
[ "$(wc -l <<<"$refused")" = 2 ] || fail "more than the two were refused: $refused"
[ -z "$(find "$homes/lea" -name '.*' ! -name '.kalumo-*' ! -name '.*.gut')" ] \
  || fail "something half-written was left in Lea's home"
[ "$(head -n1 "$homes/mia/Kalumo/einstellungen.lrn" | tr -d '\r')" = 90 ] \
  || fail "Mia's settings were not written"
[ "$(stat -c %u "$homes/mia/Kalumo/einstellungen.lrn")" = 47501 ] \
  || fail "the teacher's file is expected to be the teacher's"
[ -d "$homes/noah/Kalumo" ] || fail "no Kalumo folder was made for Noah"
[ -L "$homes/finn/Kalumo" ] || fail "Finn's link was replaced"

for p in 47601:ben 47603:mia 47604:noah; do
  uid=${p%%:*} name=${p#*:}
  pupil "$uid" own-check "$homes/$name/Kalumo" 90 \
    || fail "$name could not use what the teacher set (status $?)"
  pupil "$uid" own-play "$homes/$name/Kalumo" "$data" \
    || fail "$name could not play after the teacher (status $?)"
  pupil "$uid" own-check "$homes/$name/Kalumo" 90 \
    || fail "$name could not replace every file after the game (status $?)"
done

out=$root/report
mkdir "$out"; chown 47501 "$out"
status=0
teacher "$kalumo" --report --class-homes "$homes" --output "$out/bericht.html" >/dev/null \
  || status=$?
[ "$status" = 1 ] || fail "the report ended with status $status, not 1 for Finn's unreadable link"
[ -s "$out/bericht.html" ] || fail "no report was written"
text=$(sed -e 's/<[^>]*>/ /g' "$out/bericht.html" | tr -s ' \n' ' ')
for name in ben lea mia noah; do
  grep -q "Lernbericht: $name" <<<"$text" || fail "the report has no page of $name"
done
grep -q 'finn (nicht lesbar)' <<<"$text" || fail "the report does not name Finn as unreadable"
grep -q 'Klasse 5a' <<<"$text" || fail "the class is not named by its folder"
pages=$(grep -o 'Lernbericht: [a-z][a-z]*' <<<"$text" | tr '\n' ' ')
[ "$pages" = "Lernbericht: ben Lernbericht: lea Lernbericht: mia Lernbericht: noah " ] \
  || fail "the pages are not in German order: $pages"
grep -q 'Gespielt mit' <<<"$text" || fail "the report shows no timings"
# Ben: two games of 120 s, then one of 90 s (the teacher's), as runs of their own.
ben=$(sed -n '/Lernbericht: ben/,/Lernbericht: finn/p' <<<"$text")
grep -qE '2 120 s mit Uhr keine Malaufgaben' <<<"$ben" || fail "Ben's first two games: $ben"
grep -qE '1 90 s mit Uhr keine Malaufgaben' <<<"$ben" || fail "Ben's game after the teacher: $ben"
echo "1 passed, 0 failed"
