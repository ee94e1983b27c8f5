#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan)
# and runs each for a bounded time on a copy of its seed corpus, all at
# once. Any crash, sanitizer report or disagreement with a reference fails.
#   fuzz/run.sh [seconds per target] [target ...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
all=(parse_number number_token format_using format_fixed key_decoder keys real render escp typed_bytes command_line)
targets=("${@:-${all[@]}}")
build=${COIL_FUZZ_BUILD:-$here/build-fuzz}
mkdir -p "$build"

declare -A sources=(
  [parse_number]="console/numfmt.cpp console/decimal.cpp"
  [format_using]="console/numfmt.cpp console/decimal.cpp"
  [format_fixed]="console/numfmt.cpp console/decimal.cpp"
  [key_decoder]="console/keys.cpp console/cp437.cpp"
  [keys]="console/keys.cpp console/cp437.cpp"
  [render]="console/render.cpp console/screen.cpp console/cp437.cpp console/charset.cpp"
  [typed_bytes]="console/charset.cpp console/cp437.cpp"
  [number_token]="coilcalc/number_token.cpp coilcalc/real.cpp"
  [real]="coilcalc/real.cpp coilcalc/number_token.cpp"
  [escp]="printout/escp.cpp printout/text.cpp console/cp437.cpp"
  [command_line]="console/printer.cpp console/posix_io.cpp console/numfmt.cpp console/decimal.cpp"
)
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -Wall -Wextra -Wpedantic -I"$here" -I"$here/fuzz")

pids=()
for t in "${targets[@]}"; do
  [ -n "${sources[$t]:-}" ] || { echo "no such fuzz target: $t" >&2; exit 2; }
  (
    src=()
    for s in ${sources[$t]}; do src+=("$here/$s"); done
    libs=(-lgmpxx -lgmp)
    [ "$t" = render ] && libs=($(pkg-config --libs vterm))
    clang++ "${flags[@]}" "$here/fuzz/${t}_fuzz.cpp" "${src[@]}" "${libs[@]}" -o "$build/${t}_fuzz"
  ) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

# The seed corpus stays as committed; what the run adds goes to a scratch copy.
pids=()
for t in "${targets[@]}"; do
  work="$build/corpus-$t"
  rm -rf "$work" "$build/$t.log"
  mkdir -p "$work"
  cp "$here/fuzz/corpus/$t/"* "$work/"
  (
    cd "$build"
    if "./${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=512 \
         -print_final_stats=1 -artifact_prefix="$build/$t-" "$work" >"$build/$t.log" 2>&1; then
      echo "fuzz $t: ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$') runs)"
    else
      echo "fuzz $t: FAILED; the input is saved as $build/$t-*; log:"
      grep -B2 -A25 -E 'DISAGREEMENT|ERROR|runtime error' "$build/$t.log" | head -60
      exit 1
    fi
  ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
