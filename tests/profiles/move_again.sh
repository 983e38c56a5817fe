#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# A class folder moved into the pupils' homes in four runs, the teacher and
# each pupil a process with ids of their own and the umask 077, on homes laid
# out as a school server keeps them. Ben plants a link at the move's hidden
# name, Noah a folder of his own: the link goes, Noah's folder stops the move.
# Before the next run Mia plays on in the class folder, Lea in her copy at
# home, Ben in both, and so does Emil, who then replaces the move's note in
# his copy with one of his own, claiming his class folder is as copied. The
# second run, while Mia's window is open at home, leaves her copy alone; the
# next renews it, stops at Ben and names what each home holds; once the
# teacher has put Ben's and Emil's home copies aside the last run finishes.
# Every game of the class folder is then in the homes, replayed file by
# file, and the move leaves no note and no hidden folder.
# Usage: move_again.sh school_homes.sh classroom pupil kalumo data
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

lehrer=48010
homes=$root/srv/students/4c
status=0
"$1" "$homes" "$lehrer" mia:48001 ben:48002 lea:48003 emil:48005 noah:48004 || status=$?
[ "$status" = 0 ] || { [ "$status" = 77 ] && skip "no ACLs here"; fail "the homes"; }
for login in mia ben lea emil noah; do
  conf=$homes/$login/.config/kalumo
  mkdir -p "$conf"
  echo 'eigener-ordner=~/Kalumo' >"$conf/kalumo.conf"
  chown -R "$(stat -c %u "$homes/$login")" "$homes/$login/.config"
done

teacher() {
  HOME=$root TZ=UTC setpriv --reuid 48101 --regid "$lehrer" --clear-groups \
    sh -c 'umask 077; exec "$@"' sh "$@"
}
pupil() { # UID LOGIN CMD...
  local uid=$1 login=$2; shift 2
  env HOME="$homes/$login" XDG_CONFIG_HOME= USER="$login" TZ=UTC \
    setpriv --reuid "$uid" --regid "$uid" --clear-groups sh -c 'umask 077; exec "$@"' sh "$@"
}

class=$root/srv/klasse-4c
mkdir -p "$class"
chown 48101:"$lehrer" "$class"
chmod 0770 "$class"
for name in Mia Ben Lea Emil Noah; do
  teacher "$classroom" add "$class" "$name" "$data" || fail "the teacher could not add $name"
  teacher "$classroom" play "$class" "$name" "$data" || fail "$name could not play in the class"
done
printf 'mia;Mia\nben;Ben\nlea;Lea\nemil;Emil\nnoah;Noah\n' >"$root/liste.csv"

# Ben's link leads to a folder of his; Noah's folder is his own.
pupil 48002 ben sh -c "mkdir '$homes/ben/meins' && echo mir >'$homes/ben/meins/datei' &&
  ln -s meins '$homes/ben/.Kalumo.kopie'"
pupil 48004 noah mkdir "$homes/noah/.Kalumo.kopie"

told=
move() { # EXPECTED-STATUS: runs the move, keeps what the teacher was told
  local status=0
  told=$(teacher "$kalumo" --move-class "$class" --pupils "$root/liste.csv" \
    --class-homes "$homes" 2>&1) || status=$?
  [ "$status" = "$1" ] || fail "the move ended with $status, not $1: $told"
}
# Each run: its exit status, then lines the teacher must read, in this order.
says() {
  local rest=$told line
  for line in "$@"; do
    case "$rest" in *"$line"*) rest=${rest#*"$line"} ;; *) fail "not told „$line“ in order: $told" ;; esac
  done
}
hidden=$homes/noah/.Kalumo.kopie

move 1
says "Kalumo kann „$hidden“ nicht wegräumen" \
  "Übertragen und geprüft:" "  Mia → $homes/mia/Kalumo" "  Ben → $homes/ben/Kalumo" \
  "  Lea → $homes/lea/Kalumo" "  Emil → $homes/emil/Kalumo" "Noch nicht übertragen:" "  Noah" \
  "Der Klassenordner ist unverändert."
[ ! -e "$homes/ben/.Kalumo.kopie" ] && [ ! -L "$homes/ben/.Kalumo.kopie" ] \
  || fail "Ben's link was not removed"
[ "$(cat "$homes/ben/meins/datei")" = mir ] || fail "the folder behind Ben's link was touched"
[ -d "$hidden" ] || fail "Noah's own folder was removed"

# Meanwhile: Mia in the class folder, Lea at home, Ben in both; Noah clears his folder.
teacher "$classroom" play "$class" Mia "$data" || fail "Mia could not play on in the class"
pupil 48003 lea "$pupil" play "$data" >/dev/null || fail "Lea could not play in her copy"
teacher "$classroom" play "$class" Ben "$data" || fail "Ben could not play on in the class"
# Two games: one would leave his copy byte for byte as his class folder's
# (the games' clock is the test's).
for game in 1 2; do
  pupil 48002 ben "$pupil" play "$data" >/dev/null || fail "Ben could not play in his copy"
done
teacher "$classroom" play "$class" Emil "$data" || fail "Emil could not play on in the class"
for game in 1 2; do
  pupil 48005 emil "$pupil" play "$data" >/dev/null || fail "Emil could not play in his copy"
