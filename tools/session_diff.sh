#!/usr/bin/env bash
# Whether the working tree's programs write the same bytes to a terminal as
# those of a revision, for the key scripts of tools/session_record.cpp:
#   tools/session_diff.sh REV
# Both are built as released, in folders of their own; the recordings stay
# in build-session/ for a look.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rev=$1
work=$here/build-session
jobs=${COIL_JOBS:-8}
mkdir -p "$work"
old=$work/old-src
rm -rf "$old"
git -C "$here" worktree add --detach -f "$old" "$rev" >/dev/null 2>&1 ||
  { git -C "$here" worktree prune; git -C "$here" worktree add --detach -f "$old" "$rev" >/dev/null; }
trap 'git -C "$here" worktree remove --force "$old" >/dev/null 2>&1 || true' EXIT
build() {
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCOIL_TESTS=OFF -DCOIL_SANITIZE=OFF >/dev/null
  cmake --build "$2" -j"$jobs" --target potcore coilcalc "${@:3}" >/dev/null
}
build "$old" "$work/old"
build "$here" "$work/new" session_record
rm -rf "$work/rec-old" "$work/rec-new"
"$work/new/session_record" "$work/old/potcore" "$work/old/coilcalc" "$work/rec-old"
"$work/new/session_record" "$work/new/potcore" "$work/new/coilcalc" "$work/rec-new"
if diff -r "$work/rec-old" "$work/rec-new" >/dev/null; then
  echo "identical: $(ls "$work/rec-new" | grep -c '\.bytes$') recordings, $(cat "$work"/rec-new/*.bytes | wc -c) bytes"
else
  diff -rq "$work/rec-old" "$work/rec-new" || true
  exit 1
fi
