#!/bin/sh
# Installs what the build needs, builds the three programs (not the tests),
# and starts SYMTALLY in this terminal with drive A: on the bundled example
# programs (examples/) and the printer as the print file symtally.prn.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-packages.sh $(cat scripts/build-packages.txt)
cmake --preset programs >/dev/null
cmake --build --preset programs -j"$(nproc)"
cd examples
exec ../build/bin/symtally --printer ../symtally.prn "$@"
