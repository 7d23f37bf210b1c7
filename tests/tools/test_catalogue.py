"""The baked catalogue: every key a pack needs, the pack order the game relies
on, and a progression that can be played through."""
import unittest

from bundle import BUNDLE, content, load_catalogue, read_strings

COLOUR_KEYS = ("plandrel_color", "group_color")
STRING_KEYS = ("title", "background", "card_background", "thumbnail", "card", "icon", "music")
MUSIC = {"music_architecture.mp3"} | {f"music_{t}.mp3" for t in (
    "hitech", "medieval", "military", "space", "tech", "transport", "christmas", "animals", "music", "halloween")}
STARS_PER_LEVEL = 2          # a player need not be perfect: two stars is under 30 s a level
ADVANCED_STARS, PRO_STARS = 30, 50


def unlock_stars(pack_number):
    return 40 * (pack_number - 2) if 3 <= pack_number <= 12 else 0


class Catalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.packs = load_catalogue()["packs"]
        cls.normal = [p for p in cls.packs if p["id"] not in (998, 999)]

    def test_pack_order_and_ids(self):
        ids = [p["id"] for p in self.packs]
        self.assertEqual(ids[:12], list(range(1, 13)), "normal packs first, id = position + 1")
        self.assertEqual(sorted(ids[12:]), [998, 999], "the two special packs after them")

    def test_every_key_with_its_type(self):
        for p in self.packs:
            with self.subTest(pack=p["id"]):
                for key in STRING_KEYS:
                    self.assertIsInstance(p[key], str)
                    self.assertTrue(p[key])
                self.assertIsInstance(p["levels"], list)
                self.assertIsInstance(p["color_levels"], bool)
                self.assertIsInstance(p["negative_lines_color"], bool)
                for key in COLOUR_KEYS:
                    self.assertEqual(set(p[key]), {"red", "green", "blue"})
                    for channel in p[key].values():
                        self.assertIsInstance(channel, int)
                        self.assertTrue(0 <= channel <= 255)
                self.assertEqual(set(p["close_button_offset"]), {"x", "y"})
                self.assertIn(p["music"], MUSIC)

    def test_leaderboards(self):
        for p in self.packs:
            with self.subTest(pack=p["id"]):
                if p["id"] in (1, 998, 999):
                    self.assertNotIn("leaderboard", p)
                    continue
                board = p["leaderboard"]
                # The tablet edition swaps the "Plandrel_" prefix, so it must be there.
                self.assertTrue(board.startswith("Plandrel_Leaderboard_"), board)
        boards = [p["leaderboard"] for p in self.packs if "leaderboard" in p]
        self.assertEqual(len(boards), len(set(boards)))

    def test_music(self):
        music = {p["id"]: p["music"] for p in self.normal}
        self.assertEqual(music[1], "music_architecture.mp3")
        self.assertEqual(music[2], "music_architecture.mp3")
        self.assertEqual(set(music.values()), MUSIC)

    def test_level_counts_and_names(self):
        tutorial = self.packs[0]["levels"]
        self.assertGreaterEqual(len(tutorial), 5, "four scripted tutorial steps and more")
        for p in self.normal[1:]:
            with self.subTest(pack=p["id"]):
                self.assertTrue(12 <= len(p["levels"]) <= 20)
        for p in self.packs:
            if p["id"] in (998, 999):
                self.assertEqual(p["levels"], [])
        every = [lvl for p in self.packs for lvl in p["levels"]]
        self.assertEqual(len(every), len(set(every)), "no level appears twice")

    def test_seasonal_backgrounds(self):
        # The snow and the loading screen look for these words in the names.
        for p in self.packs:
            names = p["background"] + " " + p["card_background"]
            with self.subTest(pack=p["id"]):
                self.assertEqual("xmas" in p["background"] and "xmas" in p["card_background"], p["id"] == 9)
                self.assertEqual("halloween" in p["background"] and "halloween" in p["card_background"],
                                 p["id"] == 12)
                if p["id"] not in (9, 12):
                    self.assertNotIn("xmas", names)
                    self.assertNotIn("halloween", names)

    def test_every_pack_opens_by_playing(self):
        levels = {p["id"]: len(p["levels"]) for p in self.normal}
        unlocked = {1, 2, 9}        # open from the start; pack 9 opens without stars
        while True:
            stars = STARS_PER_LEVEL * sum(levels[n] for n in unlocked)
            more = {n for n in levels if n not in unlocked and stars >= unlock_stars(n)}
            if not more:
                break
            unlocked |= more
        self.assertEqual(unlocked, set(levels), f"stuck with {stars} stars")
        before_pro = STARS_PER_LEVEL * (levels[1] + levels[2])
        self.assertGreaterEqual(before_pro, PRO_STARS, "Pro opens from the first two packs")
        self.assertGreaterEqual(before_pro, ADVANCED_STARS)

    def test_titles_are_localised_and_levels_named(self):
        keys = content.load_catalogue_keys()
        for p in self.packs:
            self.assertIn(p["title"], keys)
            self.assertEqual(len(keys[p["title"]]), len(content.LANGUAGES))
        for lang in content.LANGUAGES:
            with self.subTest(lang=lang):
                table = read_strings(BUNDLE / f"{lang}.lproj" / "LevelNames.strings")
                for p in self.normal:
                    names = [table[lvl] for lvl in p["levels"]]
                    self.assertTrue(all(n.strip() for n in names))
                    self.assertEqual(len(names), len(set(names)), f"two levels of pack {p['id']} share a name")


if __name__ == "__main__":
    unittest.main()
