#!/usr/bin/env python3
"""Runs the executable headless with command lines that must fail, each in a small app folder of its
own, and checks the exit status and what standard error says.

usage: exit_status.py LORVANE
"""
import os
import subprocess
import sys
import tempfile

# A package that nests a symbol in itself, through another one.
CYCLE = """<package main="x.A">
<symbol class="x.A"><child symbol="x.B"/></symbol>
<symbol class="x.B"><child symbol="x.A"/></symbol>
</package>"""


def main():
    lorvane = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        app = os.path.join(tmp, "app")
        os.makedirs(app)
        with open(os.path.join(app, "Empty.pkg"), "w") as f:
            f.write("<package/>")
        with open(os.path.join(app, "Cycle.pkg"), "w") as f:
            f.write(CYCLE)
        folder = os.path.join(tmp, "a-folder")
        os.makedirs(folder)
        fifo = os.path.join(tmp, "a-fifo")
        os.mkfifo(fifo)
        empty = [os.path.join(app, "Empty.pkg")]
        cases = [
            # (what, arguments, exit status, a line standard error holds)
            ("--audio-out to a full device", empty + ["--audio-out", "/dev/full"], 1,
             "lorvane: can not write the audio output file /dev/full: No space left on device"),
            ("--input naming a folder", empty + ["--input", folder], 2,
             "lorvane: can not read the input script " + folder + ": a folder, not a file"),
            ("--input naming a FIFO", empty + ["--input", fifo], 2,
             "lorvane: can not read the input script " + fifo + ": not a regular file"),
            ("--input naming a device", empty + ["--input", "/dev/zero"], 2,
             "lorvane: can not read the input script /dev/zero: not a regular file"),
            ("--mic naming a FIFO", empty + ["--mic", fifo], 0,
             'lorvane: Sound: the microphone file "' + fifo + '" can not be opened (not a regular file); '
             "the microphone hears silence"),
            ("a top-level package whose symbols nest themselves", [os.path.join(app, "Cycle.pkg")], 1,
             "lorvane: Cycle.pkg:2: symbol x.A nests itself: x.A -> x.B -> x.A"),
        ]
        for what, args, status, line in cases:
            command = [lorvane, "--app", app, "--headless", "--seconds", "1"] + args
            try:
                run = subprocess.run(command, capture_output=True, text=True, timeout=120)
            except subprocess.TimeoutExpired:
                print("FAIL %s: still running after 120 s" % what)
                failures += 1
                continue
            said = run.stderr.splitlines()
            if run.returncode != status or line not in said:
                print("FAIL %s: exit status %d (expected %d), standard error:\n%s" % (what, run.returncode, status,
                                                                                      run.stderr))
                failures += 1
            else:
                print("ok   %s" % what)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
