#!/usr/bin/env python3
"""Soak: plays a module from the menu RUNS times back to back in one headless process and compares
the peak resident memory after run 5 with the peak at the end; also the wall time of each run, as a
measure of the per-frame work.

    soak.py LORVANE APP_DIR INPUT_FILE MODULE [RUNS]

INPUT_FILE is the module's menu playthrough (tests/play/ID.txt); its screenshots and its quit are
left out of the repeats.
"""
import subprocess
import sys
import time
from pathlib import Path


def steps(path):
    for line in Path(path).read_text().splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        at, rest = line.split(None, 1)
        yield float(at), rest


def main():
    lorvane, app, script, module = sys.argv[1:5]
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 50
    one = [(t, s) for t, s in steps(script) if not s.startswith(("screenshot", "quit"))]
    length = max(t for t, _ in one) + 3
    lines = [f"{t + k * length:.2f} {s}" for k in range(runs) for t, s in one]
    lines.append(f"{runs * length:.2f} quit")
    soak = Path("/tmp") / f"soak_{module}.txt"
    soak.write_text("\n".join(lines) + "\n")
    process = subprocess.Popen([str(Path(lorvane).resolve()), "--app", str(Path(app).resolve()), "--headless",
                                "--input", str(soak)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    marker, seen, peaks, times, last = f"Module [{module}] selected.", 0, {}, [], time.monotonic()

    def peak():
        for line in Path(f"/proc/{process.pid}/status").read_text().splitlines():
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return 0

    for line in process.stdout:
        if marker in line:
            seen += 1
            now = time.monotonic()
            if seen > 1:
                times.append(now - last)
                peaks[seen - 1] = peak()
            last = now
        elif "-- Run garbage collection of [" in line and seen == runs:
            times.append(time.monotonic() - last)
            peaks[runs] = peak()
    process.wait()
    print(f"runs: {seen}; peak RSS after run 5: {peaks.get(5)} kB, after run {runs}: {peaks.get(runs)} kB")
    print("wall seconds per run:", " ".join(f"{t:.2f}" for t in times))
    if seen != runs or 5 not in peaks or runs not in peaks:
        print("FAIL: not every run was played")
        return 1
    growth = (peaks[runs] - peaks[5]) / peaks[5]
    print(f"growth: {growth * 100:.2f} %")
    return 0 if growth <= 0.05 else 1


if __name__ == "__main__":
    sys.exit(main())
