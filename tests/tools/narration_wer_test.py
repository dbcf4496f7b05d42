#!/usr/bin/env python3
"""Tests of tools/narration/narration-wer: how it scores the words a recogniser heard, and that it tells
narration that says the wrong words from narration that says its text."""

import importlib.machinery
import importlib.util
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOOL = HERE.parents[1] / "tools" / "narration" / "narration-wer"
loader = importlib.machinery.SourceFileLoader("narration_wer", str(TOOL))
spec = importlib.util.spec_from_loader("narration_wer", loader)
wer = importlib.util.module_from_spec(spec)
loader.exec_module(wer)
narrate = wer.narrate


class Scoring(unittest.TestCase):
    def test_word_error_rate_counts_substitutions_deletions_and_insertions(self):
        cases = [("Look, here are two boxes.", "look here are two boxes", 0.0),
                 ("Look, here are two boxes.", "akira are two boxes", 2 / 5),   # one wrong, one lost
                 ("Now it is your turn!", "now it is your turn turn", 1 / 5),   # one too many
                 ("Zoë's café — “great”!", "zoe's cafe great", 0.0),
                 ("Well-done, Ollie", "well done ollie", 0.0),
                 ("Try again", "", 1.0)]
        for text, heard, rate in cases:
            self.assertAlmostEqual(wer.word_error_rate([(wer.words(text), heard.split())]), rate, msg=text)
        # Over several texts the errors are summed over all their words, not averaged per text.
        pairs = [(wer.words("one two three"), ["one"]), (wer.words("a b c d e f g"), "a b c d e f g".split())]
        self.assertAlmostEqual(wer.word_error_rate(pairs), 2 / 10)

    def test_only_texts_of_four_to_thirty_words_without_digits_are_measured(self):
        cases = [("Drag the cards.", False), ("Drag the cards here.", True), ("Count 3 more apples now.", False),
                 (" ".join(["word"] * 30), True), (" ".join(["word"] * 31), False)]
        for text, measured in cases:
            self.assertEqual(wer.measurable(text), measured, text)


class Measuring(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.app = Path(self.tmp.name) / "app"
        (self.app / "Lang").mkdir(parents=True)
        (self.app / "Lang" / "Farm.lang").write_text(
            '<lang><item id="a">Count the red apples on the big tree.</item>'
            '<item id="b">Drag each yellow duck into the pond.</item><item id="c">Hi!</item></lang>')
        (self.app / "Lang" / "Farm_US.lang").write_text("<lang/>")
        narrate.Narration(self.app, Path(self.tmp.name) / "cache", 4).run()

    def tearDown(self):
        self.tmp.cleanup()

    def tool(self, *args):
        return subprocess.run([sys.executable, str(TOOL), "--app", str(self.app), *args],
                              capture_output=True, text=True)

    def test_narration_that_says_its_texts_passes_and_swapped_sounds_fail(self):
        passed = self.tool("--lang", "US", "--max", "0.30")
        self.assertEqual(passed.returncode, 0, passed.stdout + passed.stderr)
        self.assertIn("over 2 texts", passed.stdout)  # "Hi!" is too short to measure
        audio = self.app / "Audio" / "Farm"
        shutil.copyfile(audio / "a_US.mp3", audio / "b_US.mp3")
        failed = self.tool("--lang", "US", "--max", "0.30")
        self.assertEqual(failed.returncode, 1, failed.stdout + failed.stderr)
        self.assertIn("above 0.30", failed.stderr)

    def test_a_language_without_a_recogniser_model_or_without_sounds_is_no_figure(self):
        french = self.tool("--lang", "FR")
        self.assertEqual(french.returncode, 2)
        self.assertIn("no recogniser model for language 'FR'", french.stderr)
        for mp3 in (self.app / "Audio" / "Farm").glob("*_US.mp3"):
            mp3.unlink()
        silent = self.tool("--lang", "US")
        self.assertNotEqual(silent.returncode, 0)
        self.assertIn("no placed sound", silent.stderr)


if __name__ == "__main__":
    unittest.main()
