"""Every file the catalogue names is in the bundle for every device profile,
at the size that profile shows it."""
import unittest

from PIL import Image

from bundle import BUNDLE, content, load_catalogue

# Window height in points covered by a background's lower part: the upper
# part is placed at this height.
LOWER_PART = {"tablet": 256, "phone": 64}
FINAL_SCALE = {"tablet": 1.0, "phone": 0.9}   # on a retina screen; 0.45 of the plain file otherwise


def edition(profile):
    return "phone" if content.PROFILES[profile]["phone"] else "tablet"


def device_name(name, profile, force_hd=False):
    """An image base name as the game turns it into a file name."""
    if "." not in name:
        name += ".png"
    if force_hd and content.PROFILES[profile]["scale"] == 2:
        stem, _, ext = name.partition(".")
        name = f"{stem}-hd.{ext}"
    return name


class BundleFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.packs = load_catalogue()["packs"]

    def find(self, name, profile):
        path = content.resolve(BUNDLE, name, profile)
        self.assertIsNotNone(path, f"{name} missing for {profile}")
        return path

    def points(self, path, profile):
        w, h = Image.open(path).size
        scale = content.PROFILES[profile]["scale"]
        return w / scale, h / scale

    def test_level_pictures(self):
        for profile in content.PROFILES:
            for p in self.packs:
                for level in p["levels"]:
                    for kind in ("final", "clean"):
                        path = self.find(f"{level}-{kind}.png", profile)
                        with self.subTest(profile=profile, level=level, kind=kind):
                            w, h = self.points(path, profile)
                            if content.PROFILES[profile]["scale"] == 2:
                                shown = FINAL_SCALE[edition(profile)]
                            else:
                                shown = 1.0 if edition(profile) == "tablet" else 0.45
                            # The finished picture spans 1024 x 768 points on a
                            # tablet, 460.8 x 345.6 on a phone.
                            want = 1024.0 if edition(profile) == "tablet" else 460.8
                            self.assertAlmostEqual(w * shown, want, places=3)
                            self.assertAlmostEqual(h * shown, want * 0.75, places=3)

    def test_pictures_have_lines(self):
        for p in self.packs:
            for level in p["levels"]:
                final = Image.open(BUNDLE / f"{level}-final.png")
                clean = Image.open(BUNDLE / f"{level}-clean.png")
                with self.subTest(level=level):
                    self.assertEqual(final.mode, "RGBA")
                    fa = final.getchannel("A").histogram()
                    ca = clean.getchannel("A").histogram()
                    drawn = sum(ca[64:])
                    self.assertGreater(drawn, 1500, "the clean picture has lines")
                    self.assertGreater(sum(fa[1:]), sum(ca[1:]), "the final picture shows more")
                    self.assertGreater(fa[0], 0.3 * sum(fa), "most of the picture is transparent")

    def test_pack_pictures(self):
        for profile in content.PROFILES:
            for p in self.packs:
                sizes = {}
                for key, force in (("thumbnail", True), ("card", False), ("icon", False)):
                    path = self.find(device_name(p[key], profile, force), profile)
                    sizes[key] = self.points(path, profile)
                with self.subTest(profile=profile, pack=p["id"]):
                    factor = 1.0 if edition(profile) == "tablet" else 0.5
                    # Thumbnails stand 180 tablet pixels apart on the pack pages.
                    self.assertEqual(sizes["thumbnail"], (160 * factor, 120 * factor))
                    self.assertEqual(sizes["icon"], (320 * factor, 240 * factor))
                    self.assertEqual(sizes["card"], (720 * factor, 450 * factor))

    def test_backgrounds(self):
        for profile, info in content.PROFILES.items():
            width, height = info["window"]
            lower = LOWER_PART[edition(profile)]
            for p in self.packs:
                for key in ("background", "card_background"):
                    upper_name, lower_name = content.background_parts(p[key], profile)
                    with self.subTest(profile=profile, name=p[key]):
                        up = self.points(self.find(upper_name, profile), profile)
                        down = self.points(self.find(lower_name, profile), profile)
                        self.assertEqual(up, (width, height - lower))
                        self.assertEqual(down, (width, lower))

    def test_planes_and_tables(self):
        for i in range(1, 6):
            self.assertTrue((BUNDLE / f"planes_0{i}.plist").is_file())
        for lang in content.LANGUAGES:
            self.assertTrue((BUNDLE / f"{lang}.lproj" / "LevelNames.strings").is_file())


if __name__ == "__main__":
    unittest.main()
