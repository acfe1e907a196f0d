#!/bin/sh
# SYMTALLY beside the shell pipeline that counts the same names, whole
# process, side by side in one hyperfine run, on the 1 MB program with 1,499
# keys that the scanner benchmark uses: the interactive run driven by a key
# script, the batch run, and `tr -cs A-Z0-9 '\n' <FILE | sort | uniq -c`.
#
#   bench/symtally_speed.sh [BUILD_DIR]
#
# Needs hyperfine.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build-bench}" && pwd)
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/BIG.BAS" <<'PY'
import sys
out, line, n = [], 1, 0
while sum(map(len, out)) < 1 << 20:
    names = [f"Q{chr(65 + (n + k) % 1498 % 26)}{(n + k) % 1498}" for k in range(5)]
    out.append(f"{line} {names[0]} = {names[1]} + 1 : {names[2]} = {names[3]} : {names[4]} = 0 : GOTO 1\r\n")
    line += 1; n += 5
open(sys.argv[1], "w", newline="").write("".join(out))
PY
cp "$repo/symtally/data/TALLYOPT" "$repo/symtally/data/TALLYWDS.DAT" "$work/"
printf '<Enter>N<Enter>A<Enter>BIG<Enter><Enter><Enter><Enter>' > "$work/keys"
cd "$work"
hyperfine -N --warmup 3 --runs 30 \
    "$bin/symtally --drive A=$work --printer /dev/null --keys $work/keys" \
    "$bin/symtally --printer /dev/null --batch $work/BIG.BAS" \
    "sh -c 'tr -cs A-Z0-9 \"\\n\" <$work/BIG.BAS | sort | uniq -c >/dev/null'"
