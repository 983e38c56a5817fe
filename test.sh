#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Builds Kalumo and runs every test: the suite as built, the suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the other documented
# builds, and the fuzzers for a bounded time (FUZZ_SECONDS each, default 20).
# Exits non-zero on any failure.
#
# The two suites run side by side, and the build that is not tested and the
# fuzzers run beside them at a lower priority: most of the suites' time is
# spent waiting for games' clocks and screen readers, not computing. Each
# part's output is printed whole once it is done.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
# Tests never need a display.
export QT_QPA_PLATFORM=offscreen
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "== Configure"
cmake -S . -B build -DKALUMO_BUILD_BENCH=ON >/dev/null
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKALUMO_SANITIZE=ON >/dev/null
cmake -S . -B build-release-nogui -DCMAKE_BUILD_TYPE=Release -DKALUMO_WITH_UI=OFF \
  -DKALUMO_BUILD_TESTS=OFF -DKALUMO_BUILD_BENCH=ON -DCMAKE_CXX_FLAGS=-Werror >/dev/null

# Runs PART (a name) as COMMAND... in the background, its output in its log.
declare -A part_pid
start() { # PART COMMAND...
  local part=$1
  shift
  ( "$@" ) >"$logs/$part" 2>&1 &
  part_pid[$part]=$!
}
# Waits for PART and prints its output under TITLE; false when it failed.
finish() { # PART TITLE
  local status=0
  wait "${part_pid[$1]}" || status=$?
  echo "== $2"
  cat "$logs/$1"
  [ "$status" = 0 ] || echo "== $2: failed with status $status"
  return "$status"
}

# The two trees the suites run in, side by side, sharing the cores.
half=$((jobs / 2 + 1))
start build cmake --build build -j "$half"
start build-asan cmake --build build-asan -j "$half"
status=0
finish build "Build" || status=1
finish build-asan "Build under AddressSanitizer and UndefinedBehaviorSanitizer" || status=1
[ "$status" = 0 ] || exit 1

# Each suite gets half the slots; the games under Xvfb mostly wait for their
# clock, so more of them than cores run at once.
slots=$((half + 1))
# The checks of the package, the licences, the report in a browser and
# Orca's speech are about what is built, not how: they run once, in the
# first suite.
start suite ctest --test-dir build --output-on-failure -j "$slots"
start suite-asan env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  KALUMO_SOAK_GAMES="${KALUMO_SOAK_GAMES:-500}" \
  ctest --test-dir build-asan --output-on-failure -j "$slots" -LE whole-program
# Release without Qt and tests, benchmarks only, no warnings.
release() { nice -n 10 cmake --build build-release-nogui -j "$jobs" >/dev/null && echo "passed"; }
start release release
# The fuzzers too: they run for a time, and the suites, waiting, leave them
# most of a core even on two.
start fuzz nice -n 10 fuzz/run.sh

# The count of passed tests in a part's ctest output.
passed_in() {
  local n
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$logs/$1")
  echo "${n:-0}"
}
passed=0
finish suite "Test" || status=1
passed=$((passed + $(passed_in suite)))
finish suite-asan "Test under AddressSanitizer and UndefinedBehaviorSanitizer" || status=1
passed=$((passed + $(passed_in suite-asan)))
if finish release "Other documented builds: Release without Qt and tests, benchmarks only, no warnings"; then
  passed=$((passed + 1))
else
  status=1
fi
# The four fuzz targets.
if finish fuzz "Fuzz"; then passed=$((passed + 4)); else status=1; fi
[ "$status" = 0 ] || { echo "kalumo: a part failed (see above)"; exit 1; }

echo "kalumo: $passed passed, 0 failed"
