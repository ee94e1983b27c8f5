#!/usr/bin/env bash
# Checks that the test names read cleanly: no value dump of a parameter
# (GoogleTest's "GetParam() = ..." comment, raw bytes and addresses that
# change from build to build), and no line of `ctest -N` wider than 130
# columns.
#   tests/test_names_check.sh CTEST BUILD_DIR
set -euo pipefail
ctest=$1
build=$2
list=$("$ctest" --test-dir "$build" -N)
grep -q 'Test *#1:' <<<"$list" || { echo "FAIL: ctest -N lists no test:" >&2; echo "$list" >&2; exit 1; }
bad=$(grep -E 'GetParam\(\)|TypeParam' <<<"$list" || true)
[ -z "$bad" ] || { echo "FAIL: test names carry a parameter's dump:" >&2; echo "$bad" >&2; exit 1; }
long=$(awk 'length > 130' <<<"$list")
[ -z "$long" ] || { echo "FAIL: ctest -N lines wider than 130 columns:" >&2; echo "$long" >&2; exit 1; }
echo "test names read cleanly ($(awk '{ if (length > n) n = length } END { print n }' <<<"$list") columns at most)"
