#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Lays out the pupils' homes of a class as a school server keeps them, for
# tests that act as pupils and teachers with ids of their own (no account is
# added to the machine): HOMES belongs to root and may be read by all; each
# home belongs to its pupil, mode 0700, with an ACL and a default ACL that
# give the teachers' group rwx, or r-x with ":r" (a home the teacher may
# read but not write), or nothing with ":-" (a home the teacher cannot read).
# Usage: school_homes.sh HOMES TEACHERS_GID LOGIN:UID[:r|:-] ...
# Exit status 77 where there is no setfacl or the file system keeps no ACLs.
set -euo pipefail
homes=$1 teachers=$2
shift 2
command -v setfacl >/dev/null || { echo "SKIPPED: setfacl (package acl) is not installed"; exit 77; }
mkdir -p "$homes"
chown 0:0 "$homes"
chmod 0755 "$homes"
for pupil in "$@"; do
  IFS=: read -r login uid rights <<<"$pupil"
  home=$homes/$login
  mkdir -p "$home"
  chown "$uid:$uid" "$home"
  chmod 0700 "$home"
  case ${rights:-} in
    r) perm=rx ;;
    -) continue ;;
    *) perm=rwx ;;
  esac
  setfacl -m "g:$teachers:$perm" -m "d:u::rwx,d:g::-,d:o::-,d:g:$teachers:$perm" "$home" 2>/dev/null \
    || { echo "SKIPPED: this file system keeps no ACLs"; exit 77; }
done
