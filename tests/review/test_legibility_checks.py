"""The sweep's judgement on made-up scenes: what counts as hidden, what a
clipping node leaves, the kind of a fault line and the contrast read off a
picture."""
import math
import os
import sys
import tempfile
import unittest

import numpy
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(__file__))
from game_robot import corners  # noqa: E402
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
        texts = [n["text"] for n, *_ in visible_labels(scene(under, cover, over))]
        self.assertEqual(texts, ["over"])
        # A text drawn on its own picture is not hidden by it.
        texts = [n["text"] for n, *_ in visible_labels(scene(node("Sprite", 0, 0, 200, 100, [label("on", 10, 10)],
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
                self.assertEqual([n["text"] for n, *_ in visible_labels(made)], judged)


class Clipping(unittest.TestCase):
    def test_the_part_a_clipping_node_cuts_away_is_not_judged(self):
        clip = node("ClippingNode", 0, 0, 0, 0, [label("cut", 10, 45), label("gone", 10, 80), label("whole", 10, 20)],
                    state={"clip": [0, 10, 200, 40]})
        shown = {n["text"]: (box, glyphs) for n, _, box, glyphs, _ in visible_labels(scene(clip))}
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


def luminance_of(picture):
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        Image.fromarray(picture).save(f.name)
        return picture_luminance(f.name)


def turned_label(degrees, cx, cy, w, h, lines=None):
    """A label of w x h points centred on (cx, cy), turned about its centre."""
    a, b = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    tx, ty = cx - (a * w / 2 - b * h / 2), cy - (b * w / 2 + a * h / 2)
    state = {"lines": lines} if lines else {}
    return dict(label("note", 0, 0, w, h), world=[a, b, 0, 0, -b, a, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1], state=state)


def strokes(picture, label_node, boxes, colour):
    """Upright bars every fifth point across each box (the label's own
    points, glyph rows only), drawn turned as the label is."""
    draw = ImageDraw.Draw(picture)
    m = label_node["world"]
    height = picture.size[1]

    def window(x, y):
        return m[0] * x + m[4] * y + m[12], height - (m[1] * x + m[5] * y + m[13])

    for x0, y0, x1, y1 in boxes:
        pad = (y1 - y0) * 0.25
        for x in numpy.arange(x0 + 1, x1 - 1, 5):
            draw.polygon([window(x, y0 + pad), window(x + 1, y0 + pad), window(x + 1, y1 - pad), window(x, y1 - pad)],
                         fill=colour)


class TurnedAndWrapped(unittest.TestCase):
    LIGHT, DARK, PALE = (235, 225, 200), (40, 30, 20), (170, 160, 140)

    def contrast_of(self, label_node, boxes, colour):
        picture = Image.new("RGB", (200, 120), self.LIGHT)
        strokes(picture, label_node, boxes, colour)
        return label_contrast(luminance_of(numpy.asarray(picture)), 1.0, 120, corners(label_node), label_node)

    def test_a_turned_text_is_read_along_its_own_quad(self):
        for degrees in (0, 20, 35, 90):
            note = turned_label(degrees, 100, 60, 90, 20)
            with self.subTest(degrees=degrees):
                # Dark brown on cream passes the 4.5 bar; a mid grey on it does not.
                self.assertGreater(self.contrast_of(note, [(0, 0, 90, 20)], self.DARK), 4.5)
                self.assertLess(self.contrast_of(note, [(0, 0, 90, 20)], self.PALE), 3.0)

    def test_a_wrapped_text_is_read_on_its_lines_not_the_empty_ends_of_short_ones(self):
        lines = [[0, 40, 100, 60], [35, 20, 65, 40], [40, 0, 60, 20]]
        for degrees in (0, 15):
            note = turned_label(degrees, 100, 60, 100, 60, lines)
            with self.subTest(degrees=degrees):
                self.assertGreater(self.contrast_of(note, lines, self.DARK), 4.5)
                self.assertLess(self.contrast_of(note, lines, self.PALE), 3.0)


class PartlyCovered(unittest.TestCase):
    def test_only_the_part_of_a_text_an_opaque_picture_leaves_is_judged(self):
        # A text from x 50 to 150; an opaque picture over x 100 and beyond.
        text = label("half", 50, 40, 100, 20)
        cover = node("Sprite", 100, 0, 100, 100, state={"opaque": OPAQUE})
        (_, _, box, glyphs, behind), = visible_labels(scene(text, cover))
        self.assertEqual((glyphs[0], glyphs[2]), (50, 100))
        self.assertEqual((box[0], box[2]), (50, 100))
        # The shown half: pale grey strokes on white fail, however dark the picture over the rest.
        picture = numpy.full((100, 200, 3), 255, dtype=numpy.uint8)
        picture[:, 100:] = 0
        picture[44:56, 52:100:3] = (190, 190, 190)
        ratio = label_contrast(luminance_of(picture), 1.0, 100, glyphs, text, behind["clip"], behind["covers"])
        self.assertLess(ratio, 2.0)
        picture[44:56, 52:100:3] = 0
        ratio = label_contrast(luminance_of(picture), 1.0, 100, glyphs, text, behind["clip"], behind["covers"])
        self.assertGreater(ratio, 15)

    def test_a_text_showing_less_than_a_letter_from_under_a_picture_is_not_judged(self):
        cover = node("Sprite", 100, 0, 100, 100, state={"opaque": OPAQUE})
        cases = [("a sliver shows", 96, []), ("most shows", 60, ["text"])]
        for what, x, judged in cases:
            with self.subTest(what):
                self.assertEqual([n["text"] for n, *_ in visible_labels(scene(label("text", x, 40, 100, 20), cover))],
                                 judged)


if __name__ == "__main__":
    unittest.main()
