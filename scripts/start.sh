#!/bin/sh
# Installs what the build needs, builds the three programs (not the tests),
# and starts SYMTALLY in this terminal with drive A: on the bundled example
# programs (examples/) and the printer as the print file symtally.prn.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-packages.sh $(cat scripts/build-packages.txt)
if [ -f build/CMakeCache.txt ]; then
    # Configured before (by this script or by the tests' build): the
    # programs are brought up to date as they were configured.
    cmake --build build -j"$(nproc)" --target symtally dirmend tagn
else
    # A first start: the programs alone, each library compiled as one unit
    # and without debug information, which takes a fraction of the time.
    cmake --preset programs >/dev/null
    cmake --build --preset programs -j"$(nproc)"
fi
cd examples
exec ../build/bin/symtally --printer ../symtally.prn "$@"
