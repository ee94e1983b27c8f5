#!/usr/bin/env bash
# Builds everything with the sanitizers on and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
coil_need_packages "${COIL_BUILD_PACKAGES[@]}" "${COIL_TEST_PACKAGES[@]}"
build="$here/build-test"
# COIL_JOBS: parallel jobs for the build and the tests (all cores by default).
jobs=${COIL_JOBS:-$(nproc)}
export COIL_JOBS=$jobs
# Warnings are errors, here and in the Release build of the install test.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOIL_SANITIZE=ON -DCOIL_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"

# Fuzz smoke first, so that the test runner's summary closes the output:
# every libFuzzer target for a bounded time, all at once
# (COIL_FUZZ_SECONDS each, 30 by default; 0 skips). The exact references of
# the number targets use GMP.
fuzz_seconds=${COIL_FUZZ_SECONDS:-30}
if [ "$fuzz_seconds" != 0 ]; then
  COIL_FUZZ_BUILD="$build/fuzz" bash "$here/fuzz/run.sh" "$fuzz_seconds"
fi

cd "$build"
ctest --output-on-failure -j"$jobs"
