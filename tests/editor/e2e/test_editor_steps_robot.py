"""The real game binary, headless, driven line by line through --script -,
on a tablet and on a phone: Create, a photo dropped on the window (its test
play won by auto-solve, then another photo for a new level), one picked in
the library's browser and its test play won, the filter slider, a theme, a
stroke erased and undone. Every step's screenshot lands in
build/review/screens/ with a contact sheet per profile."""
import os
import plistlib
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.environ["PLANDREL_SOURCE_DIR"], "tests", "review"))
from game_robot import BUNDLE, Game, search  # noqa: E402

BINARY_DIR = os.environ["PLANDREL_BINARY_DIR"]
PHOTOS = os.path.join(os.environ["PLANDREL_SOURCE_DIR"], "tests", "editor", "steps", "photos")
SCREENS = os.path.join(BINARY_DIR, "review", "screens")
# Workers (picture reads, the line-art job, backgrounds) run in wall time.
PATIENCE_SECONDS = 60
SEED = 5


class EditorStepsRobot(unittest.TestCase):
    DEVICE = "tablet"
    SIZE = (1024, 768)  # window points

    def setUp(self):
        self.W, self.H = self.SIZE
        self.tmp = tempfile.mkdtemp(prefix="pd3d-editor-", dir="/tmp")
        self.pictures = os.path.join(self.tmp, "Pictures")
        os.makedirs(self.pictures)
        for name in ("photo_4x3.jpg", "photo_square.png", "photo_3x4.png", "photo_4x1.png", "notes.txt"):
            shutil.copy(os.path.join(PHOTOS, name), self.pictures)
        # The dropped photo lies elsewhere, as a file from the desktop would.
        self.dropped = os.path.join(self.tmp, "Desktop", "beach photo.png")
        os.makedirs(os.path.dirname(self.dropped))
        shutil.copy(os.path.join(PHOTOS, "photo_4x1.png"), self.dropped)
        os.makedirs(SCREENS, exist_ok=True)
        env = dict(XDG_CONFIG_HOME=os.path.join(self.tmp, "config"), PLANDREL_PICKER_FOLDER=self.pictures,
                   PLANDREL_ALBUM_FOLDER=os.path.join(self.tmp, "album"), PLANDREL_PICKER_CAMERA_IMAGE=None)
        self.log = open(os.path.join(self.tmp, "game.err"), "w")
        self.env = env
        self.game = self.launch(os.path.join(self.tmp, "data"))
        self.shots = []

    def launch(self, data):
        return Game(data, device=self.DEVICE, seed=SEED, env=self.env, stderr=self.log)

    def tearDown(self):
        self.game.quit()
        self.log.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # ---- helpers ----
    def until(self, test, what):
        deadline = time.time() + PATIENCE_SECONDS
        while time.time() < deadline:
            self.game.send("wait 5")
            dump = self.game.dump()
            if test(dump):
                return dump
            time.sleep(0.01)
        self.fail("waited in vain for " + what)

    def tap(self, node):
        self.game.send("tap %d %d" % self.game.point_of(node))

    def shot(self, name):
        path = os.path.join(SCREENS, self.prefix() + name + ".png")
        self.game.send("screenshot " + path)
        self.shots.append(path)

    @staticmethod
    def editor(dump):
        return search(dump["root"], lambda n: n.get("class") == "PDEditor")

    def state(self, dump):
        e = self.editor(dump)
        return e["state"] if e else {}

    def on_step(self, tag):
        def test(dump):
            manager = search(dump["root"], lambda n: n.get("class") == "PDEditorStepsManager")
            return manager is not None and manager["state"]["currentStepTag"] == tag and not manager["state"]["changing"]
        return test

    def step_node(self, dump, tag):
        manager = search(dump["root"], lambda n: n.get("class") == "PDEditorStepsManager")
        return next(c for c in manager["children"] if c["tag"] == tag)

    def visible_in(self, node, cls=None, tag=None):
        return search(node, lambda n: n.get("visible") and (cls is None or n.get("class") == cls)
                    and (tag is None or n.get("tag") == tag))

    def win_test_play(self, shot):
        """Plays the test level until auto-solve is offered (after 5 s), takes it
        and waits for the win's next and retake buttons."""
        level = lambda d: search(self.step_node(d, 102), lambda n: n.get("class") == "PDEditorLevel")
        dump = self.until(lambda d: level(d) is not None and level(d)["state"]["fullyShown"], "the test level")
        state = level(dump)["state"]
        self.assertEqual(state["gameMode"], 1, "the test play is Normal")
        self.assertIsNone(search(level(dump), lambda n: n.get("tag") == 402), "no turn marker")
        # Hidden, the auto-solve button waits disabled below the window.
        solve = lambda d: search(self.step_node(d, 102), lambda n: n.get("tag") == 106 and n.get("visible") and
                               n.get("state", {}).get("enabled") and n["world"][13] >= 0)
        dump = self.until(solve, "the auto-solve button")
        self.assertGreater(level(dump)["state"]["playTime"], 5.0, "auto-solve waits 5 s")
        self.tap(solve(dump))
        dump = self.until(lambda d: self.visible_in(self.step_node(d, 102), "PDEditorStepNavigationButton", 102),
                          "the test play's next button")
        self.assertIsNotNone(self.visible_in(self.step_node(dump, 102), tag=107), "the retake button with the win")
        self.game.send("wait 60")
        self.shot(shot)

    # ---- the walk ----
    def test_a_photo_becomes_a_level_through_every_editing_step(self):
        g = self.game
        g.send("wait 120")
        create = search(g.dump()["root"], lambda n: n.get("class") == "PDEditorButton")
        self.assertIsNotNone(create, "Create on the main menu")
        self.tap(create)
        dump = self.until(self.on_step(101), "the image step")
        g.send("wait 60")
        self.shot("01-image-selection")

        # A picture dropped on the window while the step shows: its test play, won, then another photo.
        g.send("drop " + self.dropped)
        dump = self.until(self.on_step(102), "the dropped photo's test play")
        self.assertTrue(self.state(dump)["hasLevelImage"])
        self.win_test_play("02-dropped-test-play")
        self.tap(self.visible_in(self.step_node(g.dump(), 102), tag=107))  # another photo
        dump = self.until(lambda d: d["alerts"], "the unsaved-level question")
        g.send("alert 1")
        dump = self.until(self.on_step(101), "a new level's image step")
        self.assertFalse(self.state(dump)["hasLevelImage"], "the new level starts without a photo")

        # The library's browser of the picture folder.
        g.send("wait 40")
        self.tap(self.visible_in(self.step_node(g.dump(), 101), "PDEditorPictureSelectButton", 105))
        browser_ready = lambda d: (search(d.get("overlay"), lambda n: n.get("class") == "PickerBrowser") or {}).get(
            "state", {}).get("thumbnails") == 4
        dump = self.until(browser_ready, "the library's thumbnails")
        self.shot("03-library")
        browser = search(dump["overlay"], lambda n: n.get("class") == "PickerBrowser")["state"]
        self.assertEqual(browser["files"], 5)
        tile = next(t for t in browser["tiles"] if t["file"] == "photo_4x3.jpg")
        x, y, w, h = tile["rect"]
        g.send("tap %d %d" % (round(x + w / 2), round(self.H - (y + h / 2))))
        dump = self.until(self.on_step(102), "the picked photo's test play")
        self.assertAlmostEqual(self.state(dump)["filterRate"], 2.0)

        # The test play won by its auto-solve, then on to the actions, and edit.
        self.win_test_play("04-test-play-won")
        self.tap(self.visible_in(self.step_node(g.dump(), 102), "PDEditorStepNavigationButton", 102))
        dump = self.until(self.on_step(103), "the actions")
        g.send("wait 40")
        self.tap(self.visible_in(self.step_node(g.dump(), 103), tag=3))
        dump = self.until(self.on_step(109), "the filter step")
        g.send("wait 60")
        self.shot("05-filter")

        # The slider: a drag to the right makes the lines thicker.
        dump = g.dump()
        knob = self.visible_in(self.step_node(dump, 109), "PDEditorSliderControllerButton")
        kx, ky = self.game.point_of(knob)
        step = round(80 * self.W / 1024)
        g.send("down 0 %d %d" % (kx, ky))
        g.send("wait 1")
        g.send("move 0 %d %d" % (kx + step, ky))
        g.send("wait 1")
        g.send("move 0 %d %d" % (kx + 2 * step, ky))
        g.send("wait 1")
        g.send("up 0 %d %d" % (kx + 2 * step, ky))
        dump = self.until(lambda d: self.state(d).get("filterRate", 2.0) != 2.0 and
                          not self.step_node(d, 109)["state"]["filtering"], "the filtered photo")
        value = self.step_node(dump, 109)["state"]["sliderValue"]
        self.assertAlmostEqual(self.state(dump)["filterRate"], (2 * value - 1) * 1.8 + 2, places=4)
        self.assertGreater(self.state(dump)["filterRate"], 2.0)
        g.send("wait 60")
        self.shot("06-filter-adjusted")

        # The theme step opens its menu; a card of another pack.
        self.tap(self.visible_in(self.step_node(g.dump(), 109), "PDEditorStepNavigationButton", 103))
        dump = self.until(self.on_step(110), "the theme step")
        g.send("wait 60")
        self.shot("07-theme-menu")
        dump = g.dump()
        current = self.state(dump)["themeID"]
        card = search(self.step_node(dump, 110), lambda n: n.get("class") == "PDEditorThemeThumbnail" and n.get(
            "visible") and not n["state"]["current"] and 0 < self.game.point_of(n)[0] < self.W and n["state"]["levelpackID"] != current)
        self.assertIsNotNone(card, "a card to choose")
        chosen = card["state"]["levelpackID"]
        self.tap(card)
        dump = self.until(lambda d: self.step_node(d, 110)["state"]["themeChanged"] and not (
            self.step_node(d, 110)["state"]["backgroundPending"] or self.step_node(d, 110)["state"]["filterPending"]),
            "the theme's background and line art")
        with open(os.path.join(BUNDLE, "LevelsPacks.plist"), "rb") as f:
            pack = plistlib.load(f)["packs"][chosen]
        colour = pack["plandrel_color"]
        self.assertEqual(self.state(dump)["themeID"], chosen)
        self.assertEqual(self.state(dump)["levelColor"], [colour["red"], colour["green"], colour["blue"]])
        self.assertEqual(self.state(dump)["useInvertedLinesColor"], pack.get("negative_lines_color", False))
        g.send("wait 90")
        self.shot("08-theme-chosen")

        # Erasing: a stroke, then undo.
        self.tap(self.visible_in(self.step_node(g.dump(), 110), "PDEditorStepNavigationButton", 105))
        dump = self.until(self.on_step(111), "the erasing step")
        g.send("wait 240")  # the hint hides itself
        self.shot("09-erasing")
        x0, x1, y = self.stroke()
        g.send("down 0 %d %d" % (x0, y))
        for x in range(x0 + 20, x1, 20):
            g.send("move 0 %d %d" % (x, y))
            g.send("wait 1")
        g.send("up 0 %d %d" % (x1, y))
        dump = self.until(lambda d: self.step_node(d, 111)["state"]["undoSteps"] == 1, "the stroke's end")
        g.send("wait 60")
        self.shot("10-erased")
        undo = self.visible_in(self.step_node(g.dump(), 111), "PDEditorUndoButton")
        self.assertIsNotNone(undo, "undo shows after a stroke")
        self.tap(undo)
        dump = self.until(lambda d: self.step_node(d, 111)["state"]["undoSteps"] == 0, "undo")
        g.send("wait 60")
        self.shot("11-undone")
        g.dump()
        self.assertEqual(self.game.quit(), 0)
        self.check_pictures()
        self.contact_sheet()

    def prefix(self):
        return "editor-" if self.DEVICE == "tablet" else "editor-%s-" % self.DEVICE

    def stroke(self):
        """A horizontal stroke across the canvas's middle: from x0 to x1 at y, script points."""
        return round(0.15 * self.W), round(0.87 * self.W), round(0.55 * self.H)

    def check_pictures(self):
        from PIL import Image, ImageChops
        for path in self.shots:
            self.assertTrue(os.path.exists(path), path)
        before, erased, undone = (Image.open(os.path.join(SCREENS, "%s%s.png" % (self.prefix(), n))).convert("RGB")
                                  for n in ("09-erasing", "10-erased", "11-undone"))
        px = before.size[0] / self.W  # pixels a point
        x0, x1, y = self.stroke()
        band = tuple(round(v * px) for v in (x0, y - 20 * self.H / 768, x1, y + 20 * self.H / 768))
        self.assertIsNotNone(ImageChops.difference(before.crop(band), erased.crop(band)).getbbox(),
                             "the stroke shows on the canvas")
        self.assertIsNone(ImageChops.difference(before.crop(band), undone.crop(band)).getbbox(),
                          "undo brings the line art back")
        library = Image.open(os.path.join(SCREENS, self.prefix() + "03-library.png")).convert("RGB")
        grid = tuple(round(v * px) for v in (0.1 * self.W, 0.13 * self.H, 0.9 * self.W, 0.4 * self.H))
        self.assertGreater(len(set(library.crop(grid).getdata())), 50, "thumbnails drawn")

    def contact_sheet(self):
        from PIL import Image, ImageDraw
        thumbs = [Image.open(p).convert("RGB").resize((256, 256 * self.H // self.W)) for p in self.shots]
        columns = 3
        rows = (len(thumbs) + columns - 1) // columns
        sheet = Image.new("RGB", (columns * 266 + 10, rows * 222 + 10), (30, 30, 30))
        draw = ImageDraw.Draw(sheet)
        for i, (thumb, path) in enumerate(zip(thumbs, self.shots)):
            x, y = 10 + (i % columns) * 266, 10 + (i // columns) * 222
            sheet.paste(thumb, (x, y))
            draw.text((x, y + 196), os.path.basename(path), fill=(230, 230, 230))
        sheet.save(os.path.join(SCREENS, self.prefix() + "contact-sheet.png"))


class EditorStepsRobotOnAPhone(EditorStepsRobot):
    DEVICE = "phone"
    SIZE = (480, 320)


if __name__ == "__main__":
    unittest.main()
