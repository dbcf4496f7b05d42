#!/usr/bin/env python3
"""Makes the app folder's sounds: narration from the language files and effects from sox recipes.

    narrate.py --app content --cache build/release/narration [--jobs N]

Every language file in a folder named Lang (content/Lang, or a Lang folder of a module's own folder
below the app folder) gets one MP3 per text: Lang/NAME.lang speaks into Audio/NAME/ID.mp3 with the
default voice; a language variant Lang/NAME_CODE.lang (CODE one of VOICES) speaks the plain file's texts
merged with its own (its own win, as the app merges them) into Audio/NAME/ID_CODE.mp3, the file that a
sound item with multi_lang loads. Effects come from tools/narration/effects.txt.

Everything made is cached in the build tree: one MP3 per voice and text, and a stamp per language file
that names what it placed, so a rebuild speaks only what changed and removes what a file no longer
names. The placed files are generated, git-ignored and never committed.
"""

import argparse
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The voice of each language code; a plain file speaks with DEFAULT_VOICE.
VOICES = {"US": "en-us", "GB": "en-gb", "CA": "en-us", "FR": "fr-fr"}
DEFAULT_VOICE = "en-us"
SPEED = 145  # words per minute: a little slower than espeak's default, for young listeners
# Bump when the way a text is spoken or encoded changes, so every cached sound is made again.
GENERATOR_VERSION = "1"

HERE = Path(__file__).resolve().parent
EFFECTS = HERE / "effects.txt"

MARKUP = [
    (re.compile(r"<[^>]+>"), ""),
    (re.compile(r"\[img=[^\]]*/\]", re.I), ""),
    (re.compile(r"\[/?(color|event)(=[^\]]*)?\]", re.I), ""),
    (re.compile(r"\[/?[biu]\]", re.I), ""),
    (re.compile(r"\\[nr]", re.I), ", "),
]


def spoken(text):
    """The words of a language text: its bracket markup, tags and pictures removed."""
    for pattern, replacement in MARKUP:
        text = pattern.sub(replacement, text)
    return " ".join(text.split())


def read_items(path):
    """The (id, text) pairs of a language file, in file order; a text is trimmed as the app trims it."""
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        raise SystemExit(f"narrate: {path}: {error}")
    items = []
    for item in root.findall("item"):
        text_id = item.get("id")
        if text_id is None:
            continue
        text = "".join(item.itertext()).strip()
        items.append((text_id, text))
    return items


def merged(plain, variant):
    """The variant's texts over the plain file's, in the app's merge order."""
    result = dict(plain)
    result.update(variant)
    return list(result.items())


def digest(*parts):
    h = hashlib.sha1()
    for part in parts:
        h.update(part if isinstance(part, bytes) else str(part).encode())
        h.update(b"\0")
    return h.hexdigest()


class Job:
    """One sound to place: the cache file it comes from and how to make that file when missing."""

    def __init__(self, out, cached, make):
        self.out, self.cached, self.make = out, cached, make


def speak(voice, text):
    def make(target):
        with tempfile.TemporaryDirectory() as tmp:
            wav = Path(tmp) / "voice.wav"
            subprocess.run(["espeak-ng", "-v", voice, "-s", str(SPEED), "-w", str(wav)],
                           input=text.encode(), check=True, stdout=subprocess.DEVNULL)
            encode(wav, target)
    return make


def effect(recipe):
    def make(target):
        with tempfile.TemporaryDirectory() as tmp:
            wav = Path(tmp) / "effect.wav"
            # -n: no input file; the recipe is a list of sox effects (synth, fade, ...), never a shell line.
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", str(wav)] + shlex.split(recipe),
                           check=True)
            encode(wav, target)
    return make


def encode(wav, target):
    partial = target.with_suffix(".part")
    subprocess.run(["lame", "--quiet", "-b", "64", "-m", "m", str(wav), str(partial)], check=True)
    partial.replace(target)


