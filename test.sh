#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Builds Kalumo and runs every test: the suite as built, the suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzers for
# a bounded time (FUZZ_SECONDS each, default 20). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
# Tests never need a display.
export QT_QPA_PLATFORM=offscreen

passed=0
# Runs ctest and adds its tests to the count of the closing line.
run_ctest() {
  local log
  log=$(mktemp)
  ctest "$@" 2>&1 | tee "$log"
  passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")))
  rm -f "$log"
}

echo "== Build and test"
cmake -S . -B build -DKALUMO_BUILD_BENCH=ON
cmake --build build -j "$jobs"
# The games under Xvfb mostly wait for their clock: more of them at once.
run_ctest --test-dir build --output-on-failure -j "$((jobs + 2))"

# The checks of the package, the licences and the report in a browser are
# about what is built, not how: they run once, above.
echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKALUMO_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  KALUMO_SOAK_GAMES=${KALUMO_SOAK_GAMES:-500} \
  run_ctest --test-dir build-asan --output-on-failure -j "$((jobs + 2))" -LE whole-program

echo "== Other documented builds: Release without Qt and tests, benchmarks only, no warnings"
cmake -S . -B build-release-nogui -DCMAKE_BUILD_TYPE=Release -DKALUMO_WITH_UI=OFF \
  -DKALUMO_BUILD_TESTS=OFF -DKALUMO_BUILD_BENCH=ON -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build build-release-nogui -j "$jobs" >/dev/null
passed=$((passed + 1))

echo "== Fuzz"
fuzz/run.sh
passed=$((passed + 4))

echo "kalumo: $passed passed, 0 failed"
