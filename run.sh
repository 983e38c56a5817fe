#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Builds Kalumo and opens what a family uses: the children's window, with
# play/ as its children's folder (the children in play/kinder/). The first
# start makes one child, named after the login. `./run.sh verwalten` opens
# the children's management there; `./run.sh ordner` starts the program in
# the folder play/ instead, seeded from data/ the first time.
# KALUMO_BUILD_DIR names a build tree to use instead of build-run/ (one
# configured already is only brought up to date).
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-kinder}
case "$mode" in
  kinder | verwalten | ordner) ;;
  *) echo "Aufruf: ./run.sh [verwalten | ordner]" >&2; exit 2 ;;
esac

scripts/deps.sh run
build=${KALUMO_BUILD_DIR:-build-run}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# What the build says is shown only when it fails.
echo "Kalumo wird gebaut (beim ersten Mal dauert das einige Minuten) ..."
if ! { [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DKALUMO_BUILD_TESTS=OFF; } \
     >"$log" 2>&1 ||
   ! cmake --build "$build" --target kalumo -j "$(nproc 2>/dev/null || echo 2)" >>"$log" 2>&1; then
  cat "$log" >&2
  echo "Der Bau ist fehlgeschlagen (Meldungen oben)." >&2
  exit 1
fi
program=$PWD/$build/app/kalumo
[[ "$build" = /* ]] && program=$build/app/kalumo

mkdir -p play
if [ "$mode" = ordner ]; then
  # Seeds only files that are not there yet: the scores are never overwritten.
  "$program" --starting-files data --seed play
  echo "Kalumo spielt im Ordner play/ (ohne Kinder, wie das Programm in einem Ordner)."
  cd play
  exec "$program"
fi

# A first child, as the kalumo command makes one for an account; the window
# puts the starting files into its folder. Once play/kinder/ exists the
# children are the management's.
if [ ! -e play/kinder ]; then
  child=$(id -un 2>/dev/null || echo kind)
  [[ "$child" =~ ^[a-z0-9][a-z0-9_-]*$ ]] || child=kind
  mkdir -p "play/kinder/$child"
fi
children=(--children-folder "$PWD/play" --starting-files "$PWD/data")
if [ "$mode" = verwalten ]; then
  echo "Kalumo öffnet „Kinder und Passwort verwalten“ für die Kinder in play/kinder/."
  exec "$program" --manage "${children[@]}"
fi
echo "Kalumo öffnet das Fenster der Kinder; ihre Ordner liegen in play/kinder/."
echo "Kinder hinzufügen, umbenennen, Lehrerpasswort ändern: ./run.sh verwalten"
echo "(Das Lehrerpasswort einer neuen Installation ist „Kreide“.)"
echo "Das Programm im Ordner play/ selbst, ohne Kinder: ./run.sh ordner"
exec "$program" --children "${children[@]}"