done
# Emil's note: his class folder's folder and the digest of each of its files now.
emils=$class/kinder/emil
note=$(printf 'Kalumo-Kopie 1\nquelle %s\n' "$(stat -c '%d %i' "$emils")"
  for file in "$emils"/* "$emils"/.[!.]*; do
    case "$(basename "$file")" in .kalumo-sperre|.kalumo-schritt) continue ;; esac
    echo "$(stat -c %s "$file"):$(b2sum -l 256 <"$file" | cut -d' ' -f1) $(basename "$file")"
  done)
pupil 48005 emil sh -c "rm -f '$homes/emil/Kalumo/.kalumo-kopie' &&
  cat >'$homes/emil/Kalumo/.kalumo-kopie'" <<<"$note"
pupil 48004 noah rmdir "$hidden"

# Mia's window open on her copy at home: it is not replaced under her.
mkfifo "$root/in" "$root/out"
pupil 48001 mia "$pupil" hold "$data" <"$root/in" >"$root/out" &
holder=$!
exec 4>"$root/in" 3<"$root/out"
read -r -t 30 -u 3 line || fail "Mia's window did not take her copy"
[ "$line" = held ] || fail "Mia's window said: $line"
move 1
says "„Mia“ übt gerade in „$homes/mia/Kalumo“." \
  "Mit einer Kopie eines früheren Aufrufs:" \
  "  Mia → $homes/mia/Kalumo (eine Kopie eines früheren Aufrufs; im Klassenordner wurde seither gespielt, der nächste Aufruf erneuert sie)" \
  "Noch nicht übertragen:" "  Noah" "Der Klassenordner ist unverändert."
exec 4>&-
wait "$holder" || fail "Mia's window did not let go"
exec 3<&-

move 1
says "In „$homes/ben/Kalumo“ liegt Kalumos Kopie von „Ben“ aus einem früheren Aufruf, doch seither wurde dort und im Klassenordner gespielt." \
  "Übertragen und geprüft:" "  Mia → $homes/mia/Kalumo" \
  "Dabei ersetzt" "  Mia → $homes/mia/Kalumo" \
  "Mit einer Kopie eines früheren Aufrufs:" \
  "  Ben → $homes/ben/Kalumo (eine Kopie eines früheren Aufrufs; seither wurde dort und im Klassenordner gespielt" \
  "  Lea → $homes/lea/Kalumo (eine Kopie eines früheren Aufrufs, in der seither gespielt wurde;" \
  "  Emil → $homes/emil/Kalumo (eine Kopie eines früheren Aufrufs, die seither verändert wurde)" \
  "Noch nicht übertragen:" "  Noah" "Der Klassenordner ist unverändert."
case "$told" in *"Noch nicht übertragen:"*"Ben"*|*"Noch nicht übertragen:"*"Lea"*|*"Noch nicht übertragen:"*"Emil"*) fail "a copy told as not copied: $told" ;; esac

# The teacher keeps Ben's and Emil's class folders and puts their home copies aside.
for login in ben emil; do teacher mv "$homes/$login/Kalumo" "$homes/$login/Kalumo-zuhause"; done
move 0
says "Übertragen und geprüft:" "  Ben → $homes/ben/Kalumo" "  Emil → $homes/emil/Kalumo" \
  "  Noah → $homes/noah/Kalumo" \
  "Schon bei einem früheren Aufruf übertragen:" "  Mia → $homes/mia/Kalumo" "  Lea → $homes/lea/Kalumo" \
  "Aus dem Klassenordner nach entfernt/ gelegt:" "Alle Kinder sind in ihren persönlichen Ordnern."

# Every game of the class folder, replayed against the home: what the class
# folder held is the home's, file by file; Lea's home goes on from it.
for p in mia:Mia:2 ben:Ben:2 lea:Lea:1 emil:Emil:2 noah:Noah:1; do
  IFS=: read -r login name games <<<"$p"
  aside=
  for folder in "$class"/entfernt/*/; do
    [ "$(tr -d '\r\n' <"$folder/name.txt")" = "$name" ] && aside=${folder%/}
  done
  [ -n "$aside" ] || fail "$name was not set aside in entfernt/"
  home=$homes/$login/Kalumo
  [ "$(grep -c . "$aside/resultate.txt")" = "$games" ] || fail "$name's class folder has not $games games"
  for file in "$aside"/*; do
    base=$(basename "$file")
    if [ "$login" = lea ] && [ "$base" != name.txt ]; then continue; fi
    cmp -s "$file" "$home/$base" || fail "$name's $base at home is not the class folder's"
  done
  for file in "$aside"/* "$aside"/.[!.]*; do
    [ -e "$file" ] || continue
    base=$(basename "$file")
    case "$base" in .kalumo-sperre*) continue ;; esac
    [ -e "$home/$base" ] || fail "$name's $base is missing at home"
  done
  if [ "$login" = lea ]; then
    head -c "$(stat -c %s "$aside/resultate.txt")" "$home/resultate.txt" | cmp -s - "$aside/resultate.txt" \
      || fail "Lea's games of the class folder are not the first of her home's"
    games=2
  fi
  teacher "$pupil" read "$home" "$games" || fail "$name's $games games are not all in her home"
  [ ! -e "$home/.kalumo-kopie" ] || fail "the move's note stayed in $name's folder"
  [ ! -e "$homes/$login/.Kalumo.kopie" ] || fail "a hidden copy stayed in $name's home"
  pupil "$(stat -c %u "$homes/$login")" "$login" "$pupil" play "$data" >/dev/null \
    || fail "$name could not play at home after the move"
done
for login in ben emil; do
  teacher "$pupil" read "$homes/$login/Kalumo-zuhause" 3 || fail "$login's home copy lost a game"
done
echo "1 passed, 0 failed"
