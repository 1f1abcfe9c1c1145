#!/bin/sh
# The Windows packages of a build, one step a test:
#   packages    cpack makes the zip and the installer anew
#   zip         the zip holds kalip.exe, OKUBENI.txt and the manual in
#               English and Turkish (MANUAL.html, KILAVUZ.html)
#   zip_manual  those manuals say what man says of the build's pages
#               (doc/check-html), and OKUBENI.txt names them and --record
#   installer   installed silently under Wine, in Program Files and the
#               Start menu, and removed again
#   packages_test.sh STEP BUILD VERSION CPACK SOURCE_DIR MANUAL_TEXT_TOOL
# WINEPREFIX: the prefix to install into; WINE: the Wine to run with.
set -u
step=$1 build=$2 version=$3 cpack=$4 source=$5 manual_text=$6
wine=${WINE:-/usr/lib/wine/wine64}
zip=$build/kalip-$version-win64.zip
setup=$build/kalip-$version-win64-setup.exe
case $step in
  packages)
    rm -f "$zip" "$setup"
    (cd "$build" && "$cpack") || exit 1
    [ -f "$zip" ] && [ -f "$setup" ] || { echo "cpack made no $zip or $setup"; exit 1; }
    ;;
  zip)
    got=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
    want="kalip-$version-win64/KILAVUZ.html kalip-$version-win64/MANUAL.html"
    want="$want kalip-$version-win64/OKUBENI.txt kalip-$version-win64/kalip.exe "
    [ "$got" = "$want" ] || { echo "the zip holds: $got"; exit 1; }
    echo "$zip: $(stat -c %s "$zip") bytes"
    ;;
  zip_manual)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    unzip -q -d "$tmp" "$zip" || exit 1
    dir=$tmp/kalip-$version-win64
    failures=0
    # check-html's "skipped" (status 77: no man or no HTML) fails here too.
    sh "$source/doc/check-html" "$manual_text" "$build/man/en/kalip.1" "$dir/MANUAL.html" \
      "$build/man/tr/kalip.1" "$dir/KILAVUZ.html" || failures=1
    for f in MANUAL.html KILAVUZ.html --record; do
      grep -q -- "$f" "$dir/OKUBENI.txt" || { echo "OKUBENI.txt does not name $f"; failures=1; }
    done
    exit $failures
    ;;
  installer)
    pf="$WINEPREFIX/drive_c/Program Files/kalip"
    "$wine" "$setup" /S || { echo "the installer failed"; exit 1; }
    [ -f "$pf/kalip.exe" ] || { echo "no $pf/kalip.exe after installing"; exit 1; }
    find "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu" -name kalip.lnk | grep -q . ||
      { echo "no kalip.lnk in the Start menu"; exit 1; }
    got=$("$wine" "$pf/kalip.exe" --version | tr -d '\r')
    [ "$got" = "kalip $version" ] || { echo "the installed kalip.exe says '$got'"; exit 1; }
    "$wine" "$pf/uninstall.exe" /S || { echo "the uninstaller failed"; exit 1; }
    # The uninstaller goes on from a copy of itself; its work is awaited.
    n=0
    while [ -e "$pf/kalip.exe" ] && [ $n -lt 50 ]; do sleep 0.2; n=$((n + 1)); done
    [ ! -e "$pf" ] || { echo "$pf is still there after uninstalling"; exit 1; }
    echo "$setup: $(stat -c %s "$setup") bytes, installed and removed"
    ;;
  *) echo "packages_test.sh: no step $step" >&2; exit 2 ;;
esac
