#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Pupils who log in as themselves, each a process with ids of its own and
# the private umask 077, in a folder of homes as a school's server keeps
# them: each home 0700 and its pupil's, with an ACL and a default ACL for
# the teachers' group. Two pupils play in their own folders; neither reaches
# the other's; the teachers' entry stays effective on everything Kalumo
# made and a teacher reads the scores; missing parents are never made; the
# same pupil on a second computer (a UTS namespace of its own) is refused.
# Usage: own_homes.sh path/to/pupil path/to/data
set -euo pipefail
pupil=$(realpath "$1")
data=$(realpath "$2")
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" = 0 ] || skip "ids of their own need root"
for tool in setpriv setfacl getfacl unshare; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
unshare --uts true 2>/dev/null || skip "no UTS namespaces for a second computer"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
setfacl -m g:0:x "$root" 2>/dev/null || skip "this file system has no ACLs"
cp "$pupil" "$root/pupil"
cp -r "$data" "$root/data"
chmod -R a+rX "$root/pupil" "$root/data"
pupil=$root/pupil data=$root/data

lehrer=47110 schueler=47100
homes=$root/srv/homes/3a
mkdir -p "$homes"
chmod -R 755 "$root/srv"
# A home as the server makes it: the pupil's, 0700, the teachers' group in
# its ACL and its default ACL; the user's kalumo.conf names the own folder.
home() { # UID NAME [VALUE]
  local h=$homes/$2
  mkdir -p "$h/.config/kalumo"
  printf 'eigener-ordner=%s\n' "${3:-Kalumo}" > "$h/.config/kalumo/kalumo.conf"
  chown -R "$1:$schueler" "$h"
  chmod 0700 "$h"
  setfacl -m "g:$lehrer:rwx,d:u::rwx,d:g::---,d:g:$lehrer:rwx,d:o::---" "$h"
}
home 47301 mia
home 47302 ben
home 47303 lena Schule/Kalumo

# as [PC] UID NAME CMD...: a pupil's process, on another computer when PC is set.
as() {
  local host=
  if [ "$1" = pc-1 ] || [ "$1" = pc-2 ]; then host=$1; shift; fi
  local uid=$1 name=$2; shift 2
  local run=(env HOME="$homes/$name" XDG_CONFIG_HOME= USER="$name"
             setpriv --reuid "$uid" --regid "$schueler" --groups "$schueler"
             sh -c 'umask 077; exec "$@"' sh "$pupil" "$@")
  if [ -n "$host" ]; then
    unshare --uts sh -c 'hostname "$0" && exec "$@"' "$host" "${run[@]}"
  else
    "${run[@]}"
  fi
}
teacher() { HOME=$root setpriv --reuid 47201 --regid "$lehrer" --groups "$lehrer" "$pupil" "$@"; }

name=$(as 47301 mia play "$data") || fail "mia could not play in her own folder"
[ "$name" = mia ] || fail "mia's window was named „$name“"
as 47302 ben play "$data" >/dev/null || fail "ben could not play in his own folder"

for who in mia:47301 ben:47302; do
  IFS=: read -r n uid <<<"$who"
  own=$homes/$n/Kalumo
  [ "$(stat -c %u "$own")" = "$uid" ] || fail "$n's folder is not $n's"
  [ -s "$own/resultate.txt" ] || fail "$n's scores are missing"
  [ ! -e "$own/name.txt" ] || fail "a name a pupil could edit was written for $n"
  # Everything Kalumo made: never a bit for others, and the teachers' entry
  # effective (a file's rights need no x).
  while IFS= read -r entry; do
    [ $((0$(stat -c %a "$entry") & 7)) = 0 ] || fail "$entry is open to others"
    acl=$(getfacl -cp "$entry" | grep "^group:$lehrer:") || fail "$entry lost the teachers' entry"
    if [ -d "$entry" ]; then
      [ "$acl" = "group:$lehrer:rwx" ] || fail "the teachers' entry on $entry is voided: $acl"
    else
      case "$acl" in
        "group:$lehrer:rwx"|"group:$lehrer:rwx"$'\t'"#effective:rw-") ;;
        *) fail "the teachers' entry on $entry is voided: $acl" ;;
      esac
    fi
  done < <(find "$own")
  teacher read "$own" 1 || fail "a teacher could not read $n's scores"
done

as 47302 ben closed "$homes/mia" || fail "ben reached mia's home (status $?)"
as 47302 ben closed "$homes/mia/Kalumo" || fail "ben reached mia's folder (status $?)"
as 47301 mia closed "$homes/ben/Kalumo" || fail "mia reached ben's folder (status $?)"

told=$(as 47303 lena unreachable "$data") || fail "lena's missing parent was made or passed (status $?)"
case "$told" in *"kann nicht angelegt werden: der Ordner „$homes/lena/Schule“ fehlt"*) ;; *) fail "lena was told: $told" ;; esac
[ ! -e "$homes/lena/Schule" ] || fail "the parent of lena's folder was made"

# Mia on pc-1 holds her folder; the same account on pc-2 is refused.
mkfifo "$root/in" "$root/out"
as pc-1 47301 mia hold "$data" <"$root/in" >"$root/out" &
holder=$!
exec 4>"$root/in" 3<"$root/out"
read -r -t 30 -u 3 line || fail "mia's first window did not take her folder"
[ "$line" = held ] || fail "the first window said: $line"
told=$(as pc-2 47301 mia busy "$data") || fail "mia's second window on pc-2 was not refused"
case "$told" in "„mia“ übt gerade schon mit Kalumo"*) ;; *) fail "pc-2 told: $told" ;; esac
exec 4>&-
wait "$holder" || fail "the first window did not let go"
as pc-2 47301 mia play "$data" >/dev/null || fail "mia could not play on pc-2 after pc-1 closed"
teacher read "$homes/mia/Kalumo" 2 || fail "a teacher could not read both of mia's games"
echo "1 passed, 0 failed"
