#!/bin/sh
# Installs what the build needs, builds the three programs (not the tests),
# and starts SYMTALLY in this terminal with drive A: on the bundled example
# programs (examples/) and the printer as the print file symtally.prn.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-packages.sh $(cat scripts/build-packages.txt)
if [ -f build/CMakeCache.txt ]; then
    # The tests' build is there: the programs are brought up to date in it.
    bin=build/bin
    cmake --build build -j"$(nproc)" --target symtally dirmend tagn
else
    # The programs alone (build-programs/), each library compiled as one
    # unit and without debug information, which takes a fraction of the
    # time; configured on the first start only.
    bin=build-programs/bin
    [ -f build-programs/CMakeCache.txt ] || cmake --preset programs >/dev/null
    cmake --build --preset programs -j"$(nproc)"
fi
cd examples
exec "../$bin/symtally" --printer ../symtally.prn "$@"
