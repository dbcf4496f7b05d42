#!/usr/bin/env python3
"""Tests of tools/narration/narrate.py: what it speaks, where it puts it, and what a rebuild redoes."""

import importlib.util
import subprocess
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
spec = importlib.util.spec_from_file_location("narrate", HERE.parents[1] / "tools" / "narration" / "narrate.py")
narrate = importlib.util.module_from_spec(spec)
spec.loader.exec_module(narrate)


def decoded(mp3, wav):
    subprocess.run(["lame", "--quiet", "--decode", str(mp3), str(wav)], check=True)
    return wav


def seconds(wav, *effects):
    """The length of a WAV file after sox `effects`."""
    out = wav.with_name("measured.wav")
    subprocess.run(["sox", str(wav), str(out), *effects], check=True)
    return float(subprocess.run(["soxi", "-D", str(out)], capture_output=True, text=True, check=True).stdout)


def peak(wav):
    stat = subprocess.run(["sox", str(wav), "-n", "stat"], capture_output=True, text=True, check=True).stderr
    return float(next(line for line in stat.splitlines() if line.startswith("Maximum amplitude")).split()[-1])


def write(path, items):
    path.parent.mkdir(parents=True, exist_ok=True)
    body = "".join(f'<item id="{i}">{t}</item>' for i, t in items)
    path.write_text(f"<lang>{body}</lang>")


class Narrate(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = Path(self.tmp.name)
        self.app, self.cache = root / "app", root / "cache"
        write(self.app / "Lang" / "Words.lang", [("a", "One"), ("b", "Two")])
        write(self.app / "Lang" / "Words_FR.lang", [("a", "Un")])

    def tearDown(self):
        self.tmp.cleanup()

    def run_once(self):
        narration = narrate.Narration(self.app, self.cache, 4)
        redone = narration.run()
        return redone, narration.made

    def test_plain_file_and_variant_speak_into_the_module_audio_folder(self):
        self.run_once()
        audio = self.app / "Audio" / "Words"
        # b is only in the plain file: the French set speaks it too, as the app merges the texts.
        for name in ("a.mp3", "b.mp3", "a_FR.mp3", "b_FR.mp3"):
            self.assertGreater((audio / name).stat().st_size, 1000, name)
        self.assertTrue((self.app / "Audio" / "Common" / "sfxRewardDing.mp3").exists())

    def test_rebuild_speaks_only_what_changed_and_drops_what_went(self):
        self.run_once()
        self.assertEqual(self.run_once(), (0, 0))
        write(self.app / "Lang" / "Words_FR.lang", [("a", "Un !")])
        write(self.app / "Lang" / "Words.lang", [("a", "One")])
        redone, made = self.run_once()
        self.assertEqual(redone, 2)  # the plain file and its variant
        self.assertEqual(made, 1)    # only the French "a" is new; "One" comes from the cache
        self.assertFalse((self.app / "Audio" / "Words" / "b.mp3").exists())
        self.assertFalse((self.app / "Audio" / "Words" / "b_FR.mp3").exists())

    def test_a_placed_file_that_was_deleted_is_placed_again(self):
        self.run_once()
        (self.app / "Audio" / "Words" / "a.mp3").unlink()
        self.assertEqual(self.run_once(), (1, 0))
        self.assertTrue((self.app / "Audio" / "Words" / "a.mp3").exists())

    def test_an_update_of_one_voice_remakes_only_that_voice_s_sounds(self):
        versions = {}
        real = narrate.package_version
        narrate.package_version = lambda package: versions.get(package, "1.0")
        try:
            self.run_once()
            # Words_FR speaks "Un" and the plain file's "Two" in French; the English "One" and "Two" stay.
            for package, sources, sounds in [("espeak-ng-data", 1, 2), ("festvox-us-slt-hts", 1, 2),
                                             ("festival", 1, 2), ("festlex-cmu", 1, 2),
                                             ("espeak-ng", 1, 2)]:
                versions[package] = "2.0"
                self.assertEqual(self.run_once(), (sources, sounds), package)
                versions.clear()
                self.run_once()
        finally:
            narrate.package_version = real

    def test_a_sound_starts_and_ends_with_its_speech_and_never_clips(self):
        write(self.app / "Lang" / "Words.lang", [("a", "Zoë's café is naïve, but “great”!"),
                                                 ("b", "Drag each square into the box.")])
        self.run_once()
        audio = self.app / "Audio" / "Words"
        for name in ("a.mp3", "b.mp3", "a_FR.mp3", "b_FR.mp3"):
            wav = decoded(audio / name, Path(self.tmp.name) / "decoded.wav")
            whole = seconds(wav)
            self.assertGreater(whole, 0.15, name)
            # The silence before and after the speech (quieter than -40 dB) is gone, up to the coder's frame.
            self.assertLess(whole - seconds(wav, "silence", "1", "0.005", "-40d"), 0.06, name)
            self.assertLess(whole - seconds(wav, "reverse", "silence", "1", "0.005", "-40d"), 0.06, name)
            self.assertTrue(0.5 < peak(wav) < 0.8, f"{name}: peak {peak(wav)}")

    def test_english_is_spoken_in_plain_letters(self):
        cases = [("Zoë's café", "Zoe's cafe"), ("“Great” – yes…", '"Great" - yes...'),
                 ("naïve\u00a0Noël", "naive Noel"), ("plain words", "plain words")]
        for text, said in cases:
            self.assertEqual(narrate.plain_ascii(text), said)

    def test_every_package_a_voice_needs_is_installed_by_the_project(self):
        lines = (HERE.parents[1] / "scripts" / "deps.txt").read_text().splitlines()
        deps = {line.split("#", 1)[0].strip() for line in lines}
        for code, voice in list(narrate.VOICES.items()) + [("plain", narrate.DEFAULT_VOICE)]:
            engine = narrate.ENGINES[voice.engine]
            for package in engine.packages + (voice.package,):
                self.assertIn(package, deps, code)

    def test_spoken_words_leave_the_markup_out(self):
        cases = [("[b]Big[/b] [color=#ff0000]red[/color] ball", "Big red ball"),
                 ("Press [img=global.controlpanel,btnHelp/] for help", "Press for help"),
                 ("One\\nTwo", "One, Two"),
                 ("[event=cat]cat[/event] <i>sat</i>", "cat sat")]
        for text, words in cases:
            self.assertEqual(narrate.spoken(text), words)


if __name__ == "__main__":
    unittest.main()
