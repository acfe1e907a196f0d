#!/bin/sh
# Runs DIRMEND's undelete and map checks on many generated diskettes (the
# suite runs a few): files written and deleted by mtools in a random order,
# each diskette judged against mshowfat and the bytes that were written.
#
#   scripts/check-undelete.sh [COUNT]     (default 200; build first)
set -eu
count=${1:-200}
here=$(cd "$(dirname "$0")/.." && pwd)
DIRMEND_GENERATED_DISKS=$count exec "$here/build/bin/dirmend_e2e_tests" --gtest_filter='Undelete.Generated*:Map.Generated*'
