#!/usr/bin/env bash
# Redraws the README's picture of a printout: the first page of the PDF of a
# worked design (catalogue core 1, 1 mH, with the tuning slug), as poppler
# draws it. The heading gets a fixed date and time so the picture does not
# change with the clock.
#   tools/reportshot.sh POTCORE COILPRINT OUTDIR
set -euo pipefail
potcore=$1
coilprint=$2
out=$3
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '11\r1\r11a3\r4' | POTCORE_PRINTER="$tmp/report.prn" "$potcore" >/dev/null
perl -0pe 's/\d\d-\d\d-\d{4}     Civka     \d\d:\d\d:\d\d/24-12-2026     Civka     10:30:00/' \
  "$tmp/report.prn" >"$tmp/fixed.prn"
"$coilprint" --paper a4 -o "$tmp/report.pdf" "$tmp/fixed.prn"
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$tmp/report.pdf" "$out/potcore-report"
