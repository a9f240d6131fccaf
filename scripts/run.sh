#!/usr/bin/env bash
# Installs what is missing, builds Tabulon3 and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTBN_BUILD_TESTS=OFF -DTBN_BUILD_BENCH=OFF
cmake --build build -j "$jobs"
if [ -x build/Tabulon3 ]; then
  exec build/Tabulon3 "$@"
else
  echo "Tabulon3 is not yet runnable: the application shell has not been built yet."
fi
