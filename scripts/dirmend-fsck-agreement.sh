#!/bin/sh
# DIRMEND against fsck.fat -n on many randomly damaged diskettes: the suite's
# generator run longer. Usage: scripts/dirmend-fsck-agreement.sh [IMAGES [SEED]]
# (default 2000 images, seed 1). Needs a built tree (scripts/start.sh) and
# mtools and dosfstools.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
tests="$here/build/bin/dirmend_e2e_tests"
[ -x "$tests" ] || { echo "$0: $tests not built; run scripts/start.sh first" >&2; exit 2; }
DIRMEND_FSCK_IMAGES=${1:-2000} DIRMEND_FSCK_SEED=${2:-1} exec "$tests" --gtest_filter='FsckAgreement.*'
