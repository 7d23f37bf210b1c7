"""A software picture of each plane layout in its solved pose, textured the
way the GPU textures a quad, against the finished picture drawn alone: of the
pixels that carry a line in either, at least 95 % carry it in both (lines
grown by one pixel). The engine's own render test makes the same comparison
on real frames; this one proves the layouts before the engine draws them."""
import plistlib
import unittest

import numpy as np
from PIL import Image

from bundle import BUNDLE, load_catalogue, planegeom

LEVELS = ["tutorial_heart", "hitech_laptop", "animals_giraffe", "xmas_christmas_tree_photo"]
MIN_MATCH = 0.95


class SolvedRender(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.layouts = []
        for i in range(1, 6):
            with open(BUNDLE / f"planes_0{i}.plist", "rb") as f:
                cls.layouts.append(plistlib.load(f)["planes"])
        shipped = {lvl for p in load_catalogue()["packs"] for lvl in p["levels"]}
        assert set(LEVELS) <= shipped

    def check(self, level, kind, devices):
        alpha = np.asarray(Image.open(BUNDLE / f"{level}-{kind}.png"))[..., 3] / 255.0
        for device in devices:
            alone = planegeom.render_final(alpha, device)
            self.assertGreater((alone > 0.25).sum(), 1000, "the picture has lines to compare")
            for n, planes in enumerate(self.layouts, 1):
                pieces = planegeom.render_pieces(planes, alpha, device)
                with self.subTest(level=level, kind=kind, device=device, layout=n):
                    self.assertGreaterEqual(planegeom.line_match(pieces, alone), MIN_MATCH)

    def test_normal_mode_pictures(self):
        for level in LEVELS:
            self.check(level, "final", ("tablet", "phone"))

    def test_advanced_and_pro_pictures(self):
        self.check(LEVELS[1], "clean", ("tablet", "phone-568"))

    def test_a_wrong_layout_is_caught(self):
        """Pieces that show the picture three texels off, across and down,
        fail the comparison: it measures on the lines, not the whole frame."""
        alpha = np.asarray(Image.open(BUNDLE / f"{LEVELS[1]}-clean.png"))[..., 3] / 255.0
        shifted = []
        for plane in self.layouts[0]:
            moved = dict(plane)
            moved["vertices"] = [{"x": v["x"] + 3.0 / 1024, "y": v["y"] + 3.0 / 768} for v in plane["vertices"]]
            shifted.append(moved)
        match = planegeom.line_match(planegeom.render_pieces(shifted, alpha), planegeom.render_final(alpha))
        self.assertLess(match, MIN_MATCH)


if __name__ == "__main__":
    unittest.main()
