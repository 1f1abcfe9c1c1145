#!/bin/sh
# kalip.exe's command line and texts under Wine, the arguments read as
# UTF-16 whatever the ANSI code page. The texts: --help, --version,
# --materials and the error line in UTF-8 (lines ending in CR LF) to a file
# or a pipe, and in a console as its own characters whatever the console's
# code page, read back from the console cell by cell. The record name: the
# record file made has exactly the name given.
#   command_line_test.sh texts|record-name KALIP.EXE CONSOLE_TEXT.EXE VERSION
set -u
part=$1 exe=$2 console_text=$3 version=$4
wine=${WINE:-/usr/lib/wine/wine64}
in_console="$(dirname "$0")/in_console.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A Unix locale Wine decodes the command line in, whose ANSI code page
# (1252) has none of ı, ş, İ, Greek or Japanese: there a program that reads
# its arguments in that code page gets "isI" and "?".
export LC_ALL= LC_MESSAGES= LANG=C.UTF-8
turkish="ışİ" greek="κείμενο" japanese="記録"
cr=$(printf '\r')

# file STATUS ARGS...: kalip.exe with files for its output and no console;
# the output in $tmp/out and $tmp/err with the CRs taken out, checked to
# end every line in CR LF.
file() {
  want=$1
  shift
  "$wine" "$exe" "$@" </dev/null >"$tmp/out.crlf" 2>"$tmp/err.crlf"
  got=$?
  [ "$got" -eq "$want" ] || fail "kalip.exe $*: status $got, wanted $want"
  for f in out err; do
    if grep -q "[^$cr]\$" "$tmp/$f.crlf"; then fail "kalip.exe $*: a line of standard $f without CR LF"; fi
    tr -d '\r' <"$tmp/$f.crlf" >"$tmp/$f"
  done
}

# console CODEPAGE STATUS [-k KEYS] ARGS...: kalip.exe in a console of its
# own whose output code page is CODEPAGE, KEYS typed ahead; what the
# console shows in $tmp/console.
console() {
  cp=$1 want=$2 keys=
  shift 2
  if [ "$1" = -k ]; then keys=$2; shift 2; fi
  "$in_console" "$console_text" ${keys:+-k "$keys"} "$cp" "$exe" "$@" >"$tmp/console" 2>&1
  got=$?
  [ "$got" -eq "$want" ] || fail "kalip.exe $* in a console (code page $cp): status $got, wanted $want"
}

# The same text, or the difference.
same() {
  cmp -s "$1" "$2" || { fail "$3"; diff "$1" "$2" | head -10; }
}

if [ "$part" = record-name ]; then
  # A run typed ahead: a key for the opening screen, 6 and a key for the
  # closing one.
  record="$tmp/kayıt-$turkish-$greek-$japanese.txt"
  console 437 0 -k x6x --record "$record"
  [ "$(cd "$tmp" && ls -d kay*)" = "kayıt-$turkish-$greek-$japanese.txt" ] ||
    fail "kalip.exe --record $record made '$(cd "$tmp" && ls -d kay* 2>/dev/null)'"
  grep -q "^kalip $version " "$record" 2>/dev/null || fail "the record $record has no heading"
  [ "$failures" -eq 0 ] && echo "kalip.exe's record name: as given"
  exit "$failures"
fi

file 0 --version
[ "$(cat "$tmp/out")" = "kalip $version" ] || fail "--version is '$(cat "$tmp/out")'"

# Windows has no man: the manual that comes with the program.
file 0 --help
cp "$tmp/out" "$tmp/help-en"
head -1 "$tmp/help-en" | grep -qx 'Usage: kalip \[OPTION\]' || fail "--help begins '$(head -1 "$tmp/help-en")'"
grep -q 'MANUAL.html' "$tmp/help-en" && grep -q 'KILAVUZ.html' "$tmp/help-en" ||
  fail "--help does not name MANUAL.html and KILAVUZ.html"
if grep -q 'man kalip' "$tmp/help-en"; then fail "--help points to man kalip"; fi
for status in 0 1 2 70 71 74 130; do
  grep -q "^ $status  " "$tmp/help-en" || fail "--help does not list exit status $status"
done
LC_MESSAGES=tr_TR.UTF-8 file 0 --help
cp "$tmp/out" "$tmp/help-tr"
head -1 "$tmp/help-tr" | grep -qx 'Kullanım: kalip \[SEÇENEK\]' || fail "the Turkish --help begins '$(head -1 "$tmp/help-tr")'"
grep -q "kalip.exe'nin yanındaki" "$tmp/help-tr" || fail "the Turkish --help does not say where the manual is"
LANG=tr_TR.UTF-8 file 0 --help
cmp -s "$tmp/out" "$tmp/help-tr" || fail "LANG=tr_TR.UTF-8 does not give the Turkish --help"

# The material table as on Linux; DC04 is 270 to 350 N/mm², worked out by hand.
LC_MESSAGES=tr_TR.UTF-8 file 0 --materials
cp "$tmp/out" "$tmp/materials-tr"
head -1 "$tmp/materials-tr" | grep -q "^3 mm'den ince sac için olağan dayanımlar, kg/mm² " ||
  fail "--materials begins '$(head -1 "$tmp/materials-tr")'"
grep -qx '  DC04                    27.5-35.7   31.6       22.0-28.6   25.3' "$tmp/materials-tr" ||
  fail "--materials has no row for DC04"

# Each argument as it was typed, in the message that names it.
for arg in foo "$turkish" "$greek.txt" "$japanese.csv"; do
  file 2 "$arg"
  [ "$(cat "$tmp/err")" = "kalip: unknown option '$arg' (options: kalip --help)" ] ||
    fail "kalip.exe $arg says '$(cat "$tmp/err")'"
  [ ! -s "$tmp/out" ] || fail "kalip.exe $arg wrote to standard output"
done
file 2
grep -qx 'kalip: standard input and output must be a console' "$tmp/err" ||
  fail "without a console: '$(cat "$tmp/err")'"

# In a console, under the Turkish OEM code page, under UTF-8 and under the
# US one: the console shows what the file holds.
for cp in 857 65001 437; do
  console $cp 0 --help
  same "$tmp/help-en" "$tmp/console" "--help in a console with code page $cp is not the help"
  LC_MESSAGES=tr_TR.UTF-8 console $cp 0 --help
  same "$tmp/help-tr" "$tmp/console" "the Turkish --help in a console with code page $cp is not the help"
done
LC_MESSAGES=tr_TR.UTF-8 console 857 0 --materials
same "$tmp/materials-tr" "$tmp/console" "--materials in a console is not the table"
# The error line too, and a record that cannot be opened names its path
# as given.
console 857 2 "$turkish"
[ "$(cat "$tmp/console")" = "kalip: unknown option '$turkish' (options: kalip --help)" ] ||
  fail "kalip.exe $turkish in a console shows '$(cat "$tmp/console")'"
path="no-such-folder/$turkish-$greek-$japanese.txt"
console 437 2 --record "$path"
grep -q "^kalip: cannot open the record file '$path': " "$tmp/console" ||
  fail "kalip.exe --record $path in a console shows '$(cat "$tmp/console")'"

[ "$failures" -eq 0 ] && echo "kalip.exe's command line: all checks passed"
[ "$failures" -eq 0 ]
