#!/bin/sh
# Runs the benchmarks and prints the figures that bench/RESULTS.md records:
# the scanner with Google Benchmark, the whole programs beside their peers
# with hyperfine, and the peak memory of each program on its largest input.
#
#   cmake -S . -B build-bench -DBENCH=ON && cmake --build build-bench -j2 --target scanner_bench symtally tagn dirmend
#   bench/run.sh [BUILD_DIR]
#
# Needs hyperfine, mtools and GNU time (/usr/bin/time).
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$repo/build-bench"}
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== scanner (Google Benchmark)"
"$bin/scanner_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

echo "== TAGN: 65,535-byte source with 256 labels, beside cp"
python3 "$repo/bench/make_input.py" tagn-64k "$work/BIG.TGS"
mkdir -p "$work/t"
cp "$work/BIG.TGS" "$work/t/BIG.TGS"
hyperfine -N --warmup 3 --runs 30 \
    "$bin/tagn --drive A=$work/t BIG.TGS" \
    --prepare "rm -f $work/t/BIG.BAS" \
    "cp $work/t/BIG.TGS $work/t/COPY.BAS"

echo "== TAGN beside cp, CPU time of whole processes (bench/tagn_vs_cp.sh)"
"$repo/bench/tagn_vs_cp.sh" "$build" 300

echo "== DIRMEND: a full directory listed headless, beside mdir -a"
img="$work/full.img"
mformat -C -f 160 -i "$img" ::
i=0
while [ $i -lt 64 ]; do
    printf 'x' > "$work/f"
    mcopy -i "$img" "$work/f" "::F$i.TXT"
    i=$((i + 1))
done
printf '2 7' > "$work/keys"
hyperfine -N --warmup 3 --runs 30 \
    "$bin/dirmend --keys $work/keys $img" \
    "mdir -a -i $img ::"

echo "== SYMTALLY: the example programs, start to exit, headless"
mkdir -p "$work/s"
cp "$repo"/examples/*.BAS "$work/s/"
cp "$repo/symtally/data/TALLYOPT" "$work/s/"
keys="<Enter>N<Enter>A<Enter>"
for p in "$repo"/examples/*.BAS; do
    keys="$keys$(basename "$p" .BAS)<Enter><Enter><Enter>"
done
printf '%s<Enter>' "$keys" > "$work/skeys"
hyperfine -N --warmup 3 --runs 30 \
    "$bin/symtally --drive A=$work/s --printer /dev/null --keys $work/skeys"

echo "== SYMTALLY: a 64 KB program in a batch run, with and without --check (bench/batch_64k.sh)"
"$repo/bench/batch_64k.sh" "$build" 100

echo "== peak memory (maximum resident set size, kB)"
big="$work/s/BIG.BAS"
python3 "$repo/bench/make_input.py" symtally-1mb "$big"
printf '<Enter>N<Enter>A<Enter>BIG<Enter><Enter><Enter><Enter>' > "$work/bigkeys"
/usr/bin/time -v "$bin/symtally" --drive "A=$work/s" --printer /dev/null --keys "$work/bigkeys" 2>&1 \
    | grep -E "Maximum resident|Exit status" | sed 's/^/symtally 1 MB program: /'
rm -f "$work/t/BIG.BAS"
/usr/bin/time -v "$bin/tagn" --drive "A=$work/t" BIG.TGS 2>&1 >/dev/null \
    | grep -E "Maximum resident" | sed 's/^/tagn 65,535 bytes: /'
/usr/bin/time -v "$bin/dirmend" --keys "$work/keys" "$img" 2>&1 >/dev/null \
    | grep -E "Maximum resident" | sed 's/^/dirmend full directory: /'
/usr/bin/time -v cp "$work/t/BIG.TGS" "$work/t/COPY2" 2>&1 | grep -E "Maximum resident" | sed 's/^/cp (peer): /'
/usr/bin/time -v mdir -a -i "$img" :: 2>&1 >/dev/null | grep -E "Maximum resident" | sed 's/^/mdir -a (peer): /'
