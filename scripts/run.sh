#!/usr/bin/env bash
# Builds both programs and starts one: scripts/run.sh [potcore|coilcalc];
# scripts/run.sh web builds the page and serves it on http://127.0.0.1:8000/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
prog=${1:-potcore}
case "$prog" in potcore|coilcalc|web) ;; *) echo "usage: $0 [potcore|coilcalc|web]" >&2; exit 2;; esac
if [ "$prog" = web ]; then
  coil_need_packages "${COIL_BUILD_PACKAGES[@]}" "${COIL_WEB_PACKAGES[@]}"
  coil_need_node
  coil_build_web "$here" "${COIL_JOBS:-$(nproc)}" no-tests >/dev/null
  exec node "$here/web/serve.mjs" "$here/build-web/page" "${COIL_WEB_PORT:-8000}"
fi
coil_need_packages "${COIL_BUILD_PACKAGES[@]}"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DCOIL_TESTS=OFF >/dev/null
cmake --build "$here/build" -j"${COIL_JOBS:-$(nproc)}" --target "$prog" >/dev/null
exec "$here/build/$prog"
