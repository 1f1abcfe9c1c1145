#!/bin/sh
# Another build's formula digits against this machine's: every formula over
# the same table of inputs must print the same text (tools/compare-digits).
#   digits_test.sh NATIVE_TOOL CASES OTHER_COMMAND...
# CASES "" takes the tools' default table; OTHER_COMMAND runs the other
# build's tool (under its emulator); its lines may end in CR LF.
set -eu
native=$1 cases=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2086
"$native" $cases >"$work/native.txt"
# shellcheck disable=SC2086
"$@" $cases >"$work/other.raw" || { echo "digits_test: $* failed"; exit 1; }
tr -d '\r' <"$work/other.raw" >"$work/other.txt"
"$(dirname "$0")/../tools/compare-digits" "$work/native.txt" "$work/other.txt"
