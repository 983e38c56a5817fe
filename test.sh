#!/usr/bin/env bash
# Builds Kalumo and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DKALUMO_BUILD_BENCH=ON
cmake --build build -j "$jobs"
# Tests never need a display.
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"
