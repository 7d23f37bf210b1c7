"""The editor's steps, walked as tests/editor/e2e/test_editor_steps_robot.py
walks them: its menu, the library's browser, a picked photo's test play, the
actions, the filter, the theme, erasing, and saving through the name form."""
import os
import shutil

from game_robot import find_all, find_first, screen_of
from play_tour import Lost

PHOTOS = os.path.join(os.path.dirname(__file__), "..", "editor", "steps", "photos")
LIBRARY = ("photo_4x3.jpg", "photo_square.png", "photo_3x4.png")
PICKED = "photo_4x3.jpg"
EDITOR_SCREENS = ["editor-menu", "editor-picker", "editor-test-play", "editor-test-solved", "editor-actions",
                  "editor-filter", "editor-theme", "editor-erasing-hint", "editor-erasing", "editor-saving-form",
                  "editor-saving", "editor-sharing-form", "load-level"]
# Steps, by tag.
IMAGE, TESTING, ACTIONS, SAVING, SAVING_INFO, FILTER, THEME, ERASING = 101, 102, 103, 104, 105, 109, 110, 111
# Buttons, by tag: the picture button, the test play's solve, the actions' save and edit, the
# navigation buttons' ways on, the erasing step's play.
PICTURE_BUTTON, SOLVE, SAVE, EDIT, FILTER_NEXT, THEME_NEXT, ERASING_PLAY = 105, 106, 1, 3, 103, 105, 105
# The editor menu's item that opens the load-level browser; the unsaved-level alert's leave button.
LOAD_LEVEL, LEAVE = 103, 1
# The actions' menu and its share button; a form's cancel button.
ACTIONS_MENU, SHARE, CANCEL = 5, 2, 0
SETTLE = 60
# The popups that show while a level is made; frames to look for one before taking it there is none.
BUSY = ("PDEditorProcessingPopup", "PDEditorLoadingPopup")
POLL_FRAMES, BUSY_PATIENCE = 5, 120
SOLVE_AFTER = 360
# The erasing step's hint hides itself after a few seconds.
HINT_FRAMES = 240


def library(folder):
    """The picture folder the editor's browser shows, from the editor tests' photos."""
    os.makedirs(folder, exist_ok=True)
    for name in LIBRARY:
        shutil.copy(os.path.join(PHOTOS, name), folder)
    return dict(PLANDREL_PICKER_FOLDER=folder, PLANDREL_ALBUM_FOLDER=os.path.join(folder, "..", "album"),
                PLANDREL_PICKER_CAMERA_IMAGE=None)


