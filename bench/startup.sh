#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Start-up time (until the window is mapped) and resident memory once idle,
# of Kalumo and of an empty Qt Widgets window from the same build, under
# Xvfb. Prints the medians of several runs and Kalumo's ratio to the floor.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
runs=${2:-9}
for exe in "$build/app/kalumo" "$build/bench/empty_window"; do
  [ -x "$exe" ] || { echo "missing $exe: build with -DKALUMO_BUILD_BENCH=ON" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../data/"* "$work/"

cat > "$work/measure.sh" <<'INNER'
set -euo pipefail
exe=$1 title=$2 runs=$3
cd "$(dirname "$0")"
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$exe" 2>/dev/null & pid=$!
  xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null
  mapped=$(date +%s%N)
  sleep 1 # idle
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(( (mapped - start) / 1000000 )) $rss"
done
INNER

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
measure() {
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/measure.sh" "$1" "$2" "$runs" > "$work/out"
  echo "$(cut -d' ' -f1 "$work/out" | median) $(cut -d' ' -f2 "$work/out" | median)"
}

read -r k_ms k_kb < <(measure "$build/app/kalumo" "Lernprogramm Kalumo")
read -r e_ms e_kb < <(measure "$build/bench/empty_window" "Leeres Fenster")
printf '%-14s %12s %12s\n' "" "mapped (ms)" "RSS (KiB)"
printf '%-14s %12s %12s\n' "empty window" "$e_ms" "$e_kb" "Kalumo" "$k_ms" "$k_kb"
awk -v a="$k_ms" -v b="$e_ms" -v c="$k_kb" -v d="$e_kb" \
  'BEGIN { printf "%-14s %12.2f %12.2f\n", "ratio", a / b, c / d }'
echo "medians of $runs runs each"
