"""The screens of play, reached as a player reaches them: the tutorial pack's
level grid, its eight levels won one after another with the tutorial's steps
on the first four, the HUD, the pause menu, the completion popup, the
achievement banner, the trophy ceremony and the pack's closing popup."""
from game_robot import find_all, find_first, screen_of
from level_robot import PLAYING, LevelRobot

TUTORIAL_PACK = 1
TUTORIAL_LEVELS = 8
# The screens in the order the tour reaches them.
PLAY_SCREENS = ["levels", "tutorial-1", "pause", "level-complete", "tutorial-2", "tutorial-2-turn", "tutorial-3",
                "tutorial-4-hint", "tutorial-4-stars", "tutorial-4-timer", "tutorial-4-restart", "hud",
                "achievement", "trophy", "level-complete-last", "pack-complete"]
# Frames: a screen settling, the popups after a win, the second text of the turn step.
SETTLE, AFTER_WIN, TURN_TEXT = 60, 150, 200
# The step-four highlights, in the order they come.
HIGHLIGHTS = [("tutorial-4-hint", "TutorialHighlightHint"), ("tutorial-4-stars", "TutorialHighlightStars"),
              ("tutorial-4-timer", "TutorialHighlightTimer"), ("tutorial-4-restart", "TutorialHighlightRestart")]
TROPHIES = ("HUDTrophyAnimation", "TrophyAwardStandIn")
# The HUD's buttons after a win, and the banner the platform draws over the game.
NEXT_LEVEL_TAG, CONTINUE_TAG, BANNER_TAG = 202, 568, 7301
# The banner slides in for half a second.
BANNER_IN = 40


class Lost(Exception):
    """The tour did not get where it was going."""


def level_of(scene):
    return find_first(scene["root"], "GameLevel")


def playing(scene):
    level = level_of(scene)
    return level is not None and level["state"].get("fullyShown") and level["state"].get("state") == PLAYING


def shown(node):
    return node is not None and node.get("opacity", 255) > 0


class PlayTour:
    def __init__(self, tour):
        self.tour, self.game = tour, tour.game

    def wait_for(self, test, what):
        scene = self.game.until(test)
        if scene is None:
            raise Lost("no " + what)
        return scene

    def tap(self, node, what, frames=10):
        if node is None:
            raise Lost("no " + what)
        self.game.tap_node(node, frames)

    def robot(self, scene):
        w, h = scene["root"]["size"]
        return LevelRobot(self.game, w, h, self.tour.profile.startswith("tablet"))

    def to_level_grid(self):
        self.game.tap(cls="PlayButton", frames=10)
        self.wait_for(lambda s: screen_of(s) == "PDLevelpackSelectionScene", "pack page")
        self.game.send("wait %d" % SETTLE)
        thumbs = [n for n in find_all(self.game.dump()["root"], "PDLevelpackThumbnail")
                  if n["state"].get("realLevelpackID") == TUTORIAL_PACK]
        self.tap(thumbs[0] if thumbs else None, "tutorial thumbnail")
        # Its card grows once both pictures are in (they load on a worker, in wall time).
        self.wait_for(lambda s: (find_first(s["root"], "PDLevelpackCard") or {}).get("state", {}).get(
            "imagesLoaded") == 2, "tutorial card")
        self.game.send("wait 120")
        card = find_first(self.game.dump()["root"], "PDLevelpackCard")
        self.tap(find_first(card, "PDLevelpackCardPlayButton"), "play button on the card")
        self.wait_for(lambda s: screen_of(s) == "LevelSelection", "level grid")
        self.tour.shoot("levels")

    def start_level(self):
        scene = self.game.dump()
        first = [n for n in find_all(scene["root"], "LevelButton") if n["state"].get("levelID") == 1]
        self.tap(first[0] if first else None, "first level button")
        return self.wait_for(playing, "first level")

    def next_level(self, scene):
        buttons = [n for n in find_all(scene["root"], "NextLevelButton") if n["tag"] == NEXT_LEVEL_TAG]
        self.tap(buttons[0] if buttons else None, "next level button")
        return self.wait_for(playing, "next level")

    def win(self, scene, each=None):
        won = self.robot(scene).win(each)
        if won is None:
            raise Lost("won level")
        return won

    def highlights(self, seen):
        """Shoots each step-four highlight the first time it shows."""
        def each(scene):
            for name, cls in HIGHLIGHTS:
                if name not in seen and shown(find_first(scene["root"], cls)):
                    seen.add(name)
                    self.tour.shoot(name, frames=SETTLE)
        return each

    def run(self):
        self.to_level_grid()
        scene = self.start_level()
        self.tour.shoot("tutorial-1", SETTLE)
        self.game.send("key Escape")
        self.tour.shoot("pause", SETTLE)
        self.game.send("key Escape", "wait %d" % SETTLE)
        scene = self.win(self.game.dump())
        self.tour.shoot("level-complete", AFTER_WIN)
        scene = self.next_level(self.game.dump())
        self.tour.shoot("tutorial-2", SETTLE)
        self.tour.shoot("tutorial-2-turn", TURN_TEXT)
        scene = self.win(scene)
        self.game.send("wait %d" % AFTER_WIN)
        scene = self.next_level(self.game.dump())
        self.tour.shoot("tutorial-3", SETTLE)
        scene = self.win(scene)
        self.game.send("wait %d" % AFTER_WIN)
        scene = self.next_level(self.game.dump())
        # Step four shows its highlights in turn while the level waits.
        seen = set()
        self.game.until(lambda s: self.highlights(seen)(s) or len(seen) == len(HIGHLIGHTS), frames=20)
        for name, _ in HIGHLIGHTS:
            if name not in seen:
                self.tour.miss(name, "the highlight did not show")
        scene = self.win(self.game.dump())
        for level in range(5, TUTORIAL_LEVELS + 1):
            self.game.send("wait %d" % AFTER_WIN)
            scene = self.next_level(self.game.dump())
            if level == 5:
                self.tour.shoot("hud", SETTLE)
            scene = self.win(scene)
        self.trophy()

    @staticmethod
    def continue_button(scene):
        return next((n for n in find_all(find_first(scene["root"], "HUDLayer")) if n["tag"] == CONTINUE_TAG and
                     n.get("state", {}).get("blocked") is False), None)

    @staticmethod
    def trophy_button(scene):
        ceremony = next((n for cls in TROPHIES for n in find_all(scene["root"], cls)), None)
        button = find_first(ceremony, "HUDTrophyButtonContinue")
        return button if button is not None and not button.get("state", {}).get("blocked", True) else None

    def trophy(self):
        """The last level won: the banner, the trophy's ceremony, then the
        pack's closing popup behind its continue buttons."""
        self.wait_for(lambda s: any(n["tag"] == BANNER_TAG for n in find_all(s.get("overlay"))), "achievement banner")
        self.tour.shoot("achievement", BANNER_IN)
        # The ceremony ends on its continue button, which takes taps once it has slid in.
        scene = self.wait_for(lambda s: self.trophy_button(s) is not None, "trophy's continue button")
        self.tour.shoot("trophy", SETTLE)
        self.tap(self.trophy_button(scene), "trophy's continue button")
        scene = self.wait_for(lambda s: self.continue_button(s) is not None, "continue after the trophy")
        self.tour.shoot("level-complete-last", SETTLE)
        self.tap(self.continue_button(scene), "continue after the trophy", AFTER_WIN)
        self.tour.shoot("pack-complete", SETTLE)
