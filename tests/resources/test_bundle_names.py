"""Every name the game asks for exists in the baked bundle, for every device
profile, and every sprite frame sits in the sheet the manifest gives it."""
import plistlib
import re
import unittest

from PIL import Image

from resource_env import BUNDLE, LANGUAGES, PROFILES, manifest

RECT = re.compile(r"^\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}$")
SIZE = re.compile(r"^\{(\d+),(\d+)\}$")


def files_for_profile(m, tablet, retina, i5):
    """The file names a device of this kind opens (after the engine's retina
    lookup, which finds the "-hd" file first)."""
    hd = "-hd" if retina else ""
    names = []
    for n in m["images"]:
        names.append(f"{n}{hd}.png")
        if tablet:
            names.append(f"{n}-ipad{hd}.png")
    if i5:
        names += [f"{n}-hd5.png" for n in m["hd5_images"]]
    for s in m["sheets"]:
        names += [f"{s}{hd}.plist", f"{s}{hd}.png"]
    for b in m["backgrounds"]:
        part = "-hd5" if i5 else hd
        names += [f"{b}_01{part}.jpg", f"{b}_02{part}.jpg"]
    if not tablet:
        suffix = "-hd5" if i5 else hd
        names += [f"{b}{suffix}.jpg" for b in m["phone_backgrounds"]]
    for f in m["fonts"]:
        names.append(f"{f}{hd}.fnt")
    names += m["sounds"] + m["music"] + m["files"]
    names += [f"{lang}.lproj/Localizable.strings" for lang in LANGUAGES]
    return names


class BundleNames(unittest.TestCase):
    def setUp(self):
        self.m = manifest()

    def test_every_profile_finds_every_file(self):
        for profile, kind in PROFILES.items():
            with self.subTest(profile=profile):
                missing = [n for n in files_for_profile(self.m, *kind) if not (BUNDLE / n).is_file()]
                self.assertEqual(missing, [], f"{profile}: missing from {BUNDLE}")

    def test_font_pages_exist(self):
        for f in self.m["fonts"]:
            for stem in (f, f + "-hd"):
                text = (BUNDLE / f"{stem}.fnt").read_text(encoding="utf-8")
                for page in re.findall(r'^page id=\d+ file="([^"]+)"', text, re.M):
                    self.assertTrue((BUNDLE / page).is_file(), f"{stem}.fnt: page {page} missing")


class Sheets(unittest.TestCase):
    def setUp(self):
        self.m = manifest()

    def load(self, stem):
        with open(BUNDLE / f"{stem}.plist", "rb") as fh:
            return plistlib.load(fh)

    def test_frames_sit_in_their_sheets_at_both_densities(self):
        for sheet, frames in self.m["sheets"].items():
            for suffix in ("", "-hd"):
                with self.subTest(sheet=sheet + suffix):
                    doc = self.load(sheet + suffix)
                    names = set(doc["frames"])
                    wanted = {f"{f}{suffix}.png" for f in frames}
                    self.assertEqual(sorted(wanted - names), [], "frames missing")
                    self.assertEqual(sorted(names - wanted), [], "frames the manifest does not list")

    def test_frame_rectangles_fit_the_texture_and_do_not_overlap(self):
        for sheet in self.m["sheets"]:
            for suffix in ("", "-hd"):
                stem = sheet + suffix
                with self.subTest(sheet=stem):
                    doc = self.load(stem)
                    meta = doc["metadata"]
                    self.assertEqual(meta["format"], 2)
                    self.assertEqual(meta["textureFileName"], f"{stem}.png")
                    W, H = map(int, SIZE.match(meta["size"]).groups())
                    with Image.open(BUNDLE / meta["textureFileName"]) as tex:
                        self.assertEqual(tex.size, (W, H), "metadata size differs from the texture")
                    rects = []
                    for name, fr in doc["frames"].items():
                        x, y, w, h = map(int, RECT.match(fr["frame"]).groups())
                        self.assertFalse(fr["rotated"])
                        self.assertEqual(fr["sourceSize"], f"{{{w},{h}}}")
                        self.assertEqual(fr["offset"], "{0,0}")
                        self.assertTrue(0 <= x and 0 <= y and x + w <= W and y + h <= H,
                                        f"{name} lies outside the texture")
                        rects.append((x, y, x + w, y + h, name))
                    rects.sort()
                    for i, a in enumerate(rects):
                        for b in rects[i + 1:]:
                            if b[0] >= a[2]:
                                break
                            overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                            self.assertFalse(overlap, f"{a[4]} overlaps {b[4]}")

    def test_hd_frames_are_twice_the_size(self):
        for sheet, frames in self.m["sheets"].items():
            lo, hi = self.load(sheet)["frames"], self.load(sheet + "-hd")["frames"]
            for f in frames:
                w, h = map(int, RECT.match(lo[f"{f}.png"]["frame"]).groups()[2:])
                W, H = map(int, RECT.match(hi[f"{f}-hd.png"]["frame"]).groups()[2:])
                self.assertEqual((W, H), (2 * w, 2 * h), f"{sheet}: {f}")

    def test_a_frame_is_in_a_sheet_every_user_has_loaded(self):
        where = {}
        for sheet, frames in self.m["sheets"].items():
            for f in frames:
                where.setdefault(f, set()).add(sheet)
        for frame, users in self.m["frame_users"].items():
            self.assertIn(frame, where, f"{frame} is in no sheet")
            for user in users:
                self.assertTrue(where[frame] & set(self.m["loaders"][user]),
                                f"{frame}: {user} loads none of {sorted(where[frame])}")
        unused = sorted(set(where) - set(self.m["frame_users"]))
        self.assertEqual(unused, [], "sheet frames no scene uses")


class Pictures(unittest.TestCase):
    def test_variants_have_the_right_sizes(self):
        m = manifest()
        # the invisible touch area's tablet form is sized for a mode card
        for n in [i for i in m["images"] if i != "transparent"]:
            with Image.open(BUNDLE / f"{n}.png") as a, Image.open(BUNDLE / f"{n}-hd.png") as b:
                self.assertEqual(b.size, (2 * a.size[0], 2 * a.size[1]), n)
                with Image.open(BUNDLE / f"{n}-ipad.png") as c:
                    self.assertEqual(c.size, a.size, n)

    def test_background_parts_stack_to_the_screen(self):
        m = manifest()
        screens = {"": (1024, 768), "-hd": (2048, 1536), "-hd5": (1136, 640)}
        for b in m["backgrounds"]:
            for suffix, (w, h) in screens.items():
                with Image.open(BUNDLE / f"{b}_01{suffix}.jpg") as up, \
                        Image.open(BUNDLE / f"{b}_02{suffix}.jpg") as low:
                    self.assertEqual(up.size[0], w)
                    self.assertEqual(low.size[0], w)
                    self.assertEqual(up.size[1] + low.size[1], h, f"{b}{suffix}")

    def test_pictures_are_not_blank(self):
        # a drawing that silently failed leaves a fully transparent picture
        blank_ok = {"transparent"}
        for n in manifest()["images"]:
            if n in blank_ok:
                continue
            with Image.open(BUNDLE / f"{n}.png") as im:
                lo, hi = im.convert("RGBA").getchannel("A").getextrema()
                self.assertGreater(hi, 0, f"{n}.png is empty")


if __name__ == "__main__":
    unittest.main()
