"""The phone edition of the resources: every picture, sheet, background and
font the tablet ships, found by a phone's file lookup in the phone folder at
both densities, at half the tablet's size (the phone's "-hd" files at twice
its plain ones), showing the tablet's art."""
import plistlib
import re
import sys
import unittest

import numpy as np
from PIL import Image

from resource_env import BUNDLE, SOURCE, manifest

sys.path.insert(0, str(SOURCE / "tools"))
sys.path.insert(0, str(SOURCE / "tools" / "bakers"))
import _bmfont  # noqa: E402
import content  # noqa: E402

PHONE = BUNDLE / content.PHONE_FOLDER
PHONES = ("phone", "phone-retina")
RECT = re.compile(r"^\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}$")
SIZE = re.compile(r"^\{(\d+),(\d+)\}$")
# A picture drawn at half size from whole tablet pixels is within this of the exact half.
ROUNDING = 1
# Mean difference (0-1, premultiplied RGBA) a phone picture may have from the
# tablet's picture reduced to its size; text and hairlines rasterise a little
# differently at each size, another picture differs by far more.
SAME_ART = 0.08
# Fonts a phone without a retina screen shows in place of another (the label
# helper's swap, the level buttons' number), so they ship as the tablet has them.
SWAPPED_FONTS = [("myriadpro_white_15pts", "myriadpro_white_30pts"), ("myriadpro_small", "myriadpro_big")]
# The phone's screen in points and a background's lower part's height.
LOWER_PART = 64


def scale(profile):
    return content.PROFILES[profile]["scale"]


def picture(path):
    with Image.open(path) as img:
        img.load()
    return img


def premultiplied(img):
    a = np.asarray(img.convert("RGBA"), dtype=np.float32) / 255.0
    a[..., :3] *= a[..., 3:4]
    return a


