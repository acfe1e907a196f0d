#!/bin/sh
# SYMTALLY beside the shell pipeline that counts the same names, whole
# process, side by side in one hyperfine run, on the 1 MB program with 1,499
# keys: the interactive run driven by a key script, the batch run, and
# `tr -cs A-Z0-9 '\n' <FILE | sort | uniq -c`. Then the scanner with the
# reference table alone (Google Benchmark, CPU time).
#
#   bench/symtally_speed.sh [BUILD_DIR] [RUNS]
#
# On a shared machine the wall-clock times swing with the load; the summary
# gives each run's mean CPU time (user + system) and the pipeline's CPU time
# over each of SYMTALLY's, beside the wall-clock ratio. Needs hyperfine and
# python3.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build-bench}" && pwd)
runs=${2:-30}
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$repo/bench/make_input.py" symtally-1mb "$work/BIG.BAS"
cp "$repo/symtally/data/TALLYOPT" "$repo/symtally/data/TALLYWDS.DAT" "$work/"
printf '<Enter>N<Enter>A<Enter>BIG<Enter><Enter><Enter><Enter>' > "$work/keys"
cd "$work"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/runs.json" \
    -n "symtally, interactive (key script)" \
    "$bin/symtally --drive A=$work --printer /dev/null --keys $work/keys" \
    -n "symtally --batch" \
    "$bin/symtally --printer /dev/null --batch $work/BIG.BAS" \
    -n "tr | sort | uniq -c" \
    "sh -c 'tr -cs A-Z0-9 \"\\n\" <$work/BIG.BAS | sort | uniq -c >/dev/null'"

python3 - "$work/runs.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
cpu = {r["command"]: (r["user"] + r["system"]) * 1000 for r in results}
wall = {r["command"]: r["mean"] * 1000 for r in results}
pipe = "tr | sort | uniq -c"
print()
print(f"{'run':38} {'wall ms':>9} {'cpu ms':>8} {'pipeline/run (cpu)':>19} {'(wall)':>7}")
for r in results:
    name = r["command"]
    print(f"{name:38} {wall[name]:9.1f} {cpu[name]:8.1f} {cpu[pipe] / cpu[name]:18.1f}x {wall[pipe] / wall[name]:6.1f}x")
PY

echo
"$bin/scanner_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
