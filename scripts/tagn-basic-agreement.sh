#!/bin/sh
# Runs the generator of random label programs longer than the suite does:
# every program that tagn translates with exit status 0 must load in
# pcbasic without a message and list byte for byte as tagn wrote it, and
# every run that ends with 1 must say why on standard error.
#
#   scripts/tagn-basic-agreement.sh [PROGRAMS [SEED]]    (default 2000, 1)
#
# Needs a build in build/ (cmake --preset default) and pcbasic.
set -eu
cd "$(dirname "$0")/.."
programs=${1:-2000}
seed=${2:-1}
tests=build/bin/tagn_e2e_tests
if [ ! -x "$tests" ]; then
    echo "tagn-basic-agreement: $tests is not built (cmake --preset default && cmake --build --preset default)" >&2
    exit 2
fi
command -v pcbasic >/dev/null 2>&1 || { echo "tagn-basic-agreement: pcbasic is not installed" >&2; exit 2; }
TAGN_LABEL_PROGRAMS=$programs TAGN_LABEL_SEED=$seed \
    exec "$tests" --gtest_filter='BasicAgreement.*'
