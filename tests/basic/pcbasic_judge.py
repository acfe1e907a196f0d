#!/usr/bin/python3
"""Runs BASIC commands in one PC-BASIC session, the judge of what BASIC
loads, stores, lists and renumbers.

    pcbasic_judge.py FOLDER < COMMANDS

FOLDER is drive A: and the current drive. Each line of standard input is one
command in direct mode (LOAD "X.BAS", RENUM 100,,5, SAVE "Y.BAS",A, ...).
For each command, what BASIC shows on its screen while it runs is written to
standard output, followed by a byte 1Eh. One session serves many commands,
so that a test pays for starting the interpreter once. Where the
interpreter itself fails on a command, its screen says "(judge failed: ...)".
"""
import io
import sys

from pcbasic import Session


def main():
    folder = sys.argv[1]
    screen = io.BytesIO()
    with Session(devices={"A": folder}, current_device="A:", input_streams=None,
                 output_streams=[screen]) as session:
        for command in sys.stdin.buffer.read().split(b"\n"):
            command = command.rstrip(b"\r")
            if command:
                try:
                    session.execute(command)
                except Exception as fault:  # the interpreter's own fault: say so, go on
                    screen.write(b"(judge failed: %s)" % repr(fault).encode())
            sys.stdout.buffer.write(screen.getvalue() + b"\x1e")
            screen.seek(0)
            screen.truncate()
    sys.stdout.buffer.flush()


if __name__ == "__main__":
    main()
