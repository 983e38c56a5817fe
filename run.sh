#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Builds Kalumo and starts it in play/, seeded from data/ the first time.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh run
cmake -S . -B build-run -DKALUMO_BUILD_TESTS=OFF
cmake --build build-run -j "$(nproc 2>/dev/null || echo 2)"

# Seed only files that are not there yet: the child's scores are never overwritten.
build-run/app/kalumo --starting-files data --seed play
cd play
exec ../build-run/app/kalumo
