#!/usr/bin/env bash
# The Windows build's ZIP: both programs, needing no DLL beyond the
# system's; README.txt, the README with CR LF line ends; the licence.
# Usage: windows_zip_test.sh BUILD_DIR SOURCE_DIR OBJDUMP
set -euo pipefail
build=$1 src=$2 objdump=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$build" && cpack -G ZIP -B "$tmp/pkg" >/dev/null)
zip=$(ls "$tmp"/pkg/coil-tools-*-windows-x86_64.zip)
mkdir "$tmp/x"
(cd "$tmp/x" && cmake -E tar xf "$zip")
top="$tmp/x/$(basename "$zip" .zip)"
fail() { echo "zip: $*" >&2; exit 1; }
for exe in potcore.exe coilcalc.exe; do
  [ -f "$top/$exe" ] || fail "no $exe"
  dlls=$("$objdump" -p "$top/$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
  [ "$dlls" = "kernel32.dll msvcrt.dll " ] || fail "$exe needs $dlls"
done
[ -f "$top/README.txt" ] || fail "no README.txt"
# Every line ends in CR LF, and without the CRs it is the README.
[ "$(grep -c $'\r$' "$top/README.txt")" = "$(wc -l < "$top/README.txt")" ] || fail "README.txt: a line without CR LF"
tr -d '\r' < "$top/README.txt" | cmp -s - "$src/README.md" || fail "README.txt is not the README"
cmp -s "$top/LICENSE" "$src/LICENSE" || fail "LICENSE missing or different"
echo "zip ok: $(basename "$zip")"
