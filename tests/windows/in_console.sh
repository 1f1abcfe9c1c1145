#!/bin/sh
# Runs a Windows program under Wine in a console of its own: Wine's console
# in a tmux window of 80 x 25 (COLSxROWS with -s). The program's standard
# output and error go to a file, printed here once it ends; the exit status
# is the program's.
#   tests/windows/in_console.sh [-s COLSxROWS] PROGRAM ARGS...
set -eu
size=80x25
if [ "${1:-}" = -s ]; then size=$2; shift 2; fi
cols=${size%x*} rows=${size#*x}
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
sock=kalip-win-$$
wine=${WINE:-/usr/lib/wine/wine64}
# The command line goes through a file: no quoting of its words in tmux's.
for a in "$@"; do printf '%s\n' "$a"; done >"$work/args"
cat >"$work/run" <<RUN
set --
while IFS= read -r a; do set -- "\$@" "\$a"; done <"$work/args"
"$wine" "\$@" >"$work/out" 2>&1
echo \$? >"$work/status"
RUN
tmux -L "$sock" new-session -d -x "$cols" -y "$rows" "sh $work/run"
# A program that does not end in time is stopped: a test must not hang.
limit=$(( ${KALIP_CONSOLE_TIMEOUT:-120} * 10 ))
while [ ! -f "$work/status" ] && [ $limit -gt 0 ]; do sleep 0.1; limit=$((limit - 1)); done
cat "$work/out" 2>/dev/null | tr -d '\r' || true
if [ ! -f "$work/status" ]; then
  echo "in_console: $1 did not end in time; its console showed:"
  tmux -L "$sock" capture-pane -p
  exit 124
fi
exit "$(cat "$work/status")"
