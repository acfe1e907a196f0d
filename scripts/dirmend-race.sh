#!/bin/sh
# DIRMEND and mtools (mdel, mattrib, mcopy) at one image at the same moment,
# many times: how often a change of the other program is lost. Usage:
# scripts/dirmend-race.sh [RUNS] (default 300). Needs a built tree
# (scripts/start.sh) and mtools.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
tests="$here/build/bin/dirmend_e2e_tests"
[ -x "$tests" ] || { echo "$0: $tests not built; run scripts/start.sh first" >&2; exit 2; }
DIRMEND_RACE_RUNS=${1:-300} exec "$tests" --gtest_filter='Diskette.AChangeByMtoolsAtTheSameMomentIsKept'
