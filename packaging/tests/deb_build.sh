#!/bin/sh
# Builds the Debian package of a preset as a user does (tools/package),
# copies it to ROOT.deb and unpacks it into ROOT. A package whose Depends is
# empty fails: it would install without its libraries. Run from the
# project's top folder.
#   deb_build.sh PRESET ROOT      (PRESET: release for amd64, or arm64)
set -eu
preset=$1 root=$2
tools/package "$preset"
set -- build/"$preset"/kalip_*.deb
[ -f "$1" ] || { echo "tools/package made no package in build/$preset"; exit 1; }
[ -n "$(dpkg-deb -f "$1" Depends)" ] || { echo "$1 has no Depends"; exit 1; }
mkdir -p "$(dirname "$root")"
cp "$1" "$root.deb"
rm -rf "$root"
mkdir -p "$root"
dpkg -x "$root.deb" "$root"
dpkg-deb -c "$root.deb"
