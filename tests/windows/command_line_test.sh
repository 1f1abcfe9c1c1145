#!/bin/sh
# kalip.exe's command line as on Linux, under Wine without a console:
# --version and --help (in the language LANG gives) with status 0, a wrong
# option one line on standard error with status 2 and nothing on standard
# output, and without a console status 2 before anything is drawn.
#   command_line_test.sh KALIP.EXE VERSION      (WINE: the Wine to run it with)
set -u
exe=$1 version=$2
wine=${WINE:-/usr/lib/wine/wine64}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

got=$("$wine" "$exe" --version </dev/null | tr -d '\r')
[ "$got" = "kalip $version" ] || fail "--version printed '$got'"
got=$(LANG=C.UTF-8 "$wine" "$exe" --help </dev/null | head -1)
case $got in 'Usage: kalip [OPTION]'*) ;; *) fail "--help in English begins '$got'" ;; esac
got=$(LANG=tr_TR.UTF-8 "$wine" "$exe" --help </dev/null | head -1)
case $got in 'Kullanım: kalip [SEÇENEK]'*) ;; *) fail "--help in Turkish begins '$got'" ;; esac

"$wine" "$exe" foo </dev/null >"$tmp/out" 2>"$tmp/err"
status=$?
[ $status -eq 2 ] || fail "kalip foo: status $status, not 2"
[ ! -s "$tmp/out" ] || fail "kalip foo: wrote to standard output"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "kalip foo: not one line on standard error: $(cat "$tmp/err")"

"$wine" "$exe" </dev/null >"$tmp/out" 2>"$tmp/err"
status=$?
[ $status -eq 2 ] || fail "without a console: status $status, not 2"
grep -q 'must be a console' "$tmp/err" || fail "without a console: standard error says '$(cat "$tmp/err")'"

[ $failures -eq 0 ] && echo "kalip.exe's command line: as on Linux"
[ $failures -eq 0 ]
