#!/bin/sh
# The menu entry's second action: kalip-record starts kalip with a record in
# the documents folder, one file a day, and keeps a failure's message on the
# screen until Enter. A stand-in kalip earlier in PATH notes its arguments.
# (The entries that run it: desktop_entries_test.sh.)
# Usage: record_action_test.sh KALIP_RECORD
set -u
wrapper=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$tmp/bin"
cat >"$tmp/bin/kalip" <<'STUB'
#!/bin/sh
printf '%s\n' "$@" >"$KALIP_ARGS"
exit "${KALIP_STATUS:-0}"
STUB
chmod +x "$tmp/bin/kalip"
today=$(date +%Y-%m-%d)

# run HOME_NAME [STATUS]: the wrapper with a fresh home; its arguments to kalip.
run() {
  home=$tmp/$1
  mkdir -p "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config KALIP_ARGS=$tmp/args KALIP_STATUS=${2:-0} \
    PATH=$tmp/bin:$PATH sh "$wrapper" <"$tmp/enter" 2>"$tmp/err"
}
printf '\n' >"$tmp/enter"

run plain
[ "$(cat "$tmp/args")" = "$(printf '%s\n' --record "$tmp/plain/Documents/kalip-$today.txt")" ] ||
  fail "no documents folder set: kalip got '$(cat "$tmp/args")'"
[ -d "$tmp/plain/Documents" ] || fail "~/Documents was not made"
[ -s "$tmp/err" ] && fail "a run that went well printed '$(cat "$tmp/err")'"

if command -v xdg-user-dir >/dev/null; then
  mkdir -p "$tmp/turkish/.config"
  printf 'XDG_DOCUMENTS_DIR="$HOME/Belgeler"\n' >"$tmp/turkish/.config/user-dirs.dirs"
  run turkish
  [ "$(sed -n 2p "$tmp/args")" = "$tmp/turkish/Belgeler/kalip-$today.txt" ] ||
    fail "the documents folder of user-dirs.dirs was not used: '$(cat "$tmp/args")'"
fi

for status in 0 2 74 130; do
  run codes "$status"
  got=$?
  [ "$got" -eq "$status" ] || fail "kalip's status $status came out as $got"
  case $status in
    2 | 74) grep -q Enter "$tmp/err" || fail "status $status: no word to press Enter" ;;
    *) [ -s "$tmp/err" ] && fail "status $status: printed '$(cat "$tmp/err")'" ;;
  esac
done

[ "$failures" -eq 0 ] && echo "record action: all checks passed"
[ "$failures" -eq 0 ]
