#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# The IT guide's class share with a teacher and two pupils, each a process with
# ids of its own and the umask 077: Ben hard-links Mia's logs into his
# folder between her games. Her next game keeps her whole history in logs of
# her own, and the teacher's report counts every game and names what was set
# aside. A second round does the same with Ben's read-only copies.
# Usage: classmate_links.sh path/to/docs/schul-it.md path/to/classroom path/to/data
set -euo pipefail
guide=$(realpath "$1")
classroom=$(realpath "$2")
data=$(realpath "$3")
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" = 0 ] || skip "ids of their own need root"
command -v setfacl >/dev/null || skip "setfacl (package acl) is not installed"
command -v setpriv >/dev/null || skip "setpriv is not installed"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
setfacl -m g:0:x "$root" 2>/dev/null || skip "this file system has no ACLs"
setup=$(awk '/<!-- class-setup -->/ {found=1; next} found && /^```sh/ {on=1; next}
             on && /^```/ {exit} on {print}' "$guide")
[ -n "$setup" ] || fail "no class setup block in the guide"
lehrer=47510 klasse=47500
ordner=$root/srv/klassen/3b/kalumo
setup=$(printf '%s\n' "$setup" | grep -vE '^(ordner=|groupadd|usermod|gpasswd)' \
        | sed 's/^sudo //')
( cd "$root" && eval "$setup" ) || fail "the guide's setup did not run"
cp "$classroom" "$root/classroom"
cp -r "$data" "$root/data"
chmod -R a+rX "$root/classroom" "$root/data"
classroom=$root/classroom data=$root/data

as() { # UID GID GROUPS CMD...
  local uid=$1 gid=$2 groups=$3; shift 3
  mkdir -p "$root/home/$uid"; chown "$uid" "$root/home/$uid"
  HOME=$root/home/$uid setpriv --reuid "$uid" --regid "$gid" --groups "$groups" \
    sh -c 'umask 077; exec "$@"' sh "$@"
}
teacher() { as 47601 "$lehrer" "$lehrer" "$@"; }
mia() { as 47701 "$klasse" "$klasse" "$@"; }
ben() { as 47702 "$klasse" "$klasse" "$@"; }

kinder=$ordner/kinder
teacher "$classroom" add "$ordner" Mia "$data" || fail "the teacher could not add Mia"
teacher "$classroom" add "$ordner" Ben "$data" || fail "the teacher could not add Ben"
games=0
for attack in link copy; do
  for _ in 1 2; do
    mia "$classroom" play "$ordner" Mia "$data" || fail "Mia could not play"
    games=$((games + 1))
  done
  before=$root/before
  for log in antworten.csv resultate.txt; do cp "$kinder/mia/$log" "$before.$log"; done
  case $attack in
    link) ben sh -c 'ln "$1/mia/antworten.csv" "$1/ben/.x" &&
                     ln "$1/mia/resultate.txt" "$1/ben/.y"' sh "$kinder" ;;
    copy) ben sh -c 'for log in antworten.csv resultate.txt; do
                       cp "$1/mia/$log" "$1/ben/.c" && chmod 440 "$1/ben/.c" &&
                       mv -f "$1/ben/.c" "$1/mia/$log" || exit 1; done' sh "$kinder" ;;
  esac || fail "Ben could not plant his $attack"
  mia "$classroom" play "$ordner" Mia "$data" || fail "Mia could not play after Ben's $attack"
  games=$((games + 1))
  for log in antworten.csv resultate.txt; do
    [ "$(stat -c %u:%h "$kinder/mia/$log")" = 47701:1 ] || fail "$log is not Mia's own"
    # Everything of before, byte for byte, then this game's lines.
    size=$(stat -c %s "$before.$log")
    cmp -s -n "$size" "$before.$log" "$kinder/mia/$log" || fail "$log lost lines ($attack)"
    [ "$(stat -c %s "$kinder/mia/$log")" -gt "$size" ] || fail "$log lacks the game ($attack)"
  done
  [ "$(grep -c . "$kinder/mia/resultate.txt")" = "$games" ] || fail "not every game ($attack)"
  status=0
  told=$(teacher "$classroom" report "$ordner" Mia "$games" 2>&1) || status=$?
  # Something to tell is a problem for the helper (31); the games are counted below.
  [ "$status" = 31 ] || fail "the report's status $status ($attack): $told"
  printf '%s\n' "$told" | grep -v '^problem: „\(antworten.csv\|resultate.txt\)“ (' \
    | grep -q . && fail "more than the logs set aside ($attack): $told"
  for log in antworten.csv resultate.txt; do
    printf '%s\n' "$told" | grep "^problem: „$log“ (" \
      | grep -q 'Alle stehen auch in der neuen Datei und sind hier gezählt' \
      || fail "the page does not tell $log ($attack): $told"
  done
  # Told once: set aside now, the logs are no longer named when they are fine.
  for log in antworten.csv resultate.txt; do
    rm -f "$kinder/mia/$log".beschaedigt-*
  done
  rm -f "$kinder/ben/.x" "$kinder/ben/.y"
done
grep -q 'lesbaren Zeilen in eine neue Datei übernommen' "$kinder/mia/hinweise.txt" \
  || fail "no note for the teacher"
echo "1 passed, 0 failed"
