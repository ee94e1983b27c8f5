#!/usr/bin/env bash
# The README's dependency list names every package the scripts install.
#   tests/readme_deps_check.sh SOURCE_DIR
set -euo pipefail
src=$1
. "$src/scripts/deps.sh"
section=$(sed -n '/^## Dependencies/,/^## /p' "$src/README.md")
missing=()
for p in "${COIL_BUILD_PACKAGES[@]}" "${COIL_TEST_PACKAGES[@]}" "${COIL_WEB_PACKAGES[@]}"; do
  grep -qF "\`$p\`" <<<"$section" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] || { echo "FAIL: README's Dependencies do not name: ${missing[*]}" >&2; exit 1; }
echo "README names all $(( ${#COIL_BUILD_PACKAGES[@]} + ${#COIL_TEST_PACKAGES[@]} + ${#COIL_WEB_PACKAGES[@]} )) packages"
