#!/usr/bin/env python3
"""Tests of tools/narration/narrate.py: what it speaks, where it puts it, and what a rebuild redoes."""

import importlib.util
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
spec = importlib.util.spec_from_file_location("narrate", HERE.parents[1] / "tools" / "narration" / "narrate.py")
narrate = importlib.util.module_from_spec(spec)
spec.loader.exec_module(narrate)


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

    def test_spoken_words_leave_the_markup_out(self):
        cases = [("[b]Big[/b] [color=#ff0000]red[/color] ball", "Big red ball"),
                 ("Press [img=global.controlpanel,btnHelp/] for help", "Press for help"),
                 ("One\\nTwo", "One, Two"),
                 ("[event=cat]cat[/event] <i>sat</i>", "cat sat")]
        for text, words in cases:
            self.assertEqual(narrate.spoken(text), words)


if __name__ == "__main__":
    unittest.main()
