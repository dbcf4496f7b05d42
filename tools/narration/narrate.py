#!/usr/bin/env python3
"""Makes the app folder's sounds: narration from the language files and effects from sox recipes.

    narrate.py --app content --cache build/release/narration [--jobs N]

Every language file in a folder named Lang (content/Lang, or a Lang folder of a module's own folder
below the app folder) gets one MP3 per text: Lang/NAME.lang speaks into Audio/NAME/ID.mp3 with the
default voice; a language variant Lang/NAME_CODE.lang (CODE one of VOICES) speaks the plain file's texts
merged with its own (its own win, as the app merges them) into Audio/NAME/ID_CODE.mp3, the file that a
sound item with multi_lang loads. Effects come from tools/narration/effects.txt.

Each language code speaks with the voice VOICES names, made by one of the ENGINES; the voices are the
clearest Debian ships for each language, as tools/narration/narration-wer measures them. Every sound is
trimmed of its leading and trailing silence (the karaoke colours a text linearly over its sound's
length) and normalised below full scale before it is encoded.

Everything made is cached in the build tree: one MP3 per voice and text, and a stamp per language file
that names what it placed, so a rebuild speaks only what changed and removes what a file no longer
names; the versions of an engine's and a voice's Debian packages are part of the keys, so an update of
one voice remakes only that voice's sounds. The placed files are generated, git-ignored and never
committed.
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
import unicodedata
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from functools import lru_cache
from pathlib import Path

SPEED = 145  # espeak-ng's words per minute: a little slower than its default, for young listeners


@dataclass(frozen=True)
class Engine:
    """A speech synthesiser: its program, the Debian packages it comes in (with the lexicons that
    shape its pronunciation), and the command line that speaks the text on standard input with VOICE
    into the WAV file OUT."""
    program: str
    packages: tuple
    command: tuple
    ascii_only: bool = False  # reads plain ASCII only (it spells out the bytes of other letters)

    def argv(self, voice, out):
        return [part.replace("VOICE", voice).replace("OUT", out) for part in self.command]


ENGINES = {
    "festival": Engine("text2wave", ("festival", "festlex-cmu", "festlex-poslex"),
                       ("text2wave", "-eval", "(voice_VOICE)", "-o", "OUT"), ascii_only=True),
    "espeak-ng": Engine("espeak-ng", ("espeak-ng",), ("espeak-ng", "-v", "VOICE", "-s", str(SPEED), "-w", "OUT")),
}


@dataclass(frozen=True)
class Voice:
    engine: str   # a key of ENGINES
    name: str     # the engine's name of the voice
    package: str  # the Debian package the voice comes in


# The voice of each language code, one line each; a plain file speaks with DEFAULT_VOICE.
VOICES = {
    "US": Voice("festival", "cmu_us_slt_arctic_hts", "festvox-us-slt-hts"),
    "CA": Voice("festival", "cmu_us_slt_arctic_hts", "festvox-us-slt-hts"),
    "GB": Voice("festival", "cmu_us_slt_arctic_hts", "festvox-us-slt-hts"),
    "FR": Voice("espeak-ng", "fr-fr", "espeak-ng-data"),
}
DEFAULT_VOICE = VOICES["US"]
# What every spoken sound goes through before lame (sox effects): the silence before and after the
# speech trimmed (quieter than -50 dB), the level normalised to -3 dB (some voices clip at full
# scale), at the narration rate the app's audio resamples fastest.
FINISH = ("silence 1 0.01 -50d reverse silence 1 0.01 -50d reverse", "norm -3", "rate 22050")
# Bump when the way a text is spoken or encoded changes, so every cached sound is made again.
GENERATOR_VERSION = "2"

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


def language_files(app):
    """The language files of the app folder: every .lang file in a folder named Lang."""
    return sorted(p for p in app.rglob("*.lang") if p.parent.name == "Lang")


class LanguageFile:
    """A language file NAME.lang, or a variant NAME_CODE.lang (CODE one of VOICES) that speaks its plain
    file's texts with its own over them."""

    def __init__(self, path):
        self.path, self.name, self.code, self.plain = path, path.stem, None, None
        if "_" in self.name and self.name.rsplit("_", 1)[1] in VOICES:
            self.name, self.code = self.name.rsplit("_", 1)
            candidate = path.with_name(self.name + path.suffix)
            if candidate.exists():
                self.plain = candidate

    def spoken_texts(self):
        """(id, spoken words) of every text with something to say and an id that can name a file."""
        own = read_items(self.path)
        items = merged(read_items(self.plain), own) if self.plain else own
        return [(text_id, spoken(text)) for text_id, text in items
                if spoken(text) and re.fullmatch(r"[A-Za-z0-9_$.-]+", text_id)]

    def sound(self, text_id):
        """Where the sound of a text is placed: Audio/NAME/ID.mp3, or ID_CODE.mp3 for a variant."""
        suffix = "_" + self.code if self.code else ""
        return self.path.parent.parent / "Audio" / self.name / (text_id + suffix + ".mp3")


