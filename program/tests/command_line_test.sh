#!/bin/sh
# The command line of the built (or installed) program: --help, --version
# and --materials on standard output with status 0, on a terminal or not;
# anything else one line on standard error with status 2, before the screen
# is touched.
# Usage: command_line_test.sh KALIP_BINARY
set -u
kalip=$1
version=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS OUT_START ERR_LINES -- ARGS...: runs with pipes for output
# and /dev/null for input.
expect() {
  status=$1 out_start=$2 err_lines=$3
  shift 4
  "$kalip" "$@" </dev/null >"$tmp/out" 2>"$tmp/err"
  got=$?
  [ "$got" -eq "$status" ] || fail "kalip $*: status $got, wanted $status"
  case "$(head -c ${#out_start} "$tmp/out")" in
    "$out_start") ;;
    *) fail "kalip $*: standard output begins '$(head -c 40 "$tmp/out")'" ;;
  esac
  lines=$(wc -l <"$tmp/err")
  [ "$lines" -eq "$err_lines" ] || fail "kalip $*: $lines lines on standard error"
  if [ "$status" -eq 2 ] && [ -s "$tmp/out" ]; then fail "kalip $*: wrote to standard output"; fi
}

export LC_ALL= LC_MESSAGES= LANG=C.UTF-8
expect 0 "Usage: kalip [OPTION]" 0 -- --help
expect 0 "kalip " 0 -- --version
expect 2 "" 1 -- foo
expect 2 "" 1 -- --help foo
expect 2 "" 1 -- "$(printf 'a\nb')"
grep -q "unknown option 'a\\\\x0Ab'" "$tmp/err" || fail "a line break in an argument is not shown as \\x0A"

# The Turkish locales, made here: a machine need not have them. The output is
# in the locale's code set, with plain Latin letters where the set lacks one.
mkdir -p "$tmp/loc"
for set in UTF-8 ISO-8859-9; do
  localedef -c -i tr_TR -f $set "$tmp/loc/tr_TR.$set" 2>/dev/null
  [ -f "$tmp/loc/tr_TR.$set/LC_CTYPE" ] || fail "localedef could not make tr_TR.$set"
done
LOCPATH=$tmp/loc LANG=tr_TR.UTF-8 expect 0 "Kullanım: kalip [SEÇENEK]" 0 -- --help
LOCPATH=$tmp/loc LC_ALL=tr_TR.UTF-8 expect 2 "" 1 -- foo
grep -q "bilinmeyen seçenek 'foo'" "$tmp/err" || fail "no Turkish message for LC_ALL=tr_TR.UTF-8"
LOCPATH=$tmp/loc LANG=tr_TR.ISO-8859-9 expect 0 "$(printf 'Kullan\375m: kalip [SE\307ENEK]')" 0 -- --help
LOCPATH=$tmp/loc LC_ALL=tr_TR.ISO-8859-9 expect 2 "" 1 -- foo
grep -q "$(printf "bilinmeyen se\347enek 'foo'")" "$tmp/err" ||
  fail "the Turkish message for tr_TR.ISO-8859-9 is not in ISO-8859-9"
# The material table, in the locale's code set like the help: nothing in it
# shows as "?". DC04 is 270 to 350 N/mm², worked out by hand.
dc04='  DC04                    27.5-35.7   31.6       22.0-28.6   25.3'
expect 0 "Typical strengths of sheet under 3 mm, in kg/mm² (1 kg/mm² = 9.80665 N/mm²)" 0 -- --materials
grep -qx "$dc04" "$tmp/out" || fail "kalip --materials: no row '$dc04'"
LOCPATH=$tmp/loc LANG=tr_TR.UTF-8 expect 0 "3 mm'den ince sac için olağan dayanımlar, kg/mm²" 0 -- --materials
grep -qx "$(printf 'Sac                       \303\207ekme dayan\304\261m\304\261         Kesme dayan\304\261m\304\261')" "$tmp/out" ||
  fail "kalip --materials in tr_TR.UTF-8: no Turkish heading"
LOCPATH=$tmp/loc LANG=tr_TR.ISO-8859-9 expect 0 "$(printf "3 mm'den ince sac i\347in ola\360an dayan\375mlar, kg/mm\262")" 0 -- --materials
grep -qx "$(printf 'Sac                       \307ekme dayan\375m\375         Kesme dayan\375m\375')" "$tmp/out" ||
  fail "kalip --materials in tr_TR.ISO-8859-9: the heading is not in ISO-8859-9"
grep -qx "$dc04" "$tmp/out" || fail "kalip --materials in tr_TR.ISO-8859-9: no row '$dc04'"
if grep -q '?' "$tmp/out"; then fail "kalip --materials in tr_TR.ISO-8859-9 shows '?'"; fi

# Turkish messages in the C locale's code set: ASCII only.
LANG=tr_TR.UTF-8 LC_CTYPE=C expect 0 "Kullanim: kalip [SECENEK]" 0 -- --help
if LC_ALL=C grep -q '[^ -~]' "$tmp/out"; then fail "the help in the C locale is not ASCII"; fi
LC_ALL=C expect 0 "Usage: kalip [OPTION]" 0 -- --help

if [ -n "$version" ]; then
  [ "$("$kalip" --version)" = "kalip $version" ] || fail "--version is not 'kalip $version'"
fi

# On a terminal: the same answers, and nothing drawn (no escape sequence).
if command -v script >/dev/null; then
  TERM=xterm script -qec "'$kalip' --help" /dev/null </dev/null >"$tmp/tty" 2>&1
  got=$?
  [ "$got" -eq 0 ] || fail "kalip --help on a terminal: status $got"
  grep -q "Usage: kalip" "$tmp/tty" || fail "kalip --help on a terminal printed no help"
  TERM=xterm script -qec "'$kalip' foo" /dev/null </dev/null >"$tmp/tty" 2>&1
  got=$?
  [ "$got" -eq 2 ] || fail "kalip foo on a terminal: status $got"
  if grep -q "$(printf '\033')" "$tmp/tty"; then fail "kalip foo on a terminal drew on it"; fi
fi

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
[ "$failures" -eq 0 ]