class EditorTour:
    def __init__(self, tour):
        self.tour, self.game = tour, tour.game

    @staticmethod
    def manager(scene):
        return find_first(scene["root"], "PDEditorStepsManager")

    def step(self, scene, tag):
        manager = self.manager(scene)
        return next((c for c in manager["children"] if c["tag"] == tag), None) if manager else None

    def on_step(self, tag, what):
        def there(scene):
            m = self.manager(scene)
            return m is not None and m["state"]["currentStepTag"] == tag and not m["state"]["changing"]
        scene = self.game.until(there)
        if scene is None:
            raise Lost(what)
        return scene

    def button(self, scene, step, tag, cls=None):
        node = self.step(scene, step)
        found = [n for n in find_all(node, cls) if n["tag"] == tag] if node else []
        if not found:
            raise Lost("button %d of step %d" % (tag, step))
        return found[0]

    def press(self, step, tag, cls=None, frames=10):
        self.game.tap_node(self.button(self.game.dump(), step, tag, cls), frames)

    def test_play_ready(self, what):
        """The test play once its level is built (the line art is made on a worker, in wall time)."""
        self.on_step(TESTING, what)
        polls = []

        def built(scene):
            # Its popup fades in while the level is made, then out.
            busy = any(n.get("opacity", 255) > 0 for cls in BUSY for n in find_all(scene["root"], cls))
            polls.append(busy)
            return not busy and (any(polls) or len(polls) * POLL_FRAMES > BUSY_PATIENCE)
        if self.game.until(built, frames=POLL_FRAMES) is None:
            raise Lost(what + " built")
        self.game.send("wait %d" % SETTLE)

    def solve_test_play(self):
        # The solve button comes after five seconds of play.
        self.game.send("wait %d" % SOLVE_AFTER)
        self.press(TESTING, SOLVE)
        scene = self.game.until(lambda s: any(n["tag"] == TESTING for n in find_all(
            self.step(s, TESTING), "PDEditorStepNavigationButton")))
        if scene is None:
            raise Lost("the test play's next button")
        self.game.send("wait %d" % SETTLE)

    def run(self):
        self.game.tap(cls="PDEditorButton", frames=10)
        self.on_step(IMAGE, "the image step")
        self.game.send("wait %d" % SETTLE, "key Escape")
        self.tour.shoot("editor-menu", SETTLE)
        menu = find_all(find_first(self.game.dump()["root"], "PDEditorMenu"), "PDEditorMenuButton")
        if not menu:
            raise Lost("the editor's menu")
        self.game.tap_node(menu[0], SETTLE)  # Continue

        self.press(IMAGE, PICTURE_BUTTON, "PDEditorPictureSelectButton")
        scene = self.game.until(lambda s: (find_first(s.get("overlay"), "PickerBrowser") or {}).get(
            "state", {}).get("thumbnails") == len(LIBRARY))
        if scene is None:
            raise Lost("the library's thumbnails")
        self.tour.shoot("editor-picker", 10)
        tiles = find_first(scene["overlay"], "PickerBrowser")["state"]["tiles"]
        x, y, w, h = next(t["rect"] for t in tiles if t["file"] == PICKED)
        self.game.send("tap %d %d" % (round(x + w / 2), round(self.game.height - (y + h / 2))))

        self.test_play_ready("the picked photo's test play")
        self.tour.shoot("editor-test-play", 0)
        self.solve_test_play()
        self.tour.shoot("editor-test-solved", 0)
        self.press(TESTING, TESTING, "PDEditorStepNavigationButton")
        self.on_step(ACTIONS, "the actions")
        self.tour.shoot("editor-actions", SETTLE)
        self.press(ACTIONS, EDIT)
        self.on_step(FILTER, "the filter step")
        self.tour.shoot("editor-filter", SETTLE)
        self.press(FILTER, FILTER_NEXT, "PDEditorStepNavigationButton")
        self.on_step(THEME, "the theme step")
        self.tour.shoot("editor-theme", SETTLE * 2)
        self.press(THEME, THEME_NEXT, "PDEditorStepNavigationButton")
        self.on_step(ERASING, "the erasing step")
        self.tour.shoot("editor-erasing-hint", SETTLE)
        self.tour.shoot("editor-erasing", HINT_FRAMES)

        self.press(ERASING, ERASING_PLAY)
        self.test_play_ready("the test play after erasing")
        self.solve_test_play()
        self.press(TESTING, TESTING, "PDEditorStepNavigationButton")
        self.on_step(ACTIONS, "the actions after erasing")
        self.game.send("wait %d" % SETTLE)
        self.press(ACTIONS, SAVE)
        self.on_step(SAVING_INFO, "the saving form")
        self.tour.shoot("editor-saving-form", SETTLE)
        self.game.send("text Robot level", "key Return")
        self.on_step(SAVING, "the saving step")
        self.tour.shoot("editor-saving", SETTLE)
        self.sharing_form()
        self.load_level()

    def sharing_form(self):
        """Share from the actions: the form naming the level, cancelled back to the actions."""
        self.on_step(ACTIONS, "the actions after saving")
        self.game.send("wait %d" % SETTLE)
        menu = [c for c in self.step(self.game.dump(), ACTIONS)["children"] if c["tag"] == ACTIONS_MENU]
        share = [c for c in menu[0]["children"] if c["tag"] == SHARE] if menu else []
        if not share:
            raise Lost("the actions' share button")
        self.game.tap_node(share[0], 10)
        if self.game.until(lambda s: s["alerts"] and s["alerts"][0].get("fields")) is None:
            raise Lost("the sharing form")
        self.tour.shoot("editor-sharing-form", SETTLE)
        self.game.send("alert %d" % CANCEL, "wait 10")

    def load_level(self):
        """The saved level in the load-level browser, from the editor's menu."""
        # Saved (on a worker, in wall time), the editor goes back to its actions.
        self.on_step(ACTIONS, "the actions after saving")
        self.game.send("key Escape")

        def load_item(scene):
            items = [n for n in find_all(find_first(scene["root"], "PDEditorMenu"), "PDEditorMenuButton")
                     if n["tag"] == LOAD_LEVEL and n.get("state", {}).get("enabled")]
            return items[0] if items else None
        scene = self.game.until(lambda s: load_item(s) is not None)
        if scene is None:
            raise Lost("the editor menu's load level")
        self.game.send("wait %d" % SETTLE)
        items = [load_item(self.game.dump())]
        self.game.tap_node(items[0], 10)
        # The editor may ask whether to leave a level it takes as unsaved: leave.
        if self.game.dump()["alerts"]:
            self.game.send("alert %d" % LEAVE, "wait 10")
        if self.game.until(lambda s: screen_of(s) == "PDLoadLevel" and
                           find_first(s["root"], "PDLoadLevelThumbnail", isLoaded=True) is not None) is None:
            raise Lost("the load-level browser with the saved level")
        self.tour.shoot("load-level", SETTLE)
