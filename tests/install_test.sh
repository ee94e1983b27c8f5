#!/usr/bin/env bash
# Installs both programs into a temporary prefix and builds the Debian
# package from a plain (unsanitized) build, then checks what they hold.
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The Release build users make, warnings as errors: a warning fails here.
cmake -S "$src" -B "$tmp/build" -DCMAKE_BUILD_TYPE=Release -DCOIL_TESTS=OFF -DCOIL_WERROR=ON >/dev/null
cmake --build "$tmp/build" -j"${COIL_JOBS:-$(nproc)}" >/dev/null
bash "$src/tests/werror_check.sh" "$tmp/build" >/dev/null
cmake --install "$tmp/build" --prefix "$tmp/prefix" >/dev/null
for f in bin/potcore bin/coilcalc share/man/man1/potcore.1 share/man/man1/coilcalc.1; do
  [ -e "$tmp/prefix/$f" ] || fail "$f not installed"
done
[ -x "$tmp/prefix/bin/potcore" ] && [ -x "$tmp/prefix/bin/coilcalc" ] || fail "programs not executable"
# The installed programs run: potcore ends on key 4 with its title screen.
out=$(printf '4' | "$tmp/prefix/bin/potcore") || fail "installed potcore failed"
grep -q 'K A R V E L O' <<<"$out" || fail "installed potcore shows no title"
MANPATH="$tmp/prefix/share/man" man -w potcore >/dev/null 2>&1 || [ ! -x /usr/bin/man ] || fail "man does not find potcore(1)"

(cd "$tmp/build" && cpack -G DEB >/dev/null) || fail "cpack failed"
deb=$(ls "$tmp"/build/coil-tools_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no coil-tools_*.deb built"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libtinfo6' <<<"$depends" || fail "package does not depend on libtinfo6: $depends"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/potcore ./usr/bin/coilcalc ./usr/share/man/man1/potcore.1 ./usr/share/man/man1/coilcalc.1; do
  grep -q " $f\$" <<<"$contents" || fail "$f missing from the package"
done
echo "install and package: ok ($(basename "$deb"), Depends: $depends)"
