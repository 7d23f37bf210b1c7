"""The player's own level, saved by the editor's tour, as the packs' page
reaches it: its special pack, the custom-level browser with the level, the
custom-level game on the level's theme and its pause menu."""
from game_robot import find_all, find_first, screen_of
from play_tour import PlayTour

CUSTOM_LEVEL_SCREENS = ["custom-level-browser", "custom-level-game", "custom-level-pause"]
# The special pack of the player's own levels; the pause menu's way to the main menu.
OWN_LEVELS = 999
MAIN_MENU = 106
SETTLE = 60


class CustomLevelTour(PlayTour):
    """Waits and taps as the play tour does."""

    def run(self):
        self.game.tap(cls="PlayButton", frames=10)
        self.wait_for(lambda s: any(t["state"].get("realLevelpackID") == OWN_LEVELS
                                    for t in find_all(s["root"], "PDLevelpackThumbnail")), "own levels' pack")
        self.game.send("wait %d" % SETTLE)
        pack = [t for t in find_all(self.game.dump()["root"], "PDLevelpackThumbnail")
                if t["state"].get("realLevelpackID") == OWN_LEVELS]
        self.tap(pack[0] if pack else None, "own levels' pack")
        # Its thumbnails read their pictures on a worker, in wall time.
        self.wait_for(lambda s: find_first(s["root"], "PDEditorCustomLevelThumbnail", isLoaded=True) is not None,
                      "saved level in the custom-level browser")
        self.tour.shoot("custom-level-browser", SETTLE)
        self.tap(find_first(self.game.dump()["root"], "PDEditorCustomLevelThumbnail", isLoaded=True), "saved level")
        # The level shows once its theme's background is in.
        self.wait_for(lambda s: screen_of(s) == "PDEditorGame" and
                      find_first(s["root"], "PDEditorLevelPreview", fullyShown=True) is not None, "custom-level game")
        self.tour.shoot("custom-level-game", SETTLE)
        self.game.send("key Escape")
        self.tour.shoot("custom-level-pause", SETTLE)
        # Back to the main menu the pause menu's way (Escape there only closes the menu).
        items = [n for n in find_all(find_first(self.game.dump()["root"], "IngameMenu"), "IngameTextButton")
                 if n["tag"] == MAIN_MENU]
        self.tap(items[0] if items else None, "the pause menu's main menu button", SETTLE)
