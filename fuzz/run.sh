#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan)
# through CMake and runs each for a bounded time on a copy of its seed
# corpus, all at once. Any crash, sanitizer report or disagreement with a
# reference fails.
#   fuzz/run.sh [seconds per target] [target ...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
# Every NAME_fuzz.cpp is a target (fuzz/CMakeLists.txt makes them the same way).
all=()
for f in "$here"/fuzz/*_fuzz.cpp; do
  f=${f##*/}
  all+=("${f%_fuzz.cpp}")
done
targets=("${@:-${all[@]}}")
build=${COIL_FUZZ_BUILD:-$here/build-fuzz}
mkdir -p "$build"

# The targets are built by CMake (COIL_FUZZ) against the library targets;
# none needs the PDF libraries, whose headers clang 14 does not take.
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOIL_FUZZ=ON -DCOIL_TESTS=OFF -DCOIL_SANITIZE=OFF -DCOIL_WERROR=OFF -DCOIL_PDF=OFF >/dev/null
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "no such fuzz target: $t" >&2; exit 2; }
done
log=$(cmake --build "$build" -j"${COIL_JOBS:-$(nproc)}" --target "${targets[@]/%/_fuzz}" 2>&1) ||
  { echo "$log" >&2; exit 1; }

# The seed corpus stays as committed; what the run adds goes to a scratch copy.
pids=()
for t in "${targets[@]}"; do
  work="$build/corpus-$t"
  rm -rf "$work" "$build/$t.log"
  mkdir -p "$work"
  cp "$here/fuzz/corpus/$t/"* "$work/"
  (
    cd "$build"
    if "./fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=512 \
         -print_final_stats=1 -artifact_prefix="$build/$t-" "$work" >"$build/$t.log" 2>&1; then
      echo "fuzz $t: ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$') runs)"
    else
      echo "fuzz $t: FAILED; the input is saved as $build/$t-*; log:"
      grep -B2 -A25 -E 'DISAGREEMENT|ERROR|runtime error' "$build/$t.log" | head -60
      exit 1
    fi
  ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
