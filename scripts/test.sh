#!/bin/sh
# Installs what the build and the tests need, then builds and runs every
# test twice: once plainly (build/), once under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/); first the programs alone
# as the first start builds them (build-programs/). The full build and test
# logs stay in each build folder; this prints a few short lines per run,
# the name and output of every test that failed, and at the end one line
# for all the runs together:
#
#   tests: N passed, N failed, N skipped
#
# The exit status is 0 only when nothing failed.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-packages.sh $(cat scripts/build-packages.txt scripts/test-packages.txt)
jobs="$(nproc)"
passed=0 failed=0 skipped=0

# Prints what a failure left in a log: its last lines, at most 80 columns.
show_tail() {
    tail -n "$2" "$1" | fold -w 80
}

# run PRESET DIR: configures, builds and tests one preset, adding its
# figures to the totals. A build that fails counts as one failed test.
run() {
    preset=$1 dir=$2
    mkdir -p "$dir"
    rm -f "$dir/build.status"
    echo "$preset: building (log: $dir/build.log)"
    # The build's own "[ 40%]" marks, shown every 20 per cent.
    { cmake --preset "$preset" && cmake --build --preset "$preset" -j"$jobs"
      echo $? >"$dir/build.status"; } 2>&1 | tee "$dir/build.log" |
        awk -v p="$preset" 'BEGIN { mark = 20 } /^\[ *[0-9]+%\]/ {
            n = substr($0, 2, index($0, "%") - 2) + 0
            if (n >= mark) { print p ": built " n "%"; fflush(); mark = n - n % 20 + 20 }
        }'
    if [ "$(cat "$dir/build.status" 2>/dev/null)" != 0 ]; then
        echo "$preset: BUILD FAILED"
        show_tail "$dir/build.log" 30
        failed=$((failed + 1))
        return
    fi
    echo "$preset: testing (log: $dir/test.log)"
    ctest --preset "$preset" -j"$jobs" >"$dir/test.log" 2>&1 || true
    # ctest ends with "NN% tests passed, F tests failed out of T"; skipped
    # tests count among the passed ones there and are listed as "(Skipped)"
    # under "The following tests did not run:".
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' \
        "$dir/test.log" | tail -n 1)
    if [ -z "$summary" ]; then
        echo "$preset: ctest gave no summary"
        show_tail "$dir/test.log" 30
        failed=$((failed + 1))
        return
    fi
    f=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed.*/\1/')
    t=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
    s=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$dir/test.log" || true)
    p=$((t - f - s))
    # Each failed test's name, then its output, folded to 80 columns.
    awk '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            show = ($0 ~ /\*\*\*/ && $0 !~ /\*\*\*Skipped/)
            if (show) {
                name = $0
                sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name)
                sub(/ \.+.*$/, "", name)
                print "FAILED: " name
            }
            next
        }
        /^ +Start +[0-9]+: / || /^[0-9]+% tests passed/ { show = 0; next }
        show { print }
    ' "$dir/test.log" | fold -w 80
    echo "$preset: $p passed, $f failed, $s skipped"
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
}

# The first start's build (the programs preset: no tests, each library as
# one unit), in a folder of its own: a name that two files of one library
# both define breaks only that build. It counts as one test.
programs() {
    echo "programs: building (log: build-programs/build.log)"
    mkdir -p build-programs
    if { cmake --preset programs &&
         cmake --build --preset programs -j"$jobs"; } >build-programs/build.log 2>&1; then
        echo "programs: 1 passed, 0 failed, 0 skipped"
        passed=$((passed + 1))
    else
        echo "programs: BUILD FAILED"
        show_tail build-programs/build.log 30
        failed=$((failed + 1))
    fi
}

programs
run default build
run sanitize build-sanitize

echo "tests: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
