"""The real game binary, headless, driven line by line: a level file of the
player's own and a downloaded one, each reached from the level packs' page
through its special pack and its browser, shown on its theme's background
and won by the robot; the saved game keeps the stars, time and score of that
file, and a second start shows them again."""
import os
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

SOURCE = os.environ["PLANDREL_SOURCE_DIR"]
sys.path[:0] = [os.path.join(SOURCE, "tests", "review"), os.path.join(SOURCE, "tests", "editor", "level"),
                os.path.join(SOURCE, "tests", "progress")]

import archive_tool  # noqa: E402
import level_file_peer  # noqa: E402
from game_robot import Game, corners, find_all, find_first, screen_of  # noqa: E402
from level_robot import LevelRobot  # noqa: E402

# Catalogue position of the theme the files are made in (Medieval), and its background.
THEME = 3
THEME_BACKGROUND = "pack_background_medieval"
SAVED_GAME = "pd_gameState_132.dat"
OWN, DOWNLOADED = 999, 998
FOLDERS = {OWN: "CustomLevels", DOWNLOADED: "DownloadedLevels"}
# The level's states: completed.
COMPLETED = 202
# Frames for a router change with its fade.
CHANGE_FRAMES = 90


def line_art_png(width=512, height=384):
    """White lines on transparent black, as the editor's filter leaves a picture."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            line = x % 32 < 3 or y % 24 < 3 or abs(x * height // width - y) < 2
            row += b"\xff\xff\xff\xff" if line else b"\x00\x00\x00\x00"
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows)))
            + chunk(b"IEND", b""))


class PlayerOfLevelFiles(Game):
    """Plays a custom level as the robot plays any level: it looks for the
    level class by its base's name."""

    def dump(self):
        scene = super().dump()
        for node in find_all(scene["root"], "PDEditorLevelPreview"):
            node["class"] = "GameLevel"
        return scene


class CustomLevelGameRobot(unittest.TestCase):
    def setUp(self):
        self.data = tempfile.mkdtemp(prefix="pd3d-", dir="/tmp")
        png = os.path.join(self.data, "art.png")
        with open(png, "wb") as f:
            f.write(line_art_png())
        self.files = {}
        for pack, name in ((OWN, "Harbour"), (DOWNLOADED, "Mill")):
            folder = os.path.join(self.data, FOLDERS[pack])
            os.makedirs(folder)
            path = os.path.join(folder, "level-1.pdlevel")
            level_file_peer.write(path, name, "Ann", THEME, 400000000.0, png)
            self.files[pack] = path
        os.remove(png)
        self.game = None

    def tearDown(self):
        if self.game:
            self.game.quit()
        shutil.rmtree(self.data, ignore_errors=True)

    def start(self):
        self.game = PlayerOfLevelFiles(self.data)
        self.game.send("wait 30")
        self.assertIsNotNone(self.game.until(lambda s: find_first(s["root"], "PlayButton") is not None),
                             "the main menu")

    def open_browser(self, pack):
        g = self.game
        g.tap(cls="PlayButton", frames=CHANGE_FRAMES)
        scene = g.until(lambda s: any(t["state"].get("realLevelpackID") == pack
                                      for t in find_all(s["root"], "PDLevelpackThumbnail")))
        self.assertIsNotNone(scene, "the special pack on the packs page")
        card = [t for t in find_all(scene["root"], "PDLevelpackThumbnail") if t["state"]["realLevelpackID"] == pack][0]
        x0, y0, x1, y1 = corners(card)
        self.assertTrue(0 <= x0 <= scene["root"]["size"][0], "the custom levels' page shows first")
        g.tap_node(card, CHANGE_FRAMES)
        # Its picture read, as a player waits for it.
        scene = g.until(lambda s: find_first(s["root"], "PDEditorCustomLevelThumbnail", isLoaded=True) is not None)
        self.assertIsNotNone(scene, "the custom-level browser with the file")
        return scene

    def play_first_level(self, pack):
        g = self.game
        scene = self.open_browser(pack)
        g.tap_node(find_first(scene["root"], "PDEditorCustomLevelThumbnail"), CHANGE_FRAMES)
        scene = g.until(lambda s: screen_of(s) == "PDEditorGame" and
                        find_first(s["root"], "GameLevel", fullyShown=True) is not None)
        self.assertIsNotNone(scene, "the level shows once its theme background is in")
        backgrounds = [b["state"] for b in find_all(scene["root"], "Background")]
        self.assertIn({"image": THEME_BACKGROUND, "partsLoaded": True}, backgrounds, "the theme's background")
        width, height = scene["root"]["size"]
        won = LevelRobot(g, width, height, True).win()
        self.assertIsNotNone(won, "the robot wins the level")
        scene = g.until(lambda s: find_first(s["root"], "HUDLevelCompletePopup", hidden=False) is not None)
        self.assertIsNotNone(scene, "the level-complete popup")
        return scene

    def saved_record(self, pack):
        archive = archive_tool.load(os.path.join(self.data, SAVED_GAME))
        root = archive_tool.resolve(archive["$objects"], archive["$top"][archive_tool.ROOT_KEY])
        wanted = os.path.relpath(self.files[pack], self.data)
        for record in root.get("customLevels", []):
            if record.get("levelFilename") == wanted:
                return record
        return None

    def test_own_and_downloaded_levels_keep_their_results_across_a_restart(self):
        for pack in (OWN, DOWNLOADED):
            with self.subTest(pack=pack):
                self.start()
                self.play_first_level(pack)
                self.game.quit()
                self.game = None
                record = self.saved_record(pack)
                self.assertIsNotNone(record, "the saved game holds a record for the file")
                self.assertTrue(record["levelCompleted"])
                self.assertEqual(record["completedCounter"], 1)
                self.assertGreater(record["levelScore"], 0)
                self.assertLess(record["completeTime"], 300.0, "a real time replaced the unplayed 300 s")
                other = OWN if pack == DOWNLOADED else DOWNLOADED
                if pack == OWN:
                    self.assertIsNone(self.saved_record(other), "the other file keeps nothing yet")

                # A second start: the browser shows the file as completed.
                self.start()
                scene = self.open_browser(pack)
                thumbnail = find_first(scene["root"], "PDEditorCustomLevelThumbnail")
                self.assertIn("completed", thumbnail["state"].get("marks", []), thumbnail["state"])
                self.game.quit()
                self.game = None


if __name__ == "__main__":
    unittest.main()
