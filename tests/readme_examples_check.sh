#!/usr/bin/env bash
# The README's coilcalc examples, run as written with the built program
# first on PATH, end normally (exit code 0).
#   tests/readme_examples_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
export PATH="$2:$PATH"
[ "$(command -v coilcalc)" = "$2/coilcalc" ] || { echo "FAIL: no coilcalc in $2" >&2; exit 1; }
examples=()
example=
terminator=
indent=
while IFS= read -r line; do
  if [ -n "$terminator" ]; then  # inside a here-document: up to its end
    line=${line#"$indent"}
    example+=$'\n'"$line"
    if [ "$line" = "$terminator" ]; then examples+=("$example"); terminator=; fi
    continue
  fi
  # A command line of a code block (indented by four or more) that runs coilcalc.
  [[ $line =~ ^(\ {4,})(.*)$ ]] || continue
  indent=${BASH_REMATCH[1]}
  command=${BASH_REMATCH[2]}
  [[ $command =~ (^|\|\ *)coilcalc(\ |$) ]] || continue
  if [[ $command =~ \<\<\'?([A-Za-z_]+)\'?$ ]]; then
    example=$command
    terminator=${BASH_REMATCH[1]}
  else
    examples+=("$command")
  fi
done <"$src/README.md"
[ -z "$terminator" ] || { echo "FAIL: a here-document in the README does not end" >&2; exit 1; }
[ ${#examples[@]} -ge 2 ] || { echo "FAIL: found ${#examples[@]} coilcalc examples in the README" >&2; exit 1; }
for e in "${examples[@]}"; do
  status=0
  bash -o pipefail -c "$e" </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" = 0 ] || { echo "FAIL: the README's example ends with exit code $status:" >&2; echo "$e" >&2; exit 1; }
done
echo "the README's ${#examples[@]} coilcalc examples end with exit code 0"
