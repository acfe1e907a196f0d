#!/usr/bin/env python3
"""The generated inputs of the benchmarks, one home for each, so that every
script measures the same bytes.

    make_input.py symtally-1mb PATH   the 1 MB program with 1,499 keys: lines
                                      of five assignments and a GOTO
    make_input.py tagn-64k PATH       the 65,535-byte label source with 256
                                      labels (2,723 lines), padded with blanks
"""
import sys


def symtally_1mb():
    out, line, n = [], 1, 0
    while sum(map(len, out)) < 1 << 20:
        names = [f"Q{chr(65 + (n + k) % 1498 % 26)}{(n + k) % 1498}" for k in range(5)]
        out.append(f"{line} {names[0]} = {names[1]} + 1 : {names[2]} = {names[3]} : {names[4]} = 0 : GOTO 1\r\n")
        line += 1
        n += 5
    return "".join(out).encode()


def tagn_64k():
    lines, size, i = [], 0, 0
    while True:
        label = i % 256
        line = (f"!L{label:03d} " if i < 256 else "") + f"PRINT {i}: GOTO !L{(i * 7) % 256:03d}\r\n"
        if size + len(line) > 65535 - 1:
            break
        lines.append(line)
        size += len(line)
        i += 1
    data = "".join(lines).encode()
    return data + b" " * (65535 - len(data))


inputs = {"symtally-1mb": symtally_1mb, "tagn-64k": tagn_64k}

if len(sys.argv) != 3 or sys.argv[1] not in inputs:
    sys.exit(__doc__)
with open(sys.argv[2], "wb") as f:
    f.write(inputs[sys.argv[1]]())
