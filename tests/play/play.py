#!/usr/bin/env python3
"""Plays a module headless from an input file and checks the run: the work items in the order a
learner meets them, the stars won, the sound heard and the menu's mark of the module as done.

    play.py LORVANE APP_DIR INPUT_FILE MODULE [--module] [--stars N] [--feedback CLIP | RIGHT,WRONG]
            [--mark X Y] [--intro ITEM]... [--bye ID]

--stars: the stars the go screen wins (3). --feedback: the one animation clip that plays both the
right and the wrong answer, or the two clips that play them (by default the clips "right" and
"wrong"). --mark: the point of menu.png where the module's card shows its gold star (622 118, the
second card's corner). --intro: the work items that follow the game on the intro slide, in order,
as the trace names them (by default "[speech] MODULE_001" and "[func] sNext"); "--intro none" for
none. --bye: the speech of the goodbye slide (MODULE_008).

With --module the run starts the module by itself; otherwise it starts from the menu, the
run leaves through the panel's Exit button and the exit overlay, and the last screenshot (menu.png)
must show the menu back on its cards, the box closed, with the module's card marked done.
"""
import struct
import subprocess
import sys
import tempfile
import wave
import zlib
from pathlib import Path


def png_pixel(path, x, y):
    """The (r, g, b) of one pixel of an 8-bit RGB or RGBA PNG."""
    data = Path(path).read_bytes()
    pos, idat, width, channels = 8, b"", 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, _, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for r in range(y + 1):
        f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return tuple(rows[y][x * channels:x * channels + 3])


def loud_seconds(path):
    """Seconds of the WAV whose 0.1 s blocks are louder than silence."""
    with wave.open(str(path)) as w:
        rate, width, ch = w.getframerate(), w.getsampwidth(), w.getnchannels()
        frames, block, loud = w.readframes(w.getnframes()), rate // 10, 0
    step = block * width * ch
    for start in range(0, len(frames), step):
        chunk = frames[start:start + step]
        samples = struct.unpack(f"<{len(chunk) // 2}h", chunk[:len(chunk) // 2 * 2])
        if samples and max(abs(s) for s in samples[::7]) > 600:
            loud += 1
    return loud / 10


def main():
    lorvane, app, script, module = sys.argv[1:5]
    lorvane, app = str(Path(lorvane).resolve()), str(Path(app).resolve())
    options = sys.argv[5:]
    by_itself = "--module" in options
    wanted = int(options[options.index("--stars") + 1]) if "--stars" in options else 3
    feedback = options[options.index("--feedback") + 1] if "--feedback" in options else None
    right, wrong = "right", "wrong"
    if feedback and "," in feedback:
        (right, wrong), feedback = feedback.split(",", 1), None
    intro = [options[i + 1] for i, o in enumerate(options) if o == "--intro"] or [f"[speech] {module}_001", "[func] sNext"]
    intro = [item for item in intro if item != "none"]
    bye = options[options.index("--bye") + 1] if "--bye" in options else f"{module}_008"
    mark = tuple(int(v) for v in options[options.index("--mark") + 1:][:2]) if "--mark" in options else (622, 118)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        command = [lorvane, "--app", app, "--headless", "--input", str(Path(script).resolve()),
                   "--audio-out", "run.wav"]
        if by_itself:
            command[1:1] = ["--module", module]
        run = subprocess.run(command, cwd=work, capture_output=True, text=True, timeout=600)
        trace = run.stdout
        if run.returncode != 0:
            failures.append(f"exit status {run.returncode}: {run.stderr[-2000:]}")
        at = 0
        for step in [f"Module [{module}] selected." if not by_itself else "-- Module is running standalone.",
                     "Loading successful!", "[func] readSubtitle", f"[game] {module}_G001"] + intro + [
                     f"[game] {module}_G001", f"[game] {module}_G001", "[animation] Reward",
                     "[animation] SelfReflection", "[animation] Summary", f"[speech] {bye}",
                     "btnExit on handleClick."] + ([] if by_itself else [
                     # Confirmed in the exit overlay: the module goes and the menu is built again.
                     f"[Global] -- Run garbage collection of [{module}].", "[Global] -- Initialize global data.",
                     "Add [object Clip] to [object com.lorvane.data.MobileLoader]..."]):
            found = trace.find(step, at)
            if found < 0:
                failures.append(f"not reached in order: {step}")
                break
            at = found + len(step)
        stars = trace.count("Start to play effect: sfxRewardDing")
        if stars != wanted:
            failures.append(f"{stars} stars flew, not {wanted}")
        if feedback:
            played_right_and_wrong = trace.count(f"Play animation [{feedback}]") > wanted
        else:
            played_right_and_wrong = (trace.count(f"Play animation [{wrong}]") >= 1
                                      and trace.count(f"Play animation [{right}]") == wanted)
        if not played_right_and_wrong:
            failures.append("every round ends with the right animation, and a wrong answer shows the wrong one")
        for shot in ["intro.png", "show.png", "go.png", "reward.png", "reflect.png", "summary.png", "end.png"]:
            if not (Path(work) / shot).is_file():
                failures.append(f"no screenshot {shot}")
        heard = loud_seconds(Path(work) / "run.wav") if (Path(work) / "run.wav").is_file() else 0
        if heard < 40:
            failures.append(f"only {heard} s of sound: the narration is missing")
        if not by_itself:
            # The mark of a module with every star won: a gold star on its card's corner.
            r, g, b = png_pixel(Path(work) / "menu.png", *mark)
            if not (r > 200 and g > 150 and b < 120):
                failures.append(f"the menu does not mark {module} done (pixel {r, g, b})")
            # Back as it was left: the cards, with the module's description box closed and no shade.
            r, g, b = png_pixel(Path(work) / "menu.png", 470, 285)
            if not (r > 120 and g < 60 and b > 150):
                failures.append(f"the menu is not back on its cards with the box closed (pixel {r, g, b})")
            r, g, b = png_pixel(Path(work) / "menu.png", 60, 300)
            if not (b > 230 and g > 190):
                failures.append(f"the menu comes back shaded (pixel {r, g, b})")
        if "Sanitizer" in run.stderr or "runtime error" in run.stderr:
            failures.append(run.stderr[-3000:])
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
