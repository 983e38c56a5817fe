#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# kalumo --report at a school's scale: against read(2) of the same files
# (30 and 300 children of 20,000 answers, 30 of 200,000), and its peak
# memory for 3,000 children and for 30 of 200,000. Each line is one run of
# bench/report_scale, its ratios measured in that run.
# Usage: bench/report_scale.sh [build-dir] [runs]   (prefix taskset -c 0,1 for 2 cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
runs=${2:-9}
for exe in "$build/app/kalumo" "$build/bench/report_scale"; do
  [ -x "$exe" ] || { echo "missing $exe: build with -DKALUMO_BUILD_BENCH=ON" >&2; exit 1; }
done
"$build/bench/report_scale" "$build/app/kalumo" 30 20000 "$runs"
"$build/bench/report_scale" "$build/app/kalumo" 300 20000 "$runs"
"$build/bench/report_scale" "$build/app/kalumo" 30 200000 "$runs"
"$build/bench/report_scale" "$build/app/kalumo" 3000 20000 1
