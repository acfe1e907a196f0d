#!/bin/sh
# DIRMEND's --map beside mdir -a, side by side in one run: the CPU time
# (user + system) of whole processes reading one full 160K diskette (63
# files in the root, two of them erased, a folder of files in their clusters
# and the rest, every cluster in use), each run many times in a loop under
# GNU time.
#
#   bench/dirmend_map_vs_mdir.sh [BUILD_DIR] [RUNS]
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build"}
runs=${2:-300}
dirmend="$build/bin/dirmend"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1

img="$work/full.img"
mformat -C -f 160 -i "$img" ::
mmd -i "$img" ::SUB
head -c 2500 /dev/zero | tr '\0' 'x' >"$work/f"
i=0
while [ $i -lt 62 ]; do
    mcopy -i "$img" "$work/f" "::F$i.TXT"
    i=$((i + 1))
done
mdel -i "$img" ::F3.TXT ::F9.TXT
i=0
while mcopy -i "$img" "$work/f" "::SUB/G$i.TXT" 2>/dev/null; do i=$((i + 1)); done
head -c 300 "$work/f" >"$work/g"
while mcopy -i "$img" "$work/g" "::SUB/H$i.TXT" 2>/dev/null; do i=$((i + 1)); done

rounds=5
per=$(( (runs + rounds - 1) / rounds ))
cat >"$work/loop" <<SH
i=0
while [ \$i -lt $per ]; do
    "\$@" >/dev/null
    i=\$((i + 1))
done
SH
cpu() {
    /usr/bin/time -f "%U %S" sh "$work/loop" "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.3f", $1 + $2 }'
}
add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }

"$dirmend" --map "$img" >/dev/null || true  # warm-up
t_base=0 t_map=0 t_mdir=0
r=0
while [ $r -lt $rounds ]; do
    t_base=$(add "$t_base" "$(cpu true)")
    t_map=$(add "$t_map" "$(cpu "$dirmend" --map "$img")")
    t_mdir=$(add "$t_mdir" "$(cpu mdir -a -i "$img" ::)")
    r=$((r + 1))
done
free=$("$dirmend" --map "$img" | sed -n 24p)
awk -v runs=$((per * rounds)) -v b="$t_base" -v m="$t_map" -v d="$t_mdir" -v free="$free" 'BEGIN {
    printf "%s\n", free
    printf "runs: %d; CPU seconds, whole loops: loop alone %.3f, dirmend --map %.3f, mdir -a %.3f\n", runs, b, m, d
    printf "per run, loop taken out: dirmend --map %.2f ms, mdir -a %.2f ms: map/mdir = %.2f (target 1.5)\n",
           (m - b) * 1000 / runs, (d - b) * 1000 / runs, (m - b) / (d - b)
}'
