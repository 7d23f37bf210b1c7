"""The sweep's judgement on made-up scenes: what counts as hidden, what a
clipping node leaves, the kind of a fault line and the contrast read off a
picture."""
import os
import sys
import tempfile
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
from legibility_checks import hides, kind_of, label_contrast, picture_luminance, visible_labels  # noqa: E402

OPAQUE = ["1" * 8] * 8


def node(cls, x, y, w, h, children=(), **extra):
    """A node at (x, y) in window points, unscaled."""
    return dict({"class": cls, "tag": -1, "z": 0, "size": [w, h], "visible": True, "opacity": 255,
                 "world": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1], "children": list(children)}, **extra)


def label(text, x, y, w=40, h=10):
    return node("LabelBMFont", x, y, w, h, text=text)


def scene(*children):
    return {"root": node("Scene", 0, 0, 200, 100, children)}


class Hiding(unittest.TestCase):
    def test_an_opaque_picture_hides_what_lies_wholly_under_its_opaque_cells(self):
        ring = ["11111111"] + ["10000001"] * 6 + ["11111111"]
        cases = [  # (what, grid, cover opacity, parent opacity, box, hidden)
            ("all opaque", OPAQUE, 255, 255, (10, 10, 30, 20), True),
            ("see-through middle", ring, 255, 255, (30, 30, 50, 50), False),
            ("box on its opaque rim", ring, 255, 255, (1, 1, 70, 8), True),
            ("faded a little", OPAQUE, 254, 255, (10, 10, 30, 20), False),
            ("under a faded parent", OPAQUE, 255, 128, (10, 10, 30, 20), False),
            ("box beyond its edge", OPAQUE, 255, 255, (70, 10, 90, 20), False),
            ("no grid", None, 255, 255, (10, 10, 30, 20), False),
        ]
        for what, grid, opacity, parent_opacity, box, hidden in cases:
            with self.subTest(what):
                cover = node("Sprite", 0, 0, 80, 80, opacity=opacity, state={"opaque": grid} if grid else {})
                parent = node("Node", 0, 0, 0, 0, opacity=parent_opacity)
                self.assertEqual(hides(cover, (parent,), box), hidden)

    def test_a_cover_hides_only_texts_drawn_before_it(self):
        cover = node("Sprite", 0, 0, 200, 100, state={"opaque": OPAQUE})
        under, over = label("under", 10, 10), label("over", 100, 50)
        texts = [n["text"] for n, _, _, _ in visible_labels(scene(under, cover, over))]
        self.assertEqual(texts, ["over"])
        # A text drawn on its own picture is not hidden by it.
        texts = [n["text"] for n, _, _, _ in visible_labels(scene(node("Sprite", 0, 0, 200, 100, [label("on", 10, 10)],
                                                                           state={"opaque": OPAQUE})))]
        self.assertEqual(texts, ["on"])


class ModalDims(unittest.TestCase):
    def test_texts_under_a_modal_dim_are_inactive_and_not_judged(self):
        def dim(x, y, w, h, children=(), opacity=140):
            return node("LayerColor", x, y, w, h, children, opacity=opacity, state={"modal": True})

        cases = [  # (what, scene, texts judged)
            ("under a window-wide dim", scene(label("hud", 10, 10), dim(0, 0, 200, 100), label("menu", 100, 50)),
             ["menu"]),
            ("beside a smaller dim", scene(label("hud", 10, 10), dim(100, 0, 100, 100)), ["hud"]),
            ("half under a dim", scene(label("hud", 80, 10), dim(100, 0, 100, 100)), ["hud"]),
            ("under a dim faded out", scene(label("hud", 10, 10), dim(0, 0, 200, 100, opacity=0)), ["hud"]),
            ("under a translucent picture that is no dim",
             scene(label("hud", 10, 10), node("Sprite", 0, 0, 200, 100, opacity=140)), ["hud"]),
            ("on the dim itself", scene(dim(0, 0, 200, 100, children=[label("title", 10, 10)])), ["title"]),
        ]
        for what, made, judged in cases:
            with self.subTest(what):
                self.assertEqual([n["text"] for n, _, _, _ in visible_labels(made)], judged)


class Clipping(unittest.TestCase):
    def test_the_part_a_clipping_node_cuts_away_is_not_judged(self):
        clip = node("ClippingNode", 0, 0, 0, 0, [label("cut", 10, 45), label("gone", 10, 80), label("whole", 10, 20)],
                    state={"clip": [0, 10, 200, 40]})
        shown = {n["text"]: (box, glyphs) for n, _, box, glyphs in visible_labels(scene(clip))}
        self.assertNotIn("gone", shown)
        self.assertEqual(shown["whole"][0], (10, 20, 50, 30))
        box, glyphs = shown["cut"]
        self.assertEqual(box, (10, 45, 50, 50))
        self.assertEqual(glyphs[3], 50)


class Kinds(unittest.TestCase):
    def test_each_fault_line_names_its_kind_from_its_end(self):
        cases = [('tablet en card "Play" leaves the window', "window"),
                 ('phone de pause "Menü" leaves its panel hud.png', "panel"),
                 ('phone fr hud "1" is smaller than 9 points', "size"),
                 ('tablet ru levels "a overlaps b" has contrast below 4.5', "contrast"),
                 ('tablet it card "has contrast below" overlaps "Sterne"', "overlap")]
        for line, kind in cases:
            with self.subTest(line):
                self.assertEqual(kind_of(line), kind)


class Contrast(unittest.TestCase):
    def contrast_of(self, text, background):
        picture = numpy.full((100, 200, 3), background, dtype=numpy.uint8)
        picture[40:60, 50:150] = background
        picture[45:55, 55:145:3] = text  # strokes
        with tempfile.NamedTemporaryFile(suffix=".png") as f:
            Image.fromarray(picture).save(f.name)
            return label_contrast(picture_luminance(f.name), 1.0, 100, (50, 40, 150, 60))

    def test_strokes_are_measured_against_what_lies_around_the_box(self):
        # WCAG: black on white is 21:1, a grey on a like grey near 1:1.
        self.assertAlmostEqual(self.contrast_of((0, 0, 0), (255, 255, 255)), 21.0, places=3)
        self.assertLess(self.contrast_of((200, 200, 200), (220, 220, 220)), 1.5)


if __name__ == "__main__":
    unittest.main()
