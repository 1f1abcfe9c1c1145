#!/bin/sh
# The files of the amd64 package, unpacked into ROOT: each that a user or
# the desktop looks for, every picture and page the installed README links
# to, and the installed manual pages without a warning from man (the menu's
# entries have a test of their own, desktop_entries_test.sh).
#   installed_files_test.sh ROOT SOURCE_DIR
set -u
root=$1 source=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for f in usr/bin/kalip usr/share/man/man1/kalip.1.gz usr/share/man/tr/man1/kalip.1.gz \
         usr/share/applications/kalip.desktop usr/libexec/kalip/kalip-record \
         usr/share/icons/hicolor/scalable/apps/kalip.svg \
         usr/share/doc/kalip/README.md usr/share/doc/kalip/changelog.gz \
         usr/share/doc/kalip/copyright; do
  [ -e "$root/$f" ] || fail "missing from the package: /$f"
done
doc=$root/usr/share/doc/kalip
for f in $(grep -o '(doc/[^)]*)' "$doc/README.md" 2>/dev/null | tr -d '()' | sort -u); do
  [ -e "$doc/$f" ] || fail "the README links /usr/share/doc/kalip/$f, which the package lacks"
done
sh "$source/doc/check-manual" --man-only "$root/usr/share/man/man1/kalip.1.gz" \
  "$root/usr/share/man/tr/man1/kalip.1.gz" || fail "the installed manual pages"
[ $failures -eq 0 ] && echo "the installed files: all there"
[ $failures -eq 0 ]
