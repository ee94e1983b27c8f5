#!/usr/bin/env bash
# Regenerates the README's screen pictures: tools/screenshots.sh SVGSHOT OUTDIR
set -euo pipefail
shot=$1
out=$2
mkdir -p "$out"
"$shot" potcore '1' "$out/potcore-catalogue.svg"
"$shot" potcore '11\r1\r11a' "$out/potcore-results.svg"
"$shot" coilcalc '' "$out/coilcalc-menu.svg"
"$shot" coilcalc 'tf10 100\r' "$out/coilcalc-thompson.svg"
"$shot" --lang=en potcore '11\r1\r11a' "$out/potcore-results-en.svg"
