#!/usr/bin/env bash
# Builds everything with the sanitizers on and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
coil_need_packages "${COIL_BUILD_PACKAGES[@]}" "${COIL_TEST_PACKAGES[@]}"
build="$here/build-test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOIL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
