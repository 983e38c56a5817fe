#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Builds the libFuzzer targets with clang, replays every kept crash input,
# then fuzzes each target for FUZZ_SECONDS (default 20) from the seed corpus.
# A crash stores its input under fuzz/regressions/<target>/: commit it there
# and it is replayed on every later run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALUMO_FUZZ=ON -DKALUMO_WITH_UI=OFF -DKALUMO_BUILD_TESTS=OFF >/dev/null
# Only the fuzz targets: the rest of the tree is tested elsewhere.
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target convert_fuzz kinds_fuzz lines_fuzz report_fuzz

for target in convert kinds lines report; do
  exe=build-fuzz/fuzz/${target}_fuzz
  kept=fuzz/regressions/$target
  mkdir -p "$kept"
  mapfile -t inputs < <(find "$kept" -type f ! -name '.*')
  if [ ${#inputs[@]} -gt 0 ]; then
    echo "== $target: replaying ${#inputs[@]} kept inputs"
    "$exe" "${inputs[@]}"
  fi
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  work=$(mktemp -d)
  echo "== $target: fuzzing for $seconds s"
  set +e
  "$exe" -max_total_time="$seconds" -use_value_profile=1 -print_final_stats=1 \
    -artifact_prefix="$kept/" "${dict[@]}" "$work" "fuzz/corpus/$target" > "$work.log" 2>&1
  status=$?
  set -e
  grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$work.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work.log"
    echo "fuzzing $target failed; its input is kept in $kept/"
    exit 1
  fi
  rm -rf "$work" "$work.log"
done
