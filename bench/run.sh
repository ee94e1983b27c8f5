#!/usr/bin/env bash
# Builds both programs as released (no sanitizers) and the benchmark
# driver, and prints the figures: bench/run.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${COIL_BENCH_BUILD:-$here/build-bench}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCOIL_TESTS=OFF -DCOIL_SANITIZE=OFF >/dev/null
log=$(cmake --build "$build" -j"${COIL_JOBS:-$(nproc)}" --target potcore coilcalc 2>&1) || { echo "$log" >&2; exit 1; }
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -I"$here/tests" "$here/bench/bench.cpp" \
  $(pkg-config --cflags --libs vterm) -o "$build/bench"
exec "$build/bench" "$build/potcore" "$build/coilcalc"