class Job:
    """One sound to place: the cache file it comes from and how to make that file when missing."""

    def __init__(self, out, cached, make):
        self.out, self.cached, self.make = out, cached, make


@lru_cache(maxsize=None)
def package_version(package):
    """The installed version of a Debian package, "" where dpkg does not know it."""
    try:
        result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                                capture_output=True, text=True, check=False)
    except OSError:
        return ""
    return result.stdout.strip() if result.returncode == 0 else ""


def voice_identity(voice):
    """What a sound of `voice` depends on besides its text: engine, voice, their package versions."""
    engine = ENGINES[voice.engine]
    versions = [package_version(p) for p in engine.packages + (voice.package,)]
    return (voice.engine, voice.name, *versions, *engine.command, *FINISH)


def plain_ascii(text):
    """`text` in ASCII: accents dropped from their letters, typographic quotes and dashes made plain."""
    text = text.translate(str.maketrans({"\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"',
                                         "\u2013": "-", "\u2014": ", ", "\u2026": "...", "\u00a0": " "}))
    text = unicodedata.normalize("NFKD", text)
    return "".join(c for c in text if ord(c) < 128)


def speak(voice, text):
    engine = ENGINES[voice.engine]

    def make(target):
        with tempfile.TemporaryDirectory() as tmp:
            wav = Path(tmp) / "voice.wav"
            said = plain_ascii(text) if engine.ascii_only else text
            subprocess.run(engine.argv(voice.name, str(wav)), input=(said + "\n").encode(), check=True,
                           stdout=subprocess.DEVNULL)
            finished = Path(tmp) / "finished.wav"
            finish(wav, finished, FINISH)
            if not frames(finished):  # nothing louder than the silence threshold: keep it whole
                finish(wav, finished, FINISH[1:])
            encode(finished, target)
    return make


def finish(wav, out, steps):
    subprocess.run(["sox", str(wav), str(out)] + [word for step in steps for word in step.split()], check=True)


def frames(wav):
    return int(subprocess.run(["soxi", "-s", str(wav)], capture_output=True, text=True, check=True).stdout)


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
        return language_files(self.app)

    def narration_jobs(self, path):
        """The sounds of one language file, and the bytes its stamp depends on."""
        language = LanguageFile(path)
        voice = VOICES[language.code] if language.code else DEFAULT_VOICE
        jobs = []
        for text_id, words in language.spoken_texts():
            key = digest(GENERATOR_VERSION, *voice_identity(voice), words)
            jobs.append(Job(language.sound(text_id), self.sounds / (key + ".mp3"), speak(voice, words)))
        depends = path.read_bytes() + (language.plain.read_bytes() if language.plain else b"")
        return jobs, digest(GENERATOR_VERSION, *voice_identity(voice), depends)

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
    engines = {ENGINES[v.engine].program for v in [DEFAULT_VOICE, *VOICES.values()]}
    for tool in sorted(engines) + ["lame", "sox"]:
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