class Narration:
    def __init__(self, app, cache, jobs):
        self.app, self.cache, self.jobs = app, cache, jobs
        self.sounds = cache / "sounds"
        self.stamps = cache / "stamps"
        self.sounds.mkdir(parents=True, exist_ok=True)
        self.stamps.mkdir(parents=True, exist_ok=True)
        self.made = 0

    # ---- what each source asks for

    def language_files(self):
        return sorted(p for p in self.app.rglob("*.lang") if p.parent.name == "Lang")

    def narration_jobs(self, path):
        """The sounds of one language file, and the bytes its stamp depends on."""
        name = path.stem
        code = None
        plain_path = None
        if "_" in name and name.rsplit("_", 1)[1] in VOICES:
            base, code = name.rsplit("_", 1)
            candidate = path.with_name(base + path.suffix)
            if candidate.exists():
                plain_path = candidate
            name = base
        own = read_items(path)
        items = merged(read_items(plain_path), own) if plain_path else own
        voice = VOICES[code] if code else DEFAULT_VOICE
        suffix = "_" + code if code else ""
        folder = path.parent.parent / "Audio" / name
        jobs = []
        for text_id, text in items:
            words = spoken(text)
            if not words or not re.fullmatch(r"[A-Za-z0-9_$.-]+", text_id):
                continue  # nothing to say, or an id that is no file name
            key = digest(GENERATOR_VERSION, voice, SPEED, words)
            jobs.append(Job(folder / (text_id + suffix + ".mp3"), self.sounds / (key + ".mp3"), speak(voice, words)))
        depends = path.read_bytes() + (plain_path.read_bytes() if plain_path else b"")
        return jobs, digest(GENERATOR_VERSION, voice, SPEED, depends)

    def effect_jobs(self):
        jobs = []
        for number, line in enumerate(EFFECTS.read_text().splitlines(), 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            target, _, recipe = line.partition(" ")
            if not re.fullmatch(r"[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*", target) or not recipe.strip():
                raise SystemExit(f"{EFFECTS}:{number}: want FOLDER/NAME followed by sox effects")
            key = digest(GENERATOR_VERSION, "effect", recipe.strip())
            jobs.append(Job(self.app / "Audio" / (target + ".mp3"), self.sounds / (key + ".mp3"), effect(recipe.strip())))
        return jobs, digest(GENERATOR_VERSION, EFFECTS.read_bytes())

    # ---- stamps and placing

    def stamp_of(self, source):
        return self.stamps / (digest(str(source.resolve())) + ".json")

    def up_to_date(self, source, key):
        try:
            stamp = json.loads(self.stamp_of(source).read_text())
        except (OSError, ValueError):
            return False
        return stamp.get("key") == key and all(Path(p).exists() for p in stamp.get("outputs", []))

    def previous_outputs(self, source):
        try:
            return set(json.loads(self.stamp_of(source).read_text()).get("outputs", []))
        except (OSError, ValueError):
            return set()

    def run(self):
        sources = [(path, *self.narration_jobs(path)) for path in self.language_files()]
        sources.append((EFFECTS, *self.effect_jobs()))
        stale = [(source, jobs, key) for source, jobs, key in sources if not self.up_to_date(source, key)]
        missing = {job.cached: job for _, jobs, _ in stale for job in jobs if not job.cached.exists()}
        with ThreadPoolExecutor(max_workers=self.jobs) as pool:
            for future in [pool.submit(job.make, cached) for cached, job in missing.items()]:
                future.result()
        self.made = len(missing)
        for source, jobs, key in stale:
            outputs = set()
            for job in jobs:
                job.out.parent.mkdir(parents=True, exist_ok=True)
                if not job.out.exists() or job.out.read_bytes() != job.cached.read_bytes():
                    shutil.copyfile(job.cached, job.out)
                outputs.add(str(job.out))
            for gone in self.previous_outputs(source) - outputs:
                Path(gone).unlink(missing_ok=True)
            self.stamp_of(source).write_text(json.dumps({"source": str(source), "key": key,
                                                         "outputs": sorted(outputs)}))
        return len(stale)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True, type=Path, help="the app folder")
    parser.add_argument("--cache", required=True, type=Path, help="the cache folder in the build tree")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()
    for tool in ("espeak-ng", "lame", "sox"):
        if not shutil.which(tool):
            sys.exit(f"narrate: {tool} is missing (scripts/install-deps installs it)")
    narration = Narration(args.app.resolve(), args.cache.resolve(), args.jobs)
    try:
        redone = narration.run()
    except subprocess.CalledProcessError as error:
        sys.exit(f"narrate: {error}")
    if redone:
        print(f"narrate: {redone} source(s) changed, {narration.made} sound(s) made")


if __name__ == "__main__":
    main()
