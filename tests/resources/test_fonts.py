"""Bitmap fonts parse as BMFont text files and cover every character the
string tables use; a text keeps its full light over its own shadow."""
import re
import sys
import tempfile
import unittest
from pathlib import Path

import numpy
from PIL import Image

from resource_env import ASSETS, BUNDLE, LANGUAGES, SOURCE, manifest

sys.path.insert(0, str(SOURCE / "tools" / "bakers"))
import _bmfont  # noqa: E402
import fonts  # noqa: E402

# The sizes a font is baked at: the 1x phone's, the tablet's and the retina one's.
SCALES = (0.5, 1, 2)
# Round strokes and thin ones, where the shadow lies a stroke wide under them on a phone.
GLYPHS = "0/6Оч"
# A pixel's light may miss its text's by this much, for rounding.
ROUNDING = 2


def needed_characters():
    chars = set("0123456789/:,.%()-+ ")
    for lang in LANGUAGES:
        text = (BUNDLE / f"{lang}.lproj" / "Localizable.strings").read_text(encoding="utf-8")
        for value in re.findall(r'= "((?:[^"\\]|\\.)*)";', text):
            chars |= set(value.replace("\\n", "").replace("\\", ""))
    return {ord(c) for c in chars if c >= " "}


class Fonts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.fonts = {}
        for f in manifest()["fonts"]:
            for stem in (f, f + "-hd"):
                cls.fonts[stem] = _bmfont.load(BUNDLE / f"{stem}.fnt")

    def test_glyphs_lie_inside_their_pages(self):
        for stem, fnt in self.fonts.items():
            sizes = {}
            for pid, name in fnt["pages"].items():
                with Image.open(BUNDLE / name) as im:
                    sizes[pid] = im.size
                    self.assertEqual(im.mode, "RGBA", name)
            for c in fnt["chars"].values():
                W, H = sizes[c["page"]]
                self.assertTrue(c["x"] + c["width"] <= W and c["y"] + c["height"] <= H,
                                f"{stem}: glyph {c['id']} outside its page")

    def test_every_needed_character_is_there(self):
        need = needed_characters()
        for stem, fnt in self.fonts.items():
            missing = sorted(need - set(fnt["chars"]))
            self.assertEqual([chr(c) for c in missing], [], stem)

    def test_visible_glyphs_have_ink(self):
        fnt = self.fonts["myriadpro_white_24"]
        page = Image.open(BUNDLE / fnt["pages"][0]).getchannel("A")
        for ch in "AЖé9":
            c = fnt["chars"][ord(ch)]
            box = page.crop((c["x"], c["y"], c["x"] + c["width"], c["y"] + c["height"]))
            self.assertGreater(box.getextrema()[1], 128, ch)

    def test_hd_is_twice_the_size(self):
        for f in manifest()["fonts"]:
            lo, hi = self.fonts[f], self.fonts[f + "-hd"]
            self.assertEqual(int(hi["info"]["size"]), 2 * int(lo["info"]["size"]), f)
            self.assertAlmostEqual(hi["common"]["lineHeight"], 2 * lo["common"]["lineHeight"], delta=4, msg=f)
            self.assertGreater(self.fonts[f]["chars"][ord("M")]["xadvance"], 0)

    def test_semi_transparent_fonts_are(self):
        for stem in ("myriadpro_bold_semitransp_24", "myriadpro_white_24"):
            fnt = self.fonts[stem]
            alpha = Image.open(BUNDLE / fnt["pages"][0]).getchannel("A").getextrema()[1]
            if "semitransp" in stem:
                self.assertLess(alpha, 200, stem)
            else:
                self.assertEqual(alpha, 255, stem)

    def test_a_text_keeps_its_light_over_its_own_shadow(self):
        """Over its shadow, every pixel of a text gives at least the light of
        the text alone (its coverage times its colour, premultiplied): the
        shadow shows beside the strokes, never through them."""
        cps = sorted(ord(c) for c in GLYPHS)
        shadowed = [n for n, spec in fonts.FONTS.items() if spec[6] is True]
        self.assertIn("myriadpro_white_24", shadowed)
        for name in shadowed:
            spec = fonts.FONTS[name]
            for scale in SCALES:
                with self.subTest(font=name, scale=scale), tempfile.TemporaryDirectory() as tmp:
                    out = Path(tmp)
                    (out / "with").mkdir()
                    (out / "alone").mkdir()
                    fonts.render_font(name, spec, scale, cps, out / "with")
                    fonts.render_font(name, spec[:6] + (False,), scale, cps, out / "alone")
                    with_shadow, alone = (self.light(out / kind) for kind in ("with", "alone"))
                    for cp in cps:
                        ink, text = with_shadow[cp], alone[cp]
                        # The same corner: the shadow only widens the glyph right and down.
                        lit = ink[:text.shape[0], :text.shape[1]]
                        short = numpy.max(text - lit)
                        self.assertLessEqual(short, ROUNDING, "%s is dimmed by its shadow" % chr(cp))

    @staticmethod
    def light(folder):
        """Each glyph's premultiplied light (brightest channel times alpha), by code point."""
        fnt = _bmfont.load(next(folder.glob("*.fnt")))
        page = numpy.asarray(Image.open(folder / fnt["pages"][0]).convert("RGBA"), dtype=float)
        light = page[:, :, :3].max(axis=2) * page[:, :, 3] / 255
        return {cp: light[c["y"]:c["y"] + c["height"], c["x"]:c["x"] + c["width"]] for cp, c in fnt["chars"].items()}

    def test_reader_rejects_broken_files(self):
        good = ('info face="x" size=10\ncommon lineHeight=12 base=9 scaleW=64 scaleH=64 pages=1\n'
                'page id=0 file="x.png"\nchars count=1\nchar id=65 x=0 y=0 width=5 height=7 '
                'xoffset=0 yoffset=2 xadvance=6 page=0 chnl=15\n')
        self.assertEqual(_bmfont.parse(good)["chars"][65]["xadvance"], 6)
        for bad in (good.replace("chars count=1", "chars count=2"),
                    good.replace("pages=1", "pages=2"),
                    good.replace("xadvance=6", "xadvance=six"),
                    good.replace("common", "commons")):
            with self.assertRaises(_bmfont.FntError):
                _bmfont.parse(bad)


if __name__ == "__main__":
    unittest.main()
