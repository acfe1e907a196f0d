#!/bin/sh
# SYMTALLY's batch run on a 64 KB program, whole process from start to exit:
# with and without --check, beside `symtally --version` (the cost of
# starting the process at all), in one hyperfine run. The program is
# generated: 65,536 bytes of numbered lines of assignments, PRINTs, IFs with
# THEN and ELSE, GOSUBs, ON ... GOTO and FOR loops over 300 names, the jumps
# going to 200 of its lines and to 4 lines it lacks: about 1,100 keys.
#
#   bench/batch_64k.sh [BUILD_DIR] [RUNS]
#
# Needs hyperfine and python3.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
runs=${2:-100}
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/BIG64K.BAS" <<'PY'
import sys
size, out, n = 65536, [], 0
names = [f"{chr(65 + i % 26)}{chr(65 + i // 26 % 26)}{i % 10}" for i in range(300)]
def name(k): return names[k % len(names)]
def target(k): return 10 + 70 * (k % 200) + (5 if k % 50 == 49 else 0)  # 200 lines, and 4 missing ones
forms = [
    lambda n, l: f"{name(n)} = {name(n + 1)} * 2 + {name(n + 2)}(I%) : {name(n + 3)}$ = \"TEXT\"",
    lambda n, l: f"IF {name(n)} > {n % 97} THEN {target(n)} ELSE {target(n + 7)}",
    lambda n, l: f"PRINT {name(n)}; {name(n + 4)}$; TAB(10); {name(n + 5)}",
    lambda n, l: f"GOSUB {target(n * 3)} : ON {name(n)} GOTO {target(n + 1)}, {target(n + 2)}, {target(n + 3)}",
    lambda n, l: f"FOR I% = 1 TO {n % 40 + 2} : {name(n)}(I%) = {name(n + 6)} : NEXT I%",
    lambda n, l: f"REM --- part {n} of the program ---",
    lambda n, l: f"DATA {n}, {n * 3}, \"ITEM {n}\"",
]
total, line = 0, 10
while True:
    text = f"{line} {forms[n % len(forms)](n, line)}\r\n"
    if total + len(text) > size - 1: break
    out.append(text); total += len(text); n += 1; line += 10
data = "".join(out).encode()
data += b"\x1a" * (size - len(data))  # the rest up to 64 KB: end-of-file marks, as BASIC pads
open(sys.argv[1], "wb").write(data)
print(f"{len(data)} bytes, {len(out)} lines", file=sys.stderr)
PY
cp "$repo/symtally/data/TALLYOPT" "$repo/symtally/data/TALLYWDS.DAT" "$work/"
cd "$work"
hyperfine -N --warmup 5 --runs "$runs" \
    "$bin/symtally --version" \
    "$bin/symtally --printer /dev/null --batch $work/BIG64K.BAS" \
    "$bin/symtally --printer /dev/null --batch --check $work/BIG64K.BAS"
# CPU time of each batch run, for a figure that a loaded machine moves less.
for check in "" "--check"; do
    /usr/bin/time -f "batch $check: %e s wall, %U s user, %S s system, %M kB" \
        sh -c "i=0; while [ \$i -lt $runs ]; do $bin/symtally --printer /dev/null --batch $check $work/BIG64K.BAS; i=\$((i + 1)); done"
done
