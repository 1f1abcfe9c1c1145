#!/bin/sh
# One walk of the real kalip.exe in Wine's console (console_walk inside
# tmux), each screen against the native build's for the same keys.
#   walk_test.sh NATIVE_SCREENS CONSOLE_WALK.EXE KALIP.EXE STEPS BAND STATUS NAME
# BAND, STATUS and NAME as console_walk takes them.
set -eu
native=$1 walk=$2 exe=$3 steps=$4 band=$5 status=$6 name=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$native" <"$steps" >"$work/screens.json"
sh "$(dirname "$0")/in_console.sh" "$walk" "$exe" "$steps" "$work/screens.json" "$band" "$status" "$name"
