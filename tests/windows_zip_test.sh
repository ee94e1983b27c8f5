#!/usr/bin/env bash
# The Windows build's ZIP: the three programs, needing no DLL beyond the
# system's own (the console, the C runtime, the bell, the printer's GDI and
# spooler); the font the Windows printer draws with, and its licence;
# README.txt, the README's Windows section as plain text with CR LF line
# ends; the licence.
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
for exe in potcore.exe coilcalc.exe coilprint.exe; do
  [ -f "$top/$exe" ] || fail "no $exe"
  dlls=$("$objdump" -p "$top/$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll|msvcrt.dll|user32.dll|gdi32.dll|winspool.drv) ;;
      *) fail "$exe needs $dll" ;;
    esac
  done
done
cmp -s "$top/DejaVuSansMono.ttf" /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf || fail "no DejaVuSansMono.ttf"
grep -q "bitstream-vera" "$top/DejaVuSansMono-LICENSE.txt" || fail "no licence of the font"

readme="$top/README.txt"
[ -f "$readme" ] || fail "no README.txt"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l < "$readme")" ] || fail "README.txt: a line without CR LF"
# Plain text: no pictures, no links, no Markdown code marks.
! grep -n -e '](' -e '!\[' -e '`' "$readme" || fail "README.txt has Markdown in it"
# It says what the README's Windows section says, from the start to the ZIP's making.
section=$(sed -n '/^## Windows$/,/^##/{/^##/d;p}' "$src/README.md" | tr -d '`')
[ -n "$section" ] || fail "the README has no Windows section"
[ "$(tr -d '\r' < "$readme" | sed 1,2d)" = "$section" ] || fail "README.txt is not the README's Windows section"
for said in potcore.exe coilcalc.exe coilprint.exe printer: LPT1 .txt '|' Esc man/; do
  grep -qF -- "$said" "$readme" || fail "README.txt does not tell of $said"
done
cmp -s "$top/LICENSE" "$src/LICENSE" || fail "LICENSE missing or different"
echo "zip ok: $(basename "$zip")"
