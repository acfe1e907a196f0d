#!/bin/sh
# Lets a real BASIC (PC-BASIC) judge the tokeniser and TAGN's --renumber and
# --labels at length: every program of the corpus with every start/step/from
# choice, and ROUNDS random programs (the suite runs a few of each).
#
#   scripts/judge-basic.sh [BUILD_DIR] [ROUNDS]
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build"}
rounds=${2:-300}
export BASIC_JUDGE_ROUNDS="$rounds" BASIC_JUDGE_FULL_CORPUS=1
"$build/bin/basic_tests"
"$build/bin/tagn_renumber_tests" --gtest_filter='RenumberJudgedByBasic.*'
