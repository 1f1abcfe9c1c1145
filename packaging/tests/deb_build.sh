#!/bin/sh
# Builds the Debian package of a preset as the README says (configure,
# build, cpack), copies it to ROOT.deb and unpacks it into ROOT. A package
# whose Depends is empty fails: the package would install without its
# libraries. Run from the project's top folder.
#   deb_build.sh PRESET ROOT      (PRESET: release for amd64, arm64)
set -eu
preset=$1 root=$2
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
rm -f build/"$preset"/kalip_*.deb
cpack --preset "$preset"
set -- build/"$preset"/kalip_*.deb
[ -f "$1" ] || { echo "cpack made no package in build/$preset"; exit 1; }
depends=$(dpkg-deb -f "$1" Depends)
echo "$1: $(stat -c %s "$1") bytes, Depends: $depends"
[ -n "$depends" ] || { echo "the package has no Depends"; exit 1; }
mkdir -p "$(dirname "$root")"
cp "$1" "$root.deb"
rm -rf "$root"
mkdir -p "$root"
dpkg -x "$root.deb" "$root"
dpkg-deb -c "$root.deb"
