"""The real game binary, headless, driven line by line through --script -:
Create, a photo dropped on the window and one picked in the library's
browser, the filter slider, a theme, a stroke erased and undone. Every
step's screenshot lands in build/review/screens/ with a contact sheet."""
import json
import os
import plistlib
import shutil
import subprocess
import tempfile
import time
import unittest

BINARY_DIR = os.environ["PLANDREL_BINARY_DIR"]
BINARY = os.path.join(BINARY_DIR, "plandrel3d")
BUNDLE = os.environ["PLANDREL_BUNDLE_DIR"]
PHOTOS = os.path.join(os.environ["PLANDREL_SOURCE_DIR"], "tests", "editor", "steps", "photos")
SCREENS = os.path.join(BINARY_DIR, "review", "screens")
HEIGHT = 768
# Workers (picture reads, the line-art job, backgrounds) run in wall time.
PATIENCE_SECONDS = 60


def find(node, test):
    if node is None:
        return None
    if test(node):
        return node
    for child in node.get("children", []):
        hit = find(child, test)
        if hit is not None:
            return hit
    return None


def centre(node):
    """The node's centre in script points (origin top-left)."""
    w = node["world"]
    cx, cy = node["size"][0] / 2, node["size"][1] / 2
    x = w[0] * cx + w[4] * cy + w[12]
    y = w[1] * cx + w[5] * cy + w[13]
    return round(x), round(HEIGHT - y)


