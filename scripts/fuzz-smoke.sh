#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a short, bounded time
# from its committed seed corpus: about a minute in all. Any crash, hang or
# sanitizer report fails the script; the input that caused it is left in
# the build folder's fuzz-artifacts/.
#
#   scripts/fuzz-smoke.sh [BUILD_DIR] [SECONDS_PER_TARGET]
#
# Needs the packages in scripts/fuzz-packages.txt.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build-fuzz"}
seconds=${2:-12}
targets="key_script_fuzz symtally_data_fuzz symtally_scanner_fuzz symtally_tokenized_fuzz tagn_fuzz dirmend_fuzz"

generator=""
if command -v ninja >/dev/null 2>&1; then generator="-G Ninja"; fi
mkdir -p "$build"
echo "fuzz: building (log: $build/build.log)"
# shellcheck disable=SC2086
# The fuzz preset (clang, FUZZ=ON, no tests), in BUILD_DIR.
if ! { (cd "$repo" && cmake --preset fuzz -B "$build" $generator) &&
       cmake --build "$build" -j2 --target $targets; } >"$build/build.log" 2>&1; then
    echo "fuzz: BUILD FAILED"
    tail -n 30 "$build/build.log" | fold -w 80
    exit 1
fi

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
for t in $targets; do
    # A scratch copy of the seeds, so that the run never adds to the
    # committed corpus.
    work=$(mktemp -d)
    cp "$repo/fuzz/corpus/$t/"* "$work/"
    max_len=4096
    case $t in
        tagn_fuzz) max_len=65535 ;;
        symtally_scanner_fuzz) max_len=20000 ;;
    esac
    echo "== $t for ${seconds}s"
    if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -max_len=$max_len -artifact_prefix="$artifacts/$t-" -print_final_stats=1 \
            "$work" >"$artifacts/$t.log" 2>&1; then
        echo "FAILED: $t (log: $artifacts/$t.log)" | fold -w 80
        tail -n 40 "$artifacts/$t.log" | fold -w 80
        status=1
    else
        grep -E '^stat::number_of_executed_units' "$artifacts/$t.log" || true
    fi
    rm -rf "$work"
done
exit $status
