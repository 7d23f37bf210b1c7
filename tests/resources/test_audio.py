"""Sounds and music decode, are not silent, and the music loops are at least
a minute long, level-matched and carry gapless information."""
import math
import subprocess
import sys
import unittest

import numpy as np

from resource_env import ASSETS, BUNDLE, SOURCE, manifest

RATE = 48000


def decode(path):
    raw = subprocess.run(["sox", "-R", str(path), "-t", "raw", "-r", str(RATE), "-e", "signed",
                          "-b", "16", "-c", "2", "-"], check=True, capture_output=True).stdout
    return (np.frombuffer(raw, dtype="<i2").astype(np.float32) / 32768.0).reshape(-1, 2)


def rms_db(x):
    v = float(np.sqrt(np.mean(np.square(x, dtype=np.float64)))) if x.size else 0.0
    return 20 * math.log10(v) if v > 0 else -math.inf


class Audio(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        m = manifest()
        cls.music = {n: decode(BUNDLE / n) for n in m["music"]}
        cls.effects = {n: decode(BUNDLE / n) for n in m["sounds"]}

    def test_effects_are_short_and_audible(self):
        for n, x in self.effects.items():
            self.assertLess(len(x) / RATE, 2.0, n)
            self.assertGreater(np.max(np.abs(x)), 0.1, f"{n} is nearly silent")

    def test_music_is_a_minute_or_more(self):
        for n, x in self.music.items():
            self.assertGreaterEqual(len(x) / RATE, 60.0, n)

    def test_music_levels_match(self):
        levels = {n: rms_db(x) for n, x in self.music.items()}
        for n, v in levels.items():
            self.assertGreater(v, -30, f"{n} is too quiet")
        self.assertLess(max(levels.values()) - min(levels.values()), 2.0, levels)

    def test_loops_have_no_silent_ends(self):
        # a loop that fades out or starts late gaps audibly where it wraps;
        # skip the decoder's priming samples at the start
        for n, x in self.music.items():
            head = x[4096:4096 + RATE // 10]
            tail = x[-RATE // 10 - 2048:-2048]
            self.assertGreater(rms_db(head), -45, f"{n}: silent start")
            self.assertGreater(rms_db(tail), -45, f"{n}: silent end")

    def test_mp3s_carry_gapless_information(self):
        for n in list(self.music) + list(self.effects):
            head = (BUNDLE / n).read_bytes()[:4096]
            self.assertTrue(b"Info" in head or b"Xing" in head, f"{n}: no Xing/Info frame")
            self.assertIn(b"LAME", head, f"{n}: no encoder delay record")


class Tunes(unittest.TestCase):
    """The loop cutter's reading of a tune."""

    def setUp(self):
        sys.path.insert(0, str(SOURCE / "tools" / "bakers"))
        import music
        self.music = music

    def test_every_tune_is_a_whole_number_of_samples(self):
        for abc in sorted((ASSETS / "music").glob("*.abc")):
            secs = self.music.body_seconds(abc.read_text())
            self.assertEqual((secs * RATE).denominator, 1, abc.name)
            self.assertGreaterEqual(secs, 60, abc.name)

    def test_doubling_repeats_each_voice_and_adds_a_bar(self):
        tune = "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nV:1\nC8|D8|\nV:2\nE8|F8|\n"
        out = self.music.doubled(tune)
        self.assertIn("V:1\nC8|D8|\nC8|D8|\nC8|", out)
        self.assertIn("V:2\nE8|F8|\nE8|F8|\nE8|", out)
        self.assertEqual(self.music.body_seconds(tune), 4)  # two bars of 2 s

    def test_tempo_must_be_readable(self):
        with self.assertRaises(self.music.TuneError):
            self.music.body_seconds("X:1\nM:4/4\nQ:fast\nV:1\nC8|\n")


if __name__ == "__main__":
    unittest.main()