class Game:
    def __init__(self, data, env, log):
        self.proc = subprocess.Popen(
            [BINARY, "--bundle", BUNDLE, "--data-dir", data, "--headless", "--seed", "5", "--device", "tablet",
             "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True, env=env)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        self.send("dump")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise AssertionError("the game ended")
            if line.startswith("{"):
                return json.loads(line)

    def close(self):
        if self.proc.stdin.closed:
            return self.proc.wait(timeout=60)
        try:
            self.send("quit")
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        return self.proc.wait(timeout=60)


class EditorStepsRobot(unittest.TestCase):
    def setUp(self):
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
        env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_VIDEODRIVER="offscreen",
                   XDG_CONFIG_HOME=os.path.join(self.tmp, "config"), PLANDREL_PICKER_FOLDER=self.pictures,
                   PLANDREL_ALBUM_FOLDER=os.path.join(self.tmp, "album"))
        env.pop("PLANDREL_PICKER_CAMERA_IMAGE", None)
        self.log = open(os.path.join(self.tmp, "game.err"), "w")
        self.game = Game(os.path.join(self.tmp, "data"), env, self.log)
        self.shots = []

    def tearDown(self):
        self.game.close()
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
        x, y = centre(node)
        self.game.send("tap %d %d" % (x, y))

    def shot(self, name):
        path = os.path.join(SCREENS, "editor-" + name + ".png")
        self.game.send("screenshot " + path)
        self.shots.append(path)

    @staticmethod
    def editor(dump):
        return find(dump["root"], lambda n: n.get("class") == "PDEditor")

    def state(self, dump):
        e = self.editor(dump)
        return e["state"] if e else {}

    def on_step(self, tag):
        def test(dump):
            manager = find(dump["root"], lambda n: n.get("class") == "PDEditorStepsManager")
            return manager is not None and manager["state"]["currentStepTag"] == tag and not manager["state"]["changing"]
        return test

    def step_node(self, dump, tag):
        manager = find(dump["root"], lambda n: n.get("class") == "PDEditorStepsManager")
        return next(c for c in manager["children"] if c["tag"] == tag)

    def visible_in(self, node, cls=None, tag=None):
        return find(node, lambda n: n.get("visible") and (cls is None or n.get("class") == cls)
                    and (tag is None or n.get("tag") == tag))

    # ---- the walk ----
    def test_a_photo_becomes_a_level_through_every_editing_step(self):
        g = self.game
        g.send("wait 120")
        create = find(g.dump()["root"], lambda n: n.get("class") == "PDEditorButton")
        self.assertIsNotNone(create, "Create on the main menu")
        self.tap(create)
        dump = self.until(self.on_step(101), "the image step")
        g.send("wait 60")
        self.shot("01-image-selection")

        # A picture dropped on the window while the step shows.
        g.send("drop " + self.dropped)
        dump = self.until(self.on_step(102), "the dropped photo's test play")
        self.assertTrue(self.state(dump)["hasLevelImage"])
        g.send("wait 60")
        self.tap(self.visible_in(self.step_node(g.dump(), 102), tag=107))  # another photo
        dump = self.until(self.on_step(101), "back to the image step")

        # The library's browser of the picture folder.
        g.send("wait 40")
        self.tap(self.visible_in(self.step_node(g.dump(), 101), "PDEditorPictureSelectButton", 105))
        browser_ready = lambda d: (find(d.get("overlay"), lambda n: n.get("class") == "PickerBrowser") or {}).get(
            "state", {}).get("thumbnails") == 4
        dump = self.until(browser_ready, "the library's thumbnails")
        self.shot("02-library")
        browser = find(dump["overlay"], lambda n: n.get("class") == "PickerBrowser")["state"]
        self.assertEqual(browser["files"], 5)
        tile = next(t for t in browser["tiles"] if t["file"] == "photo_4x3.jpg")
        x, y, w, h = tile["rect"]
        g.send("tap %d %d" % (round(x + w / 2), round(HEIGHT - (y + h / 2))))
        dump = self.until(self.on_step(102), "the picked photo's test play")
        self.assertAlmostEqual(self.state(dump)["filterRate"], 2.0)

        # The test play solved by its auto-solve, then on to the actions, and edit.
        g.send("wait 60")
        self.tap(self.visible_in(self.step_node(g.dump(), 102), tag=106))
        dump = self.until(lambda d: self.visible_in(self.step_node(d, 102), "PDEditorStepNavigationButton", 102),
                          "the test play's next button")
        g.send("wait 60")
        self.tap(self.visible_in(self.step_node(g.dump(), 102), "PDEditorStepNavigationButton", 102))
        dump = self.until(self.on_step(103), "the actions")
        g.send("wait 40")
        self.tap(self.visible_in(self.step_node(g.dump(), 103), tag=3))
        dump = self.until(self.on_step(109), "the filter step")
        g.send("wait 60")
        self.shot("03-filter")

        # The slider: a drag to the right makes the lines thicker.
        dump = g.dump()
        knob = self.visible_in(self.step_node(dump, 109), "PDEditorSliderControllerButton")
        kx, ky = centre(knob)
        g.send("down 0 %d %d" % (kx, ky))
        g.send("wait 1")
        g.send("move 0 %d %d" % (kx + 80, ky))
        g.send("wait 1")
        g.send("move 0 %d %d" % (kx + 160, ky))
        g.send("wait 1")
        g.send("up 0 %d %d" % (kx + 160, ky))
        dump = self.until(lambda d: self.state(d).get("filterRate", 2.0) != 2.0 and
                          not self.step_node(d, 109)["state"]["filtering"], "the filtered photo")
        value = self.step_node(dump, 109)["state"]["sliderValue"]
        self.assertAlmostEqual(self.state(dump)["filterRate"], (2 * value - 1) * 1.8 + 2, places=4)
        self.assertGreater(self.state(dump)["filterRate"], 2.0)
        g.send("wait 60")
        self.shot("04-filter-adjusted")

        # The theme step opens its menu; a card of another pack.
        self.tap(self.visible_in(self.step_node(g.dump(), 109), "PDEditorStepNavigationButton", 103))
        dump = self.until(self.on_step(110), "the theme step")
        g.send("wait 60")
        self.shot("05-theme-menu")
        dump = g.dump()
        current = self.state(dump)["themeID"]
        card = find(self.step_node(dump, 110), lambda n: n.get("class") == "PDEditorThemeThumbnail" and n.get(
            "visible") and not n["state"]["current"] and 0 < centre(n)[0] < 1024 and n["state"]["levelpackID"] != current)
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
        self.shot("06-theme-chosen")

        # Erasing: a stroke, then undo.
        self.tap(self.visible_in(self.step_node(g.dump(), 110), "PDEditorStepNavigationButton", 105))
        dump = self.until(self.on_step(111), "the erasing step")
        g.send("wait 240")  # the hint hides itself
        self.shot("07-erasing")
        g.send("down 0 150 420")
        for x in range(170, 900, 20):
            g.send("move 0 %d 420" % x)
            g.send("wait 1")
        g.send("up 0 890 420")
        dump = self.until(lambda d: self.step_node(d, 111)["state"]["undoSteps"] == 1, "the stroke's end")
        g.send("wait 60")
        self.shot("08-erased")
        undo = self.visible_in(self.step_node(g.dump(), 111), "PDEditorUndoButton")
        self.assertIsNotNone(undo, "undo shows after a stroke")
        self.tap(undo)
        dump = self.until(lambda d: self.step_node(d, 111)["state"]["undoSteps"] == 0, "undo")
        g.send("wait 60")
        self.shot("09-undone")
        g.dump()
        self.assertEqual(self.game.close(), 0)
        self.check_pictures()
        self.contact_sheet()

    def check_pictures(self):
        from PIL import Image, ImageChops
        for path in self.shots:
            self.assertTrue(os.path.exists(path), path)
        before, erased, undone = (Image.open(os.path.join(SCREENS, "editor-%s.png" % n)).convert("RGB")
                                  for n in ("07-erasing", "08-erased", "09-undone"))
        band = (150, 400, 890, 440)
        self.assertIsNotNone(ImageChops.difference(before.crop(band), erased.crop(band)).getbbox(),
                             "the stroke shows on the canvas")
        self.assertIsNone(ImageChops.difference(before.crop(band), undone.crop(band)).getbbox(),
                          "undo brings the line art back")
        library = Image.open(os.path.join(SCREENS, "editor-02-library.png")).convert("RGB")
        self.assertGreater(len(set(library.crop((100, 100, 924, 300)).getdata())), 50, "thumbnails drawn")

    def contact_sheet(self):
        from PIL import Image, ImageDraw
        thumbs = [Image.open(p).convert("RGB").resize((256, 192)) for p in self.shots]
        columns = 3
        rows = (len(thumbs) + columns - 1) // columns
        sheet = Image.new("RGB", (columns * 266 + 10, rows * 222 + 10), (30, 30, 30))
        draw = ImageDraw.Draw(sheet)
        for i, (thumb, path) in enumerate(zip(thumbs, self.shots)):
            x, y = 10 + (i % columns) * 266, 10 + (i // columns) * 222
            sheet.paste(thumb, (x, y))
            draw.text((x, y + 196), os.path.basename(path), fill=(230, 230, 230))
        sheet.save(os.path.join(SCREENS, "editor-contact-sheet.png"))


if __name__ == "__main__":
    unittest.main()