def art_difference(phone_img, tablet_img):
    """How far the phone picture is from the tablet's, both reduced to half
    the phone's size (so that rasterising differences weigh little)."""
    size = (max(1, phone_img.size[0] // 2), max(1, phone_img.size[1] // 2))

    def reduce(img):
        a = premultiplied(img)
        return np.stack([np.asarray(Image.fromarray(a[..., i]).resize(size, Image.BOX)) for i in range(4)], -1)
    return float(np.abs(reduce(phone_img) - reduce(tablet_img)).mean())


class PhoneLookup(unittest.TestCase):
    def find(self, name, profile):
        """The file the phone's engine opens for `name`; it must be the
        phone edition's."""
        path = content.resolve(BUNDLE, name, profile)
        self.assertIsNotNone(path, f"{name} missing for {profile}")
        self.assertEqual(path.parent, PHONE, f"{name} on {profile} comes from {path}")
        return path

    def assertHalf(self, phone_px, tablet_px, profile, what):
        """A phone size in pixels against the tablet's plain one: half of it
        in points at either density."""
        for p, t in zip(phone_px, tablet_px):
            self.assertLessEqual(abs(p - t * scale(profile) / 2), ROUNDING * scale(profile),
                                 f"{what} on {profile}: {phone_px} against the tablet's {tablet_px}")


class PhonePictures(PhoneLookup):
    def test_pictures_are_half_the_tablets_at_both_densities(self):
        for name in manifest()["images"]:
            tablet = picture(BUNDLE / f"{name}.png").size
            sizes = {}
            for profile in PHONES:
                with self.subTest(name=name, profile=profile):
                    img = picture(self.find(f"{name}.png", profile))
                    self.assertEqual(img.mode, "RGBA")
                    sizes[profile] = img.size
                    self.assertHalf(sizes[profile], tablet, profile, name)
            for plain, hd in zip(sizes["phone"], sizes["phone-retina"]):
                self.assertLessEqual(abs(hd - 2 * plain), ROUNDING, name)

    def test_pictures_show_the_tablets_art(self):
        for name in manifest()["images"]:
            with self.subTest(name=name):
                tablet = picture(BUNDLE / f"{name}.png")
                self.assertLess(art_difference(picture(PHONE / f"{name}.png"), tablet), SAME_ART)
                # the retina phone's picture is the tablet's plain one itself
                self.assertEqual(self.find(f"{name}.png", "phone-retina").read_bytes(),
                                 (BUNDLE / f"{name}.png").read_bytes())

    def test_tall_phone_pictures_fill_its_width(self):
        for name in manifest()["hd5_images"]:
            path = content.resolve(BUNDLE, f"{name}-hd5.png", "phone-568")
            self.assertIsNotNone(path, name)
            self.assertEqual(picture(path).size[0], 2 * content.PROFILES["phone-568"]["window"][0], name)

    def test_backgrounds_cover_each_phones_window(self):
        for base in manifest()["backgrounds"]:
            for profile in (*PHONES, "phone-568"):
                w, h = content.PROFILES[profile]["window"]
                upper, lower = content.background_parts(base, profile)
                with self.subTest(base=base, profile=profile):
                    shown = []
                    for name in (upper, lower):
                        path = content.resolve(BUNDLE, name, profile)
                        self.assertIsNotNone(path, name)
                        shown.append(tuple(v / scale(profile) for v in picture(path).size))
                    self.assertEqual(shown, [(w, h - LOWER_PART), (w, LOWER_PART)])
                    if profile in PHONES:
                        self.find(upper, profile)


class PhoneSheets(PhoneLookup):
    @staticmethod
    def rect(text):
        return tuple(int(v) for v in RECT.match(text).groups())

    def load(self, sheet, profile):
        with open(self.find(f"{sheet}.plist", profile), "rb") as fh:
            doc = plistlib.load(fh)
        # the engine opens the texture by the name inside, beside the sheet's name
        texture = self.find(doc["metadata"]["textureFileName"], profile)
        return doc, picture(texture)

    def test_frames_fit_their_texture_and_match_the_manifest(self):
        for sheet, frames in manifest()["sheets"].items():
            with open(BUNDLE / f"{sheet}.plist", "rb") as fh:
                tablet = {n: self.rect(f["frame"])[2:] for n, f in plistlib.load(fh)["frames"].items()}
            for profile in PHONES:
                suffix = "-hd" if scale(profile) == 2 else ""
                with self.subTest(sheet=sheet, profile=profile):
                    doc, texture = self.load(sheet, profile)
                    W, H = texture.size
                    self.assertEqual(doc["metadata"]["size"], f"{{{W},{H}}}")
                    self.assertEqual(set(doc["frames"]), {f"{f}{suffix}.png" for f in frames})
                    placed = []
                    for name, f in doc["frames"].items():
                        x, y, w, h = self.rect(f["frame"])
                        self.assertTrue(x >= 0 and y >= 0 and x + w <= W and y + h <= H, name)
                        self.assertIs(f["rotated"], False)
                        self.assertEqual(f["offset"], "{0,0}")
                        self.assertEqual(f["sourceSize"], f"{{{w},{h}}}", name)
                        self.assertEqual(f["sourceColorRect"], f"{{{{0,0}},{{{w},{h}}}}}", name)
                        self.assertHalf((w, h), tablet[name.replace("-hd.png", ".png")], profile, name)
                        placed.append((x, y, w, h, name))
                    for i, (x, y, w, h, a) in enumerate(placed):
                        for (x2, y2, w2, h2, b) in placed[i + 1:]:
                            self.assertFalse(x < x2 + w2 and x2 < x + w and y < y2 + h2 and y2 < y + h,
                                             f"{a} overlaps {b}")

    def test_frames_show_the_tablets_art(self):
        for sheet in manifest()["sheets"]:
            with open(BUNDLE / f"{sheet}.plist", "rb") as fh:
                tablet_doc = plistlib.load(fh)
            tablet_tex = picture(BUNDLE / tablet_doc["metadata"]["textureFileName"])
            doc, texture = self.load(sheet, "phone")
            for name, f in doc["frames"].items():
                x, y, w, h = self.rect(f["frame"])
                tx, ty, tw, th = self.rect(tablet_doc["frames"][name]["frame"])
                with self.subTest(sheet=sheet, frame=name):
                    self.assertLess(art_difference(texture.crop((x, y, x + w, y + h)),
                                                   tablet_tex.crop((tx, ty, tx + tw, ty + th))), SAME_ART)


class PhoneFonts(PhoneLookup):
    def load(self, font, profile):
        fnt = _bmfont.load(self.find(f"{font}.fnt", profile))
        # pages are opened by their names, as the engine does
        pages = {i: picture(content.resolve(BUNDLE, f, profile)) for i, f in fnt["pages"].items()}
        return fnt, pages

    def test_glyphs_lie_inside_their_pages(self):
        for font in manifest()["fonts"]:
            tablet = set(_bmfont.load(BUNDLE / f"{font}.fnt")["chars"])
            for profile in PHONES:
                with self.subTest(font=font, profile=profile):
                    fnt, pages = self.load(font, profile)
                    self.assertEqual(set(fnt["chars"]), tablet)
                    self.assertEqual(fnt["common"]["scaleH"], pages[0].size[1])
                    for c in fnt["chars"].values():
                        W, H = pages[c["page"]].size
                        self.assertTrue(c["x"] + c["width"] <= W and c["y"] + c["height"] <= H, c["id"])

    def test_metrics_are_half_the_tablets(self):
        for font in manifest()["fonts"]:
            tablet = _bmfont.load(BUNDLE / f"{font}.fnt")
            if font in dict(SWAPPED_FONTS):
                continue
            with self.subTest(font=font):
                retina, _ = self.load(font, "phone-retina")
                self.assertEqual(retina["common"], tablet["common"])
                self.assertEqual(retina["chars"], tablet["chars"])
                phone, _ = self.load(font, "phone")
                self.assertEqual(int(phone["info"]["size"]), round(int(tablet["info"]["size"]) / 2))
                # padding around each glyph is a whole pixel at every size
                for key in ("lineHeight", "base"):
                    self.assertLessEqual(abs(phone["common"][key] - tablet["common"][key] / 2), 3, key)
                for cp, c in tablet["chars"].items():
                    self.assertLessEqual(abs(phone["chars"][cp]["xadvance"] - c["xadvance"] / 2), 1.5, chr(cp))

    def test_swapped_font_shows_the_retina_phones_size(self):
        for small, large in SWAPPED_FONTS:
            with self.subTest(font=small):
                plain, _ = self.load(small, "phone")
                retina, _ = self.load(large, "phone-retina")
                self.assertLessEqual(abs(plain["common"]["lineHeight"] - retina["common"]["lineHeight"] / 2), 3)
                for ch in "Back 0123":
                    self.assertLessEqual(
                        abs(plain["chars"][ord(ch)]["xadvance"] - retina["chars"][ord(ch)]["xadvance"] / 2), 1, ch)


if __name__ == "__main__":
    unittest.main()
