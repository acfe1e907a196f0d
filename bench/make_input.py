#!/usr/bin/env python3
"""The generated inputs of the benchmarks, one home for each, so that every
script measures the same bytes.

    make_input.py symtally-1mb PATH   the 1 MB program with 1,499 keys: lines
                                      of five assignments and a GOTO
    make_input.py tagn-renumber-64k PATH
                                      a numbered program of at most 65,535
                                      bytes, lines 5, 10, 15 ..., each with a
                                      GOTO, IF ... THEN ... ELSE, ON ... GOSUB
                                      or a remark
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


def renumber_64k():
    lines, size, i = [], 0, 0
    while True:
        n = 5 * (i + 1)
        target = 5 * ((i * 7) % 1900 + 1)
        kind = i % 4
        if kind == 0:
            body = f"PRINT \"LINE {i}\": GOTO {target}"
        elif kind == 1:
            body = f"IF X > {i} THEN {target} ELSE {5 * (i % 50 + 1)}"
        elif kind == 2:
            body = f"ON X GOSUB {target}, {5 * (i % 30 + 1)}, {5 * (i % 70 + 1)}"
        else:
            body = f"X = X + {i} : REM GOTO {i}"
        line = f"{n} {body}\r\n"
        if size + len(line) > 65535 or n + 5 > 65529:
            break
        lines.append(line)
        size += len(line)
        i += 1
    return "".join(lines).encode()


inputs = {"symtally-1mb": symtally_1mb, "tagn-64k": tagn_64k, "tagn-renumber-64k": renumber_64k}

if len(sys.argv) != 3 or sys.argv[1] not in inputs:
    sys.exit(__doc__)
with open(sys.argv[2], "wb") as f:
    f.write(inputs[sys.argv[1]]())
