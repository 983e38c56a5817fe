#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Installs the build into a temporary prefix, validates the desktop entry and
# the AppStream metainfo, starts the kalumo command against temporary homes
# (first start, a single-folder installation moved into the first child's
# folder, the XDG rules, problems told in a window), and builds the Debian
# package and checks its fields.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
running=""
cleanup() {
  if [ -n "$running" ]; then kill "$running" 2>/dev/null || true; wait "$running" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$(realpath "$prefix/libexec/kalumo/kalumo")
for f in bin/kalumo libexec/kalumo/kalumo share/kalumo/basis.lrn share/kalumo/einstellungen.lrn \
         share/kalumo/resultate.txt share/applications/de.kalumo.Kalumo.desktop \
         share/metainfo/de.kalumo.Kalumo.metainfo.xml \
         share/icons/hicolor/scalable/apps/de.kalumo.Kalumo.svg \
         share/icons/hicolor/48x48/apps/de.kalumo.Kalumo.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
ok "installed in the standard layout"

desktop-file-validate "$prefix/share/applications/de.kalumo.Kalumo.desktop"
ok "desktop entry valid"
appstreamcli validate --no-net "$prefix/share/metainfo/de.kalumo.Kalumo.metainfo.xml" >/dev/null
ok "metainfo valid"

# The German manual page: found whatever the locale, and with no word split
# by English hyphenation rules at a terminal's width.
if command -v man >/dev/null; then
  for lang in C en de de_DE.UTF-8 fr; do
    MANPATH=$prefix/share/man man -L "$lang" -w kalumo >/dev/null 2>&1 || fail "man -L $lang finds no kalumo"
  done
  for lang in C de; do
    page=$(MANPATH=$prefix/share/man MANWIDTH=80 man -L "$lang" kalumo 2>/dev/null)
    grep -q '^BEZEICHNUNG' <<<"$page" || fail "man -L $lang shows no German page"
    split=$(grep -E -- '(‐|-)$' <<<"$page" || true)
    [ -z "$split" ] || fail "man -L $lang splits words at the line end: $split"
  done
  ok "the German manual page, found in every locale, unhyphenated"
fi

# Starts the kalumo command in the background with the given environment and
# waits until the program runs; its pid is in $running. Never in a
# subshell, so that the clean-up above can always stop it.
start() {
  env "$@" QT_QPA_PLATFORM=offscreen "$prefix/bin/kalumo" >"$tmp/out" 2>&1 &
  running=$!
  local exe=""
  for _ in $(seq 100); do
    exe=$(readlink "/proc/$running/exe" 2>/dev/null || true)
    [ "$exe" = "$program" ] && return 0
    sleep 0.1
  done
  fail "the launcher did not start the program ($exe)"
}
stop() { kill "$running"; wait "$running" 2>/dev/null || true; running=""; }
# Waits until FILE exists.
await() { for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done; fail "no $1"; }

login=$(id -un)
home=$tmp/home
mkdir -p "$home"
child=$home/.local/share/kalumo/kinder/$login
start -u XDG_DATA_HOME HOME="$home"
await "$child/.kalumo-sperre"
for f in basis.lrn einstellungen.lrn resultate.txt; do
  cmp -s "$child/$f" "$prefix/share/kalumo/$f" || fail "first start did not seed $f"
done
[ "$(cat "$child/name.txt")" = "$login" ] || fail "first child's name"
stop
ok "first start makes the first child, seeded, locked while it plays"

# A whole score file: a damaged one would be mended before the game.
scores() { printf '%s\r\n' "$1"; for _ in $(seq 99); do printf '0\r\n'; done; }
scores 7 > "$child/basis.lrn"
rm "$child/resultate.txt"
start -u XDG_DATA_HOME HOME="$home"
await "$child/resultate.txt"
stop
[ "$(head -1 "$child/basis.lrn")" = $'7\r' ] || fail "second start overwrote the scores"
ok "a later start keeps the scores, seeds a deleted file, takes over a killed window's lock"

# A single-folder installation (Kalumo before children) becomes the first child's.
old=$tmp/old
mkdir -p "$old/kalumo"
scores 3 > "$old/kalumo/basis.lrn"
printf 'Spiel\r\n' > "$old/kalumo/resultate.txt"
cp "$prefix/share/kalumo/einstellungen.lrn" "$old/kalumo/"
start HOME="$home" XDG_DATA_HOME="$old"
await "$old/kalumo/kinder/$login/.kalumo-sperre"
stop
[ "$(head -1 "$old/kalumo/kinder/$login/basis.lrn")" = $'3\r' ] || fail "scores not moved"
[ "$(cat "$old/kalumo/kinder/$login/resultate.txt")" = $'Spiel\r' ] || fail "log not moved"
[ ! -e "$old/kalumo/basis.lrn" ] || fail "moved files left behind"
ok "a single-folder installation becomes the first child's, with the XDG data folder"

cd "$tmp"
start HOME="$home" XDG_DATA_HOME=relative
cd - >/dev/null
await "$child/.kalumo-sperre"
stop
[ ! -e "$tmp/relative" ] || fail "a relative XDG_DATA_HOME was used"
ok "a relative XDG_DATA_HOME means the default"

# Problems at the start: told on stderr and in a window that waits to be read.
printf 'keine Ordner' > "$tmp/datei"
start HOME="$home" XDG_DATA_HOME="$tmp/datei"
sleep 1
kill -0 "$running" 2>/dev/null || fail "no window waits: $(cat "$tmp/out")"
grep -q "dort liegt schon eine Datei mit diesem Namen" "$tmp/out" || fail "message: $(cat "$tmp/out")"
stop
ok "a data folder name taken by a file is told in German, in a window"

(cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G DEB -B "$tmp/package" >/dev/null)
deb=$(ls "$tmp"/package/kalumo_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6gui6 libsodium23 fonts-liberation2 libstdc++6; do
  [[ "$depends" == *"$need"* ]] || fail "package does not depend on $need: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/kalumo ./usr/libexec/kalumo/kalumo ./usr/share/kalumo/basis.lrn \
         ./usr/share/applications/de.kalumo.Kalumo.desktop ./usr/share/doc/kalumo/copyright \
         ./usr/share/doc/kalumo/changelog.gz ./usr/share/man/de/man1/kalumo.1.gz; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done
grep -q ' ./usr/share/man/man1/kalumo.1.gz -> ../de/man1/kalumo.1.gz$' <<<"$contents" \
  || fail "package's man1 does not lead to the German manual page"
ok "Debian package with its dependencies, copyright, changelog and manual page"

sleep 1 # a second apart, so that a time stamp taken from the clock would differ
(cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G DEB -B "$tmp/again" >/dev/null)
cmp -s "$deb" "$tmp"/again/kalumo_*.deb || fail "two cpack runs of one build differ"
ok "the package is reproducible"

# A package a distribution would accept: lintian has nothing to warn of.
if ! said=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1); then
  fail "lintian reports errors or warnings: $said"
fi
ok "lintian: no error, no warning"
# Nor a note on the manual page (German words read as English typos, say).
notes=$(lintian -I --tag-display-limit 0 "$deb" 2>&1 | grep -E 'manual-page|manpage' || true)
[ -z "$notes" ] || fail "lintian notes on the manual page: $notes"
ok "lintian: no note on the manual page"

echo "$checks passed, 0 failed"
