#!/bin/sh
# TAGN beside cp, side by side in one run: the CPU time (user + system) of
# whole processes translating, and copying, one 65,535-byte source with 256
# labels, each run many times in a loop under GNU time; and TAGN's start
# alone (tagn --version) for comparison.
#
#   bench/tagn_vs_cp.sh [BUILD_DIR] [RUNS]
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build"}
runs=${2:-300}
tagn="$build/bin/tagn"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$repo/bench/make_input.py" tagn-64k "$work/BIG.TGS"

# The loops take turns, ROUNDS times, so that a change in the machine's load
# during the run falls on both programs alike. Each loop removes the output
# first, so that every run makes a new file.
rounds=5
per=$(( (runs + rounds - 1) / rounds ))
cat >"$work/loop" <<SH
i=0
while [ \$i -lt $per ]; do
    rm -f "$work/BIG.BAS" "$work/COPY.BAS"
    "\$@" >/dev/null
    i=\$((i + 1))
done
SH

cpu() {
    /usr/bin/time -f "%U %S" sh "$work/loop" "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.3f", $1 + $2 }'
}

"$tagn" --drive "A=$work" BIG.TGS >/dev/null  # warm-up
add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
t_base=0 t_tagn=0 t_cp=0 t_start=0
r=0
while [ $r -lt $rounds ]; do
    t_base=$(add "$t_base" "$(cpu true)")
    t_tagn=$(add "$t_tagn" "$(cpu "$tagn" --drive "A=$work" BIG.TGS)")
    t_cp=$(add "$t_cp" "$(cpu cp "$work/BIG.TGS" "$work/COPY.BAS")")
    t_start=$(add "$t_start" "$(cpu "$tagn" --version)")
    r=$((r + 1))
done
awk -v runs=$((per * rounds)) -v b="$t_base" -v t="$t_tagn" -v c="$t_cp" -v s="$t_start" 'BEGIN {
    printf "runs: %d; CPU seconds, whole loops: loop alone %.3f, tagn %.3f, cp %.3f, tagn --version %.3f\n",
           runs, b, t, c, s
    printf "per run, loop taken out: tagn %.2f ms, cp %.2f ms: tagn/cp = %.2f (tagn --version alone %.2f ms)\n",
           (t - b) * 1000 / runs, (c - b) * 1000 / runs, (t - b) / (c - b), (s - b) * 1000 / runs
}'
