#!/usr/bin/env bash
# Builds both programs and starts one: scripts/run.sh [potcore|coilcalc]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
coil_need_packages "${COIL_BUILD_PACKAGES[@]}"
prog=${1:-potcore}
case "$prog" in potcore|coilcalc) ;; *) echo "usage: $0 [potcore|coilcalc]" >&2; exit 2;; esac
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DCOIL_TESTS=OFF >/dev/null
cmake --build "$here/build" -j"${COIL_JOBS:-$(nproc)}" --target "$prog" >/dev/null
exec "$here/build/$prog"
