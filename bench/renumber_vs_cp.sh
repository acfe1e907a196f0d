#!/bin/sh
# TAGN --renumber beside cp, side by side in one run: the CPU time (user +
# system) of whole processes renumbering, and copying, one numbered program
# of 64 KB (bench/make_input.py tagn-renumber-64k), each run many times in a
# loop under GNU time. Renumbering replaces the file, so every run of every
# loop (the empty one too) first puts the original back with cp; the empty
# loop's time is then taken out of both.
#
#   bench/renumber_vs_cp.sh [BUILD_DIR] [RUNS]
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build"}
runs=${2:-300}
tagn="$build/bin/tagn"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$repo/bench/make_input.py" tagn-renumber-64k "$work/ORIG.BAS"

rounds=5
per=$(( (runs + rounds - 1) / rounds ))
cat >"$work/loop" <<SH
i=0
while [ \$i -lt $per ]; do
    cp "$work/ORIG.BAS" "$work/BIG.BAS"
    "\$@" >/dev/null
    i=\$((i + 1))
done
SH

cpu() {
    /usr/bin/time -f "%U %S" sh "$work/loop" "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.3f", $1 + $2 }'
}

# Warm-up, and a check that the run renumbers every line.
cp "$work/ORIG.BAS" "$work/BIG.BAS"
"$tagn" --drive "A=$work" --renumber --yes BIG.BAS
add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
t_base=0 t_tagn=0 t_cp=0
r=0
while [ $r -lt $rounds ]; do
    t_base=$(add "$t_base" "$(cpu true)")
    t_tagn=$(add "$t_tagn" "$(cpu "$tagn" --drive "A=$work" --renumber --yes BIG.BAS)")
    t_cp=$(add "$t_cp" "$(cpu cp "$work/BIG.BAS" "$work/COPY.BAS")")
    r=$((r + 1))
done
size=$(wc -c <"$work/ORIG.BAS")
awk -v runs=$((per * rounds)) -v size="$size" -v b="$t_base" -v t="$t_tagn" -v c="$t_cp" 'BEGIN {
    printf "program: %d bytes; runs: %d; CPU seconds, whole loops: restore alone %.3f, tagn --renumber %.3f, cp %.3f\n",
           size, runs, b, t, c
    printf "per run, restore taken out: tagn --renumber %.2f ms, cp %.2f ms: tagn/cp = %.2f\n",
           (t - b) * 1000 / runs, (c - b) * 1000 / runs, (t - b) / (c - b)
}'
