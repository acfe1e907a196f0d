#!/usr/bin/env python3
"""Turns a line-numbered BASIC program into the label form TAGN reads, and
renumbers it independently the way TAGN should: lines 10, 20, 30 ... with
every line-number reference following its line.

    to_labels.py PROGRAM.BAS LABELS.TGS RENUMBERED.BAS

Each referenced line gets the label !Lnnnnn; references (after GOTO, GOSUB,
THEN, ELSE, RESTORE, RESUME and in ON ... GOTO/GOSUB lists) become that
label. A reference that does not stand after a blank or a comma gets a blank
before it, and one not followed by a blank, comma, colon, apostrophe or the
line end gets a blank after it, in both outputs alike. Exits with status 3
for a program this script cannot convert faithfully (a "!" that TAGN would
take for a label, an empty line, ERL, references to missing lines).
"""
import re
import sys

KEYWORDS = ("GOTO", "GOSUB", "THEN", "ELSE", "RESTORE", "RESUME")


def refuse(why):
    print(why, file=sys.stderr)
    sys.exit(3)


def split_lines(data):
    text = data.split(b"\x1a", 1)[0].decode("latin-1")
    lines = []
    for raw in re.split(r"\r\n|\r|\n", text):
        if raw.strip() == "":
            continue
        m = re.match(r"\s*(\d+) ?(.*)$", raw)
        if not m:
            refuse("a line without a number: " + raw)
        lines.append((int(m.group(1)), m.group(2)))
    return lines


def references(body):
    """Spans (start, end) of the line numbers that `body` refers to."""
    spans = []
    i, n = 0, len(body)
    upper = body.upper()
    in_string = False
    while i < n:
        c = body[i]
        if c == '"':
            in_string = not in_string
            i += 1
            continue
        if in_string:
            i += 1
            continue
        if c == "'" or upper.startswith("REM", i) or upper.startswith("DATA", i):
            # the rest is a remark, or data up to the next colon
            if upper.startswith("DATA", i):
                j = i
                q = False
                while j < n and (q or body[j] != ":"):
                    q = q != (body[j] == '"')
                    j += 1
                i = j
                continue
            break
        word = next((k for k in KEYWORDS if upper.startswith(k, i)), None)
        if word:
            i += len(word)
            while True:
                j = i
                while j < n and body[j] == " ":
                    j += 1
                m = re.match(r"\d+", body[j:])
                if not m:
                    break
                spans.append((j, j + len(m.group(0))))
                i = j + len(m.group(0))
                k = i
                while k < n and body[k] == " ":
                    k += 1
                if k < n and body[k] == ",":
                    i = k + 1
                    continue
                break
            continue
        i += 1
    return spans


def main():
    src, tgs_path, bas_path = sys.argv[1:4]
    lines = split_lines(open(src, "rb").read())
    numbers = [n for n, _ in lines]
    if numbers != sorted(set(numbers)):
        refuse("line numbers out of order")
    new_number = {n: 10 * (i + 1) for i, n in enumerate(numbers)}
    bodies = []
    referenced = set()
    for n, body in lines:
        if body.strip() == "":
            refuse("an empty line")
        if "ERL" in body.upper():
            refuse("ERL")
        spans = references(body)
        for a, b in spans:
            target = int(body[a:b])
            if target == 0 and "ERROR" in body.upper():
                continue
            if target not in new_number:
                refuse("a reference to a missing line: %d" % target)
            referenced.add(target)
        bodies.append((n, body, spans))

    tgs, bas = [], []
    for n, body, spans in bodies:
        label_line, numbered_line, last = "", "", 0
        for a, b in spans:
            target = int(body[a:b])
            if target == 0 and target not in new_number:
                continue
            before = body[last:a]
            sep_before = "" if (before + "x")[-2:-1] in (" ", ",") or (before == "" and a > 0 and body[a - 1] in " ,") else " "
            after = body[b:b + 1]
            sep_after = "" if after in ("", " ", ",", ":", "'") else " "
            label_line += before + sep_before + "!L%d" % target + sep_after
            numbered_line += before + sep_before + str(new_number[target]) + sep_after
            last = b
        label_line += body[last:]
        numbered_line += body[last:]
        # TAGN would take a "!" after a blank or comma, outside strings, for
        # a label; such a program cannot be converted faithfully.
        plain = re.sub(r'"[^"]*("|$)', '""', body)
        if re.search(r"(^|[ ,])!", plain):
            refuse("a \"!\" that TAGN would take for a label")
        if label_line.lstrip().startswith("!") and n not in referenced:
            refuse("a line that begins with \"!\"")
        tgs.append(("!L%d " % n if n in referenced else "") + label_line)
        bas.append("%d %s" % (new_number[n], numbered_line))
    open(tgs_path, "wb").write(("\r\n".join(tgs) + "\r\n\x1a").encode("latin-1"))
    open(bas_path, "wb").write(("\r\n".join(bas) + "\r\n\x1a").encode("latin-1"))


main()
