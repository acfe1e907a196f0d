#!/bin/sh
# Runs the generator of random BASIC programs longer than the suite does:
# every program's text listing must equal the listing of the binary form
# that pcbasic saves of it, and --check must find exactly the jumps to
# missing lines that the binary form's line-number tokens name.
#
#   scripts/basic-agreement.sh [PROGRAMS [SEED]]    (default 500, 1)
#
# Needs a build in build/ (cmake --preset default) and pcbasic.
set -eu
cd "$(dirname "$0")/.."
programs=${1:-500}
seed=${2:-1}
tests=build/bin/symtally_engine_tests
if [ ! -x "$tests" ]; then
    echo "basic-agreement: $tests is not built (cmake --preset default && cmake --build --preset default)" >&2
    exit 2
fi
command -v pcbasic >/dev/null 2>&1 || { echo "basic-agreement: pcbasic is not installed" >&2; exit 2; }
SYMTALLY_BASIC_PROGRAMS=$programs SYMTALLY_BASIC_SEED=$seed \
    exec "$tests" --gtest_filter='BasicAgreement.*'
