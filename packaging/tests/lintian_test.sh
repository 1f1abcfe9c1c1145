#!/bin/sh
# A package passes when lintian (pedantic, with the informational tags)
# reports no error and no warning; everything it says is shown.
#   lintian_test.sh DEB
set -u
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 1; }
[ -f "$1" ] || { echo "no package $1"; exit 1; }
out=$(lintian --pedantic -I "$1" 2>&1 | grep -v 'running with root privileges')
[ -z "$out" ] || printf '%s\n' "$out"
! printf '%s\n' "$out" | grep -q '^[EW]: '
