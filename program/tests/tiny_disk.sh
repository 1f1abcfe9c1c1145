#!/bin/sh
# Runs the record file's full-disk tests of a Windows build under Wine on a
# disk of two pages: a tmpfs mounted here (as root), seen by Wine on its
# drive Z:. Exit status 77 (skipped) where no tmpfs can be mounted.
#   tiny_disk.sh WINE PROGRAM_TESTS.EXE
set -u
wine=$1 tests=$2
dir=$(mktemp -d /tmp/kalip-tiny-disk-XXXXXX) || exit 1
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=8k tmpfs "$dir" 2>/dev/null; then
  echo "mounting a tmpfs needs root: skipped"
  rmdir "$dir"
  exit 77
fi
trap 'umount -l "$dir"; rmdir "$dir"' EXIT
out=$(KALIP_TINY_DISK=$dir "$wine" "$tests" \
  --gtest_filter='RecordFile.AFullDisk*:RecordFile.ABlockWaits*' 2>&1)
status=$?
printf '%s\n' "$out"
# A test that skipped did not see the disk.
if printf '%s\n' "$out" | grep -q '^\[  SKIPPED \]'; then exit 1; fi
exit $status
