#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Pupils' homes on a file system without ACLs (a ramfs in a mount namespace
# of its own), each home 0770 and the pupil's, its group the one the
# teachers reach it by; the teacher and the pupils are processes with ids
# of their own and the umask 077, each pupil's own group the whole class's.
# Lea is in her home's group, Ben is not, Noah has not played. Lea's first
# game makes a folder of her home's group that the teacher reads; Ben's is
# closed to all but him, never open to the class's group; the teacher's list,
# the setup of the homes and the report say which is which.
# Usage: homes_without_acls.sh classroom pupil kalumo data
set -euo pipefail
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" = 0 ] || skip "ids of their own need root"
for tool in setpriv unshare mount; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if [ -z "${KALUMO_OWN_MOUNTS:-}" ]; then
  unshare -m true 2>/dev/null || skip "no mount namespaces"
  exec env KALUMO_OWN_MOUNTS=1 unshare -m --propagation private "$0" "$@"
fi

root=$(mktemp -d)
trap 'umount "$root/srv" 2>/dev/null; rm -rf "$root"' EXIT
chmod 755 "$root"
for tool in "$1" "$2" "$3"; do cp "$tool" "$root/"; done
cp -r "$4" "$root/data"
chmod -R a+rX "$root"
classroom=$root/$(basename "$1") pupil=$root/$(basename "$2") kalumo=$root/$(basename "$3")
data=$root/data
mkdir "$root/srv"
mount -t ramfs ramfs "$root/srv" || skip "no ramfs here"
if setfacl -m g:0:x "$root/srv" 2>/dev/null; then fail "the ramfs keeps ACLs"; fi

klasse=48200 lehrer=48210 lea_home=48211
homes=$root/srv/students/4d
mkdir -p "$homes"
chmod -R 755 "$root/srv"
home() { # LOGIN UID GROUP
  mkdir -p "$homes/$1/.config/kalumo"
  echo 'eigener-ordner=Kalumo' >"$homes/$1/.config/kalumo/kalumo.conf"
  chown -R "$2:$3" "$homes/$1"
  chmod 0770 "$homes/$1"
}
home ben 48201 "$lehrer"
home lea 48202 "$lea_home"
home noah 48203 "$lehrer"

pupil() { # UID LOGIN GROUPS CMD...
  local uid=$1 login=$2 groups=$3; shift 3
  env HOME="$homes/$login" XDG_CONFIG_HOME= USER="$login" TZ=UTC \
    setpriv --reuid "$uid" --regid "$klasse" --groups "$groups" \
    sh -c 'umask 077; exec "$@"' sh "$pupil" "$@"
}
teacher() {
  HOME=$root TZ=UTC setpriv --reuid 48301 --regid "$lehrer" --groups "$lehrer,$lea_home" \
    sh -c 'umask 077; exec "$@"' sh "$@"
}

pupil 48201 ben "$klasse" play "$data" >/dev/null || fail "Ben could not play"
pupil 48202 lea "$klasse,$lea_home" play "$data" >/dev/null || fail "Lea could not play"

# Each folder as the pupil's first game made it: mode, owner and group.
while IFS='|' read -r login expected; do
  got=$(stat -c '%a %u:%g' "$homes/$login/Kalumo")
  [ "$got" = "$expected" ] || fail "$login's folder is $got, not $expected"
done <<EOT
ben|700 48201:$klasse
lea|2770 48202:$lea_home
EOT
# What Lea's game made inside has her home's group too, which lets the teacher in.
[ -z "$(find "$homes/lea/Kalumo" ! -group "$lea_home")" ] || fail "a file of Lea's lost her home's group"
teacher "$pupil" read "$homes/lea/Kalumo" 1 || fail "the teacher cannot read Lea's game"

listed=$(teacher "$classroom" homes-list "$homes") || fail "the teacher could not list the class"
[ "$listed" = $'ben|nicht lesbar\nlea|gespielt\nnoah|noch nicht gespielt' ] \
  || fail "the class listed as: $listed"

# The setup of the homes: what each line says, for each pupil.
told=$(teacher "$classroom" homes-settings "$homes" "$data" 90) || fail "settings for all failed"
while IFS='|' read -r login text; do
  line=$(grep "^$login: " <<<"$told") || fail "nothing said of $login: $told"
  case "$line" in *"$text"*) ;; *) fail "$login was told: $line" ;; esac
done <<EOT
ben|Der Kalumo-Ordner „$homes/ben/Kalumo“ ist vorhanden, aber nicht lesbar (keine Berechtigung). Er hat die Gruppe $klasse, der persönliche Ordner die Gruppe $lehrer
lea|„$homes/lea/Kalumo“ liegt auf einem Laufwerk, das keine ACLs speichert
noah|Das Kind legt seinen Ordner beim ersten Spiel selbst an, doch es ist vielleicht nicht in der Gruppe $lehrer des persönlichen Ordners
EOT
[ ! -e "$homes/noah/Kalumo" ] || fail "a folder Noah could not change was made for him"

mkdir "$root/out" && chown 48301 "$root/out"
status=0
teacher "$kalumo" --report --class-homes "$homes" --output "$root/out/bericht.html" >/dev/null \
  2>"$root/out/told" || status=$?
[ "$status" = 1 ] || fail "the report ended with $status, not 1 for Ben's folder"
text=$(sed -e 's/<[^>]*>/ /g' "$root/out/bericht.html" | tr -s ' \n' ' ')
for said in '1 von 3 Kindern haben schon gespielt · von 1 ist der Ordner nicht lesbar' \
    'Ordner vorhanden, aber nicht lesbar (1): ben.' 'Noch ohne Spiel (1): noah.' 'Lernbericht: lea'; do
  grep -qF "$said" <<<"$text" || fail "the report does not say „$said“"
done
echo "1 passed, 0 failed"
