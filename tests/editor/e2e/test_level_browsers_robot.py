"""The level browsers through the real binary, headless: a level made in the
editor from a fixture photo and saved is found in the own levels' browser,
played and won in the custom-level game, shows its stars there and is
deleted; a level file put into "DownloadedLevels" before the start goes the
same way through the downloaded levels' browser. Screenshots of each
browser land in build/review/screens/."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("PLANDREL_SOURCE_DIR", "../../..")
BUILD = os.environ.get("PLANDREL_BINARY_DIR", "build")
PHOTOS = os.path.join(SOURCE, "tests", "editor", "steps", "photos")
PEER = os.path.join(SOURCE, "tests", "editor", "level", "level_file_peer.py")
SCREENS = os.path.join(BUILD, "review", "screens")
sys.path.insert(0, os.path.join(SOURCE, "tests", "review"))
from game_robot import Game, find_all, find_first, screen_of  # noqa: E402
from level_robot import LevelRobot  # noqa: E402

# Editor steps and the buttons the robot presses there.
IMAGE_STEP, TESTING_STEP, ACTIONS_STEP = 101, 102, 103
NEXT_TAG, SAVE_TAG = 102, 1
OWN, DOWNLOADED = 999, 998
# The pause menu's way back to the level list.
LEVEL_SELECT_TAG = 104
TAP_FRAMES, LONG_PRESS_FRAMES = 90, 110


class Player(Game):
    """Plays a custom level (and the editor's test play) as the level robot
    plays any: the level's class is named by its base's name."""

    def dump(self):
        scene = super().dump()
        for cls in ("PDEditorLevelPreview", "PDEditorLevel"):
            for node in find_all(scene["root"], cls):
                node["class"] = "GameLevel"
        return scene


class LevelBrowsersRobot(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="pd3d-browsers-", dir="/tmp")
        self.data = os.path.join(self.tmp, "data")
        self.pictures = os.path.join(self.tmp, "Pictures")
        os.makedirs(self.pictures)
        self.photo = os.path.join(self.tmp, "Desktop", "harbour.png")
        os.makedirs(os.path.dirname(self.photo))
        shutil.copy(os.path.join(PHOTOS, "photo_4x3.jpg"), os.path.join(self.pictures, "photo_4x3.jpg"))
        shutil.copy(os.path.join(PHOTOS, "photo_square.png"), self.photo)
        os.makedirs(SCREENS, exist_ok=True)
        self.env = {"XDG_CONFIG_HOME": os.path.join(self.tmp, "config"), "PLANDREL_PICKER_FOLDER": self.pictures,
                    "PLANDREL_ALBUM_FOLDER": os.path.join(self.tmp, "album"),
                    "PLANDREL_CLOUD_FOLDER": os.path.join(self.tmp, "cloud")}
        self.game = None

    def tearDown(self):
        if self.game:
            self.game.quit()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start(self):
        self.game = Player(self.data, device="tablet", seed=3, env=self.env)
        self.game.send("wait 120")

    def wait_for(self, test, what, patience=90):
        scene = self.game.until(test, frames=10, patience=patience)
        if scene is None:
            self.fail("waited in vain for " + what + " on " + screen_of(self.game.dump()))
        return scene

    def on_screen(self, cls):
        return lambda s: find_first(s["root"], cls) is not None and not find_first(s["root"], "LoadingScene")

    def on_step(self, tag):
        def test(scene):
            manager = find_first(scene["root"], "PDEditorStepsManager")
            return manager is not None and manager["state"]["currentStepTag"] == tag and not manager["state"]["changing"]
        return test

    def shot(self, name):
        self.game.send("wait 30", "screenshot " + os.path.join(SCREENS, "browsers-" + name + ".png"))

    # ---- the editor ----
    @staticmethod
    def in_step(scene, step, tag):
        """A shown node with `tag` inside the editor step `step`."""
        manager = find_first(scene["root"], "PDEditorStepsManager")
        node = next((c for c in (manager or {}).get("children", []) if c.get("tag") == step), None)
        if node is None:
            return None
        inside = find_all(node)[1:]  # the step itself may carry the same tag
        return next((n for n in inside if n.get("tag") == tag and n.get("opacity", 255) > 0), None)

    def tap_in_step(self, step, tag, what):
        scene = self.wait_for(lambda s: self.in_step(s, step, tag) is not None, what)
        self.game.send("wait 40")
        self.game.tap_node(self.in_step(self.game.dump(), step, tag) or self.in_step(scene, step, tag), TAP_FRAMES)

    def make_and_save_level(self, name):
        g = self.game
        g.tap(cls="PDEditorButton", frames=TAP_FRAMES)
        self.wait_for(self.on_step(IMAGE_STEP), "the photo step")
        g.send("wait 60", "drop " + self.photo)
        self.wait_for(self.on_step(TESTING_STEP), "the test play of the dropped photo")
        # The test play is won as a player wins it.
        scene = self.wait_for(lambda s: find_first(s["root"], "GameLevel", fullyShown=True) is not None, "the test play")
        self.assertIsNotNone(LevelRobot(g, *scene["root"]["size"], True).win(), "the test play is won")
        self.tap_in_step(TESTING_STEP, NEXT_TAG, "the test play's next button")
        self.wait_for(self.on_step(ACTIONS_STEP), "the actions")
        self.tap_in_step(ACTIONS_STEP, SAVE_TAG, "the save button")
        self.wait_for(lambda s: bool(s.get("alerts")), "the name form", patience=30)
        g.send("text " + name, "key Tab", "text Robot", "key Return", "wait 200")
        folder = os.path.join(self.data, "CustomLevels")
        for _ in range(100):
            if os.path.isdir(folder) and any(f.endswith(".pdlevel") for f in os.listdir(folder)):
                break
            g.send("wait 20")
            g.dump()
        saved = [f for f in os.listdir(folder) if f.endswith(".pdlevel")]
        self.assertEqual(len(saved), 1, "the level is saved")
        g.send("wait 300")
        return os.path.join(folder, saved[0])

    def leave_editor_for_main_menu(self):
        g = self.game
        g.send("key Escape", "wait 60")
        scene = g.dump()
        menu = find_first(scene["root"], "PDEditorMenu")
        self.assertIsNotNone(menu, "the editor's menu")
        g.tap_node(find_all(menu, "PDEditorMenuButton")[-1], TAP_FRAMES)
        self.wait_for(self.on_screen("PDMainMenuScene"), "the main menu")

    # ---- the browsers ----
    def open_browser(self, pack):
        g = self.game
        g.tap(cls="PlayButton", frames=TAP_FRAMES)
        scene = self.wait_for(lambda s: any(t["state"].get("realLevelpackID") == pack
                                            for t in find_all(s["root"], "PDLevelpackThumbnail")), "the packs")
        card = [t for t in find_all(scene["root"], "PDLevelpackThumbnail") if t["state"]["realLevelpackID"] == pack][0]
        g.tap_node(card, TAP_FRAMES)
        return self.wait_for(lambda s: self.on_screen("PDEditorLevelSelection")(s) and
                             find_first(s["root"], "PDEditorCustomLevelThumbnail", isLoaded=True) is not None,
                             "the browser with its level read")

    def play_and_win(self, scene, name):
        g = self.game
        level = find_first(scene["root"], "PDEditorCustomLevelThumbnail", isLoaded=True)
        g.tap_node(level, TAP_FRAMES)
        scene = self.wait_for(lambda s: screen_of(s) == "PDEditorGame" and
                              find_first(s["root"], "GameLevel", fullyShown=True) is not None, "the custom-level game")
        self.shot(name + "-game")
        won = LevelRobot(g, scene["root"]["size"][0], scene["root"]["size"][1], True).win()
        self.assertIsNotNone(won, "the level is won")
        g.send("wait 240")
        # Back to the browser the level came from, through the pause menu's level list.
        g.send("key Escape", "wait 60")
        menu = find_first(g.dump()["root"], "IngameMenu")
        self.assertIsNotNone(menu, "the pause menu")
        g.tap_node(next(n for n in find_all(menu) if n.get("tag") == LEVEL_SELECT_TAG), TAP_FRAMES)
        return self.wait_for(lambda s: self.on_screen("PDEditorLevelSelection")(s) and
                             find_first(s["root"], "PDEditorCustomLevelThumbnail", isLoaded=True) is not None,
                             "the browser again")

    def delete_the_level(self, scene):
        g = self.game
        level = find_first(scene["root"], "PDEditorCustomLevelThumbnail", isLoaded=True)
        x, y = g.point_of(level)
        g.send("down 0 %d %d" % (x, y), "wait %d" % LONG_PRESS_FRAMES, "up 0 %d %d" % (x, y), "wait 60")
        scene = g.dump()
        browser = find_first(scene["root"], "PDEditorLevelSelection")
        self.assertTrue(browser["state"]["inDeletionState"])
        cross = find_first(find_first(scene["root"], "PDEditorCustomLevelThumbnail"), "PDEditorLoadLevelDeleteButton")
        self.assertIsNotNone(cross, "the delete button shows")
        g.tap_node(cross, TAP_FRAMES)
        # The only level: the browser gives way to the packs.
        self.wait_for(self.on_screen("PDLevelpackSelectionScene"), "the packs after the last level went")

    def stars_of(self, scene):
        level = find_first(scene["root"], "PDEditorCustomLevelThumbnail")
        return level["state"]

    def test_an_own_level_is_saved_found_played_won_and_deleted(self):
        self.start()
        path = self.make_and_save_level("Harbour")
        self.leave_editor_for_main_menu()
        scene = self.open_browser(OWN)
        self.shot("own-levels")
        self.assertFalse(find_first(scene["root"], "PDEditorLevelSelection")["state"]["downloaded"])
        self.assertEqual(self.stars_of(scene)["marks"], [])
        scene = self.play_and_win(scene, "own")
        marks = self.stars_of(scene)
        self.assertEqual(marks["marks"], ["completed"])
        self.assertTrue(marks["statsVisible"])
        self.assertGreaterEqual(marks["stars"], 1)
        self.shot("own-levels-won")
        self.delete_the_level(scene)
        self.assertFalse(os.path.exists(path))

    def test_a_downloaded_level_is_found_played_won_and_deleted(self):
        folder = os.path.join(self.data, "DownloadedLevels")
        os.makedirs(folder)
        thumb = os.path.join(self.tmp, "art.png")
        subprocess.run(["convert", "-size", "1024x768", "xc:none", "-stroke", "white", "-strokewidth", "6", "-fill", "none",
                        "-draw", "circle 512,384 700,384", "-draw", "line 100,100 900,700", "-draw", "line 100,700 900,100",
                        thumb], check=True)
        path = os.path.join(folder, "level-7-shared.pdlevel")
        subprocess.run([sys.executable, PEER, "write", path, "Shared bay", "Someone", "3", "800000000", thumb], check=True)
        self.start()
        scene = self.open_browser(DOWNLOADED)
        self.shot("downloaded-levels")
        self.assertTrue(find_first(scene["root"], "PDEditorLevelSelection")["state"]["downloaded"])
        scene = self.play_and_win(scene, "downloaded")
        marks = self.stars_of(scene)
        self.assertEqual(marks["marks"], ["completed"])
        self.assertGreaterEqual(marks["stars"], 1)
        self.delete_the_level(scene)
        self.assertFalse(os.path.exists(path))


if __name__ == "__main__":
    unittest.main()
