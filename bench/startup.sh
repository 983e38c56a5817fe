#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Start-up of Kalumo's three starts against a Qt Widgets window showing one
# line of text, from the same build, under Xvfb: the time from the start to
# the first picture of the window on the X server (the form, the chooser with
# all its names), and resident memory once idle. The runs are interleaved, so
# that a busy machine slows all alike; prints the medians and each start's
# ratio to the text window, with the middle half of the per-round ratios.
# Given another Kalumo (an earlier build), its starts run in the same rounds
# as "old-folder" and so on.
# Usage: bench/startup.sh [build-dir] [runs] [other-kalumo]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
runs=${2:-21}
kalumo=$build/app/kalumo
other=${3:+$(realpath "$3")}
for exe in "$kalumo" "$build/bench/text_window" "$build/bench/frame_watch" \
  "$build/bench/firstframe.so"; do
  [ -e "$exe" ] || { echo "missing $exe: build with -DKALUMO_BUILD_BENCH=ON" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$here/../data
mkdir -p "$work/folder" "$work/one/kinder/anna" "$work/class/kinder" "$work/home"
cp "$data/"* "$work/folder/"
echo Anna > "$work/one/kinder/anna/name.txt"
for i in $(seq -w 1 30); do
  mkdir "$work/class/kinder/kind-$i"
  printf 'Kind %s\n' "$i" > "$work/class/kinder/kind-$i/name.txt"
done

cat > "$work/measure.sh" <<'INNER'
set -euo pipefail
work=$1 build=$2 data=$3 runs=$4
shift 4
watch() { "$build/bench/frame_watch" "$build/bench/firstframe.so" 1000 "$@" 2>/dev/null; }
export HOME=$work/home QT_QPA_PLATFORM=xcb
cd "$work/folder"
starts=("text $build/bench/text_window")
for prefix_exe in "$@"; do
  prefix=${prefix_exe%%=*} exe=${prefix_exe#*=}
  starts+=("${prefix}folder $exe"
    "${prefix}child $exe --children --children-folder $work/one --starting-files $data"
    "${prefix}chooser $exe --children --children-folder $work/class --starting-files $data")
done
# Each round begins one start later, so that no start always follows the same.
for round in $(seq 0 $((runs - 1))); do
  for i in $(seq 0 $((${#starts[@]} - 1))); do
    read -r -a start <<< "${starts[(round + i) % ${#starts[@]}]}"
    echo "${start[0]} $(watch "${start[@]:1}")"
  done
done
INNER

xvfb-run -a -s "-screen 0 1024x768x24" \
  bash "$work/measure.sh" "$work" "$build" "$(realpath "$data")" "$runs" "=$kalumo" \
  ${other:+"old-=$other"} > "$work/out"

awk '
  { ms[$1, ++n[$1]] = $2; kb[$1, n[$1]] = $4; size[$1] = $3 }
  function median(a, k, m,   i, j, t, v) {
    for (i = 1; i <= m; i++) v[i] = a[k, i]
    for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
  }
  function quartile(a, k, m, q,   i, j, t, v) {
    for (i = 1; i <= m; i++) v[i] = a[k, i]
    for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return v[int(1 + q * (m - 1) + 0.5)]
  }
  END {
    printf "%-11s %10s %9s %10s %9s  %-19s %s\n", "", "frame (ms)", "ratio", "RSS (KiB)", "ratio", "ratio per round", "first picture"
    tm = median(ms, "text", n["text"]); tk = median(kb, "text", n["text"])
    ns = split("text folder child chooser old-folder old-child old-chooser", starts, " ")
    for (s = 1; s <= ns; s++) {
      if (!n[starts[s]]) continue
      k = starts[s]
      for (i = 1; i <= n[k]; i++) r[k, i] = ms[k, i] / ms["text", i]
      printf "%-11s %10.1f %9.2f %10d %9.2f  [%.2f–%.2f] (IQR)  %s\n", k, median(ms, k, n[k]),
             median(ms, k, n[k]) / tm, median(kb, k, n[k]), median(kb, k, n[k]) / tk,
             quartile(r, k, n[k], 0.25), quartile(r, k, n[k], 0.75), size[k]
    }
    printf "medians of %d interleaved rounds\n", n["text"]
  }' "$work/out"
