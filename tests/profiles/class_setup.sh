#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# The IT guide's class setup, run as written in a temporary root (only the
# lines that add groups and accounts to the machine are left out; the groups
# are numbers here), then used by a teacher and two pupils, each a process
# with ids of its own and the private umask 077: the teacher adds Mia, both
# pupils play her, neither can make a child folder, the teacher reads both games.
# Usage: class_setup.sh path/to/docs/schul-it.md path/to/classroom path/to/data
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

# The block after the guide's marker, with its settings for this root.
setup=$(awk '/<!-- class-setup -->/ {found=1; next} found && /^```sh/ {on=1; next}
             on && /^```/ {exit} on {print}' "$guide")
[ -n "$setup" ] || fail "no class setup block in the guide"
lehrer=47110 klasse=47100
ordner=$root/srv/klassen/3a/kalumo
setup=$(printf '%s\n' "$setup" | grep -vE '^(ordner=|groupadd|usermod|gpasswd)' \
        | sed 's/^sudo //')
( cd "$root" && eval "$setup" ) || fail "the guide's setup did not run"
# The helper and the starting files where the other ids can reach them: the
# build may lie in a folder private to its owner.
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
teacher() { as 47201 "$lehrer" "$lehrer" "$classroom" "$@"; }
mia() { as 47301 "$klasse" "$klasse" "$classroom" "$@"; }
ben() { as 47302 "$klasse" "$klasse" "$classroom" "$@"; }

teacher add "$ordner" Mia "$data" || fail "the teacher could not add Mia"
mia play "$ordner" Mia "$data" || fail "pupil 1 could not play Mia (status $?)"
ben play "$ordner" Mia "$data" || fail "pupil 2 could not play Mia after pupil 1 (status $?)"
ben plant "$ordner" || fail "a pupil made a child folder (status $?)"
teacher report "$ordner" Mia 2 || fail "the teacher could not read both games (status $?)"
echo "1 passed, 0 failed"
