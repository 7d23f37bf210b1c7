"""The real game binary, headless, driven line by line through --script -:
a level made from a fixture photo is test-played and won, saved under a
typed name, found in the Load level screen after the game is started again
on the same data folder, and opened in the editor once more. Every stage's
screenshot lands in build/review/screens/ with a contact sheet."""
import glob
import os
import plistlib
import shutil
import tempfile
import unittest

import test_editor_steps_robot as steps
from test_editor_steps_robot import search

LEVEL_NAME = "Hütte am Meer"  # more than ASCII, as a player types it
AUTHOR = "Ann"


class EditorLevelRobot(steps.EditorStepsRobot):
    """The steps robot's set-up and helpers; its own walk runs in its own module."""
    test_a_photo_becomes_a_level_through_every_editing_step = None

    def setUp(self):
        super().setUp()
        self.data = os.path.join(self.tmp, "data")

    def prefix(self):
        return "editor-level-"

    def restart(self):
        self.assertEqual(self.game.quit(), 0)
        self.game = self.launch(self.data)

    def text_node(self, dump, text):
        return search(dump["root"], lambda n: n.get("visible") and n.get("text") == text)

    def form(self, dump):
        return next((a for a in dump["alerts"] if "fields" in a), None)

    def test_a_photo_becomes_a_level_saved_under_its_name_and_opened_after_a_restart(self):
        g = self.game
        g.send("wait 120")
        self.tap(search(g.dump()["root"], lambda n: n.get("class") == "PDEditorButton"))
        self.until(self.on_step(101), "the image step")
        g.send("wait 40")
        g.send("drop " + self.dropped)
        self.until(self.on_step(102), "the test play")
        self.win_test_play("01-test-play-won")
        self.tap(self.visible_in(self.step_node(g.dump(), 102), "PDEditorStepNavigationButton", 102))
        dump = self.until(self.on_step(103), "the actions")
        g.send("wait 40")
        self.tap(self.visible_in(self.step_node(g.dump(), 103), tag=1))  # save

        # The name form: save waits for a name.
        dump = self.until(lambda d: self.form(d) is not None, "the name form")
        self.assertFalse(self.form(dump)["confirmEnabled"], "no name, no save")
        g.send("text " + LEVEL_NAME)
        g.send("key Tab")
        g.send("text " + AUTHOR)
        g.send("wait 30")
        dump = g.dump()
        form = self.form(dump)
        self.assertEqual([f["text"] for f in form["fields"]], [LEVEL_NAME, AUTHOR])
        self.assertTrue(form["confirmEnabled"])
        self.shot("02-name-form")
        g.send("alert 1")  # save

        # Written, then back to the actions 3 s after the done popup.
        dump = self.until(lambda d: self.on_step(103)(d) and not d["alerts"], "back to the actions after saving")
        self.assertFalse(dump["alerts"], "no save error")
        files = glob.glob(os.path.join(self.data, "CustomLevels", "*.pdlevel"))
        self.assertEqual(len(files), 1, "one level file")
        with open(files[0], "rb") as f:
            level = self.level_data(plistlib.load(f))
        self.assertEqual((level["levelName"], level["authorName"]), (LEVEL_NAME, AUTHOR), "as typed")
        saved_id = self.state(dump)["levelFileID"]
        self.assertGreater(saved_id, 0)
        self.assertFalse(self.state(dump)["levelWasEdited"], "saved counts until edited again")
        self.shot("03-saved")

        # A new start on the same data folder: the editor's menu, Load level.
        self.restart()
        g = self.game
        g.send("wait 120")
        self.tap(search(g.dump()["root"], lambda n: n.get("class") == "PDEditorButton"))
        self.until(self.on_step(101), "the image step after the restart")
        g.send("wait 40")
        self.tap(self.text_node(g.dump(), "Menu"))
        dump = self.until(lambda d: self.text_node(d, "Load level"), "the editor's menu")
        g.send("wait 30")
        self.tap(self.text_node(g.dump(), "Load level"))
        dump = self.until(lambda d: d["alerts"], "the unsaved-level question")
        g.send("alert 1")
        thumb = lambda d: search(d["root"], lambda n: n.get("class") == "PDLoadLevelThumbnail" and n.get(
            "state", {}).get("isLoaded"))
        dump = self.until(thumb, "the saved level's thumbnail, read")
        g.send("wait 60")
        dump = g.dump()
        found = thumb(dump)
        self.assertEqual(os.path.realpath(found["state"]["dataFilename"]), os.path.realpath(files[0]))
        self.assertIsNotNone(search(found, lambda n: n.get("text") == LEVEL_NAME), "its name on the thumbnail")
        self.assertTrue(found["state"]["hasPicture"])
        self.shot("04-load-level")

        # Opened again: the editor reads the file under its loading step and
        # plays the saved level at once; it stays the saved, unedited level.
        self.tap(found)
        dump = self.until(lambda d: self.editor(d) is not None and self.on_step(102)(d),
                          "the level reopened in its test play")
        self.assertEqual(self.state(dump)["levelFileID"], saved_id)
        self.assertTrue(self.state(dump)["hasLevelImage"])
        self.assertFalse(self.state(dump)["newLevel"])
        self.win_test_play("05-reopened-and-won")
        self.assertFalse(self.state(g.dump())["levelWasEdited"], "playing it changes nothing")
        g.dump()
        self.assertEqual(self.game.quit(), 0)
        for path in self.shots:
            self.assertTrue(os.path.exists(path), path)
        self.contact_sheet()

    @staticmethod
    def level_data(archive):
        """The "levelData" dictionary of a level file, read through the keyed archive's references."""
        objects = archive["$objects"]

        def value(ref):
            o = objects[ref.data] if isinstance(ref, plistlib.UID) else ref
            if isinstance(o, dict) and "NS.keys" in o:
                return {value(k): value(v) for k, v in zip(o["NS.keys"], o["NS.objects"])}
            return o
        # The file's four keys are the archive's top-level keys.
        return value(archive["$top"]["level_data.plist"])["levelData"]


if __name__ == "__main__":
    unittest.main()
