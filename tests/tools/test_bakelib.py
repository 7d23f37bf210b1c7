"""The baker's incremental record: unchanged inputs are not baked again, a
changed input or a missing output is."""
import tempfile
import unittest
from pathlib import Path

import bundle  # noqa: F401  (puts tools/ on the path)
from bakelib import Context


class IncrementalRecord(unittest.TestCase):
    def test_stale_until_done_then_again_on_change(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            src, out = root / "src.txt", root / "out" / "made.txt"
            src.write_text("one")
            ctx = Context(root=root, out=root / "out", build=root / "build")
            self.assertTrue(ctx.stale("k", [out], [src]), "never baked")
            out.write_text("made")
            ctx.done("k", [src])
            ctx.save()

            again = Context(root=root, out=root / "out", build=root / "build")
            self.assertFalse(again.stale("k", [out], [src]), "the record survives a new run")
            cases = [("input changed", lambda: src.write_text("two")),
                     ("output missing", lambda: out.unlink())]
            for why, change in cases:
                with self.subTest(why):
                    again.done("k", [src])
                    if not out.exists():
                        out.write_text("made")
                    self.assertFalse(again.stale("k", [out], [src]))
                    change()
                    self.assertTrue(again.stale("k", [out], [src]))

    def test_extra_parameters_count_as_input(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            src = root / "src.txt"
            src.write_text("x")
            ctx = Context(root=root, out=root / "out", build=root / "build")
            ctx.done("k", [src], extra="radius=2")
            self.assertFalse(ctx.stale("k", [], [src], extra="radius=2"))
            self.assertTrue(ctx.stale("k", [], [src], extra="radius=3"))


if __name__ == "__main__":
    unittest.main()
