#!/bin/sh
# The printer's pages as PDF beside paps, side by side in one hyperfine run,
# on the listing of the 1 MB program with 1,499 keys (236 pages): SYMTALLY
# writing the PDF from the print file (--pages), the whole batch run with
# the PDF as its printer and the same run printing to /dev/null (their
# difference is what the PDF costs the run), and paps laying out the same
# print file as PostScript (code page 437, 10 characters and 6 lines an
# inch, US Letter).
#
#   bench/pdf_speed.sh [BUILD_DIR] [RUNS]
#
# The summary gives each command's mean CPU time (user + system) and the
# ratio of paps's CPU time to that of the PDF. Installs hyperfine and paps
# when they are missing; needs python3.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build-bench}" && pwd)
runs=${2:-10}
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh "$repo/scripts/install-packages.sh" hyperfine paps poppler-utils

python3 "$repo/bench/make_input.py" symtally-1mb "$work/BIG.BAS"
cp "$repo/symtally/data/TALLYOPT" "$repo/symtally/data/TALLYWDS.DAT" "$work/"
cd "$work"
"$bin/symtally" --printer "$work/big.prn" --clock '12-05-1983 10:15:20' --batch BIG.BAS
"$bin/symtally" --pages "$work/big.prn" "$work/check.pdf"
echo "print file: $(wc -c <"$work/big.prn") bytes; PDF: $(pdfinfo "$work/check.pdf" | sed -n 's/^Pages: *//p') pages," \
    "$(wc -c <"$work/check.pdf") bytes"

hyperfine -N --warmup 2 --runs "$runs" --export-json "$work/runs.json" \
    -n "symtally --pages (print file to PDF)" \
    "$bin/symtally --pages $work/big.prn $work/out.pdf" \
    -n "symtally --batch, PDF printer" \
    "$bin/symtally --printer $work/run.pdf --batch BIG.BAS" \
    -n "symtally --batch, /dev/null printer" \
    "$bin/symtally --printer /dev/null --batch BIG.BAS" \
    -n "paps (print file to PostScript)" \
    "paps --encoding=CP437 --cpi=10 --lpi=6 --paper=letter $work/big.prn"

python3 - "$work/runs.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
cpu = {r["command"]: (r["user"] + r["system"]) * 1000 for r in results}
wall = {r["command"]: r["mean"] * 1000 for r in results}
names = [r["command"] for r in results]
pages, pdf_run, plain_run, paps = names
print()
print(f"{'command':40} {'wall ms':>9} {'cpu ms':>8}")
for name in names:
    print(f"{name:40} {wall[name]:9.1f} {cpu[name]:8.1f}")
extra = cpu[pdf_run] - cpu[plain_run]
print()
print(f"PDF of the print file: {cpu[pages]:.1f} ms CPU; paps: {cpu[paps]:.1f} ms: paps/PDF = {cpu[paps] / cpu[pages]:.1f}x")
print(f"PDF printer's cost in the batch run: {extra:.1f} ms CPU; paps/that = {cpu[paps] / max(extra, 0.1):.1f}x")
PY
