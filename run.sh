#!/usr/bin/env bash
# Builds Kalumo and starts it in play/, seeded from data/ the first time.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh run
cmake -S . -B build-run -DKALUMO_BUILD_TESTS=OFF
cmake --build build-run -j "$(nproc 2>/dev/null || echo 2)"

mkdir -p play
# Seed only files that are not there yet: the child's scores are never overwritten.
for f in data/*; do
  [ -e "play/$(basename "$f")" ] || cp "$f" play/
done
cd play
exec ../build-run/app/kalumo
