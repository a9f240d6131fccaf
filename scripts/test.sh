#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The sanitizer build is run, not debugged: line tables name the place of every report.
# It compiles file by file, not in batches, so every source file is compiled alone on every
# run (its own includes, no name borrowed from a neighbour); the Release build below, which
# is what the run command builds, keeps the batches.
# The benchmarks are timed only in optimised builds, so they are compiled there alone.
# Its subsystems are shared libraries, so that the test programs do not each carry a copy
# of them: the build takes about 1 GB of disk instead of 7.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTBN_SANITIZE=ON -DTBN_BUILD_BENCH=OFF \
      -DTBN_LINE_TABLES_ONLY=ON -DTBN_UNITY_BUILD=OFF -DTBN_SHARED_LIBS=ON
cmake --build build-test -j "$jobs"
# Every build type must compile: the tests and benchmarks are compiled optimised as well.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTBN_BUILD_BENCH=ON
cmake --build build-release -j "$jobs"
cd build-test
ctest --output-on-failure -j "$jobs" --timeout 900
