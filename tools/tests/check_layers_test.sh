#!/bin/sh
# tools/check-layers on a small tree of its own, with the project's layer
# table: a back end that is new holds to the back ends' row from its first
# file, an include upwards or sideways is refused and named, and a folder
# the table has no row for is refused.
#   check_layers_test.sh SOURCE_DIR
set -u
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$tmp/cmake" "$tmp/tools"
cp "$src/cmake/layers.txt" "$tmp/cmake/"
cp "$src/tools/check-layers" "$tmp/tools/"
# tree FILE=INCLUDE...: the tree holds only these files, each including one
# header; the result of the check in $tmp/out, its status returned.
tree() {
  rm -rf "$tmp/t"
  mkdir -p "$tmp/t"
  cp -r "$tmp/cmake" "$tmp/tools" "$tmp/t/"
  for pair in "$@"; do
    file=${pair%%=*} inc=${pair#*=}
    mkdir -p "$tmp/t/$(dirname "$file")"
    printf '#include "%s"\n' "$inc" >"$tmp/t/$file"
  done
  (cd "$tmp/t" && git init -q . && git add -A) || return 99
  "$tmp/t/tools/check-layers" "$tmp/t" >"$tmp/out" 2>&1
}

tree terminal/newport/newport.cpp=terminal/render/renderer.h \
  terminal/newport/newport.h=terminal/newport/other.h shell/loop.cpp=console/console.h ||
  fail "a new back end on the renderer was refused: $(cat "$tmp/out")"

tree terminal/newport/newport.cpp=shell/loop.h
[ $? -eq 1 ] || fail "a new back end that includes the shell passed"
grep -q '^terminal/newport/newport.cpp includes shell/loop.h: terminal/newport may include only terminal/model terminal/decoder terminal/render$' "$tmp/out" ||
  fail "the new back end's include upwards is not named: $(cat "$tmp/out")"

# Sideways: one back end on another.
tree terminal/newport/newport.cpp=terminal/posix/size.h
[ $? -eq 1 ] || fail "a back end that includes another passed"

tree console/console.cpp=screens/screens.h
[ $? -eq 1 ] || fail "the console including the screens passed"
tree terminal/model/screen.cpp=terminal/render/renderer.h
[ $? -eq 1 ] || fail "the model including the renderer passed"

tree misc/thing.cpp=terminal/model/screen.h
[ $? -eq 1 ] || fail "a folder without a row passed"
grep -q '^misc/thing.cpp: no row of cmake/layers.txt matches its folder misc$' "$tmp/out" ||
  fail "the folder without a row is not named: $(cat "$tmp/out")"

# Tests and the programs are free.
tree terminal/newport/tests/newport_test.cpp=shell/loop.h program/main_newport.cpp=shell/loop.h ||
  fail "a test or a program was refused: $(cat "$tmp/out")"

[ "$failures" -eq 0 ] && echo "check-layers: all checks passed"
[ "$failures" -eq 0 ]
