"""Every reachable screen on every device profile in every language, through
the real binary: each text inside the window and its panel, none over
another, none too small, and readable against what is drawn behind it."""
import concurrent.futures
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from game_robot import Game, corners, find_all, find_first, screen_of, walk  # noqa: E402
from legibility_checks import check, contact_sheet, summary  # noqa: E402
from editor_tour import EDITOR_SCREENS, EditorTour, library  # noqa: E402
from custom_level_tour import CUSTOM_LEVEL_SCREENS, CustomLevelTour  # noqa: E402
from play_tour import PLAY_SCREENS, Lost, PlayTour  # noqa: E402
from viewer_tour import VIEWER_SCREENS, LinkServer, ViewerTour  # noqa: E402

ALL_PROFILES = ["tablet", "tablet-retina", "phone", "phone-retina", "phone-568"]
ALL_LANGUAGES = ["en", "de", "fr", "es", "it", "ru", "pt"]


def chosen(variable, everything):
    """A comma-separated subset from the environment, for a quicker look at a
    few profiles or languages while mending; everything when unset."""
    names = [n for n in os.environ.get(variable, "").split(",") if n]
    unknown = sorted(set(names) - set(everything))
    if unknown:
        raise SystemExit("%s: no such %s" % (variable, ", ".join(unknown)))
    return [n for n in everything if n in names] or everything


PROFILES = chosen("PLANDREL_SWEEP_PROFILES", ALL_PROFILES)
LANGUAGES = chosen("PLANDREL_SWEEP_LANGUAGES", ALL_LANGUAGES)
REVIEW = os.path.join(os.environ.get("PLANDREL_BINARY_DIR", "build"), "review", "screens")
KNOWN = os.path.join(os.path.dirname(__file__), "known_faults.txt")


# Roads from the main menu: each step names what to tap. One launch of the
# game walks them all in turn, back to the main menu with Escape after each.
ROADS = {
    "main-menu": [],
    "packs": [dict(cls="PlayButton")],
    "more-games": [dict(cls="PlayButton"), dict(cls="PDLevelpackNavigationButton", tag=303)],
    "card": [dict(cls="PlayButton"), dict(cls="PDLevelpackThumbnail")],
    "game-modes": [dict(cls="PlayButton"), dict(cls="PDGameModeSwitchButton")],
    "options": [dict(cls="OptionsMenuButton")],
    "credits": [dict(cls="OptionsMenuButton"), dict(under=503, index=2)],
    "language": [dict(cls="OptionsMenuButton"), dict(under=503, index=4)],
    "cloud": [dict(cls="OptionsMenuButton"), dict(under=503, index=5)],
    "trophies": [dict(cls="TrophiesMenuButton")],
    "editor": [dict(cls="PDEditorButton")],
    # The own levels' thumbnail: its level count, fifth text from the end of the pages.
    "custom-levels": [dict(cls="PlayButton"), dict(under=301, index=-5)],
}


def find_target(scene, step):
    step = dict(step)
    under, index = step.pop("under", None), step.pop("index", None)
    if under is not None:
        for node, _ in walk(scene["root"]):
            if node.get("tag") == under:
                texts = [n for n, _ in walk(node) if "text" in n]
                return texts[index] if index < len(texts) else None
        return None
    for node, _ in walk(scene["root"]):
        if all(node.get(k) == v for k, v in step.items() if k != "cls") and node["class"] == step["cls"]:
            x0, y0, x1, y1 = corners(node)
            w, h = scene["root"]["size"]
            if x1 >= 0 and x0 <= w and y1 >= 0 and y0 <= h:
                return node
    return None


# Frames: the main menu settling, after a tap, before a screenshot, after Escape.
START_FRAMES, TAP_FRAMES, SHOT_FRAMES, BACK_FRAMES = 120, 90, 120, 90
# Escapes that may lead from the deepest road back to the main menu.
MAX_BACKS = 6


class Tour:
    """One launch of the game on a profile in a language; the screens it
    reached, by name, each with its scene and screenshot or why it was not."""

    def __init__(self, profile, language, workdir):
        self.profile, self.language, self.workdir = profile, language, workdir
        self.screens = {}
        self.game = None
        self.data = None
        self.launches = 0

    def start(self):
        self.stop()
        self.data = tempfile.mkdtemp(prefix="pd3d-", dir="/tmp")
        # Settings, pictures and the cloud store of its own, not those of the machine or another tour.
        env = dict(library(os.path.join(self.data, "Pictures")), XDG_CONFIG_HOME=os.path.join(self.data, "config"),
                   PLANDREL_CLOUD_FOLDER=os.path.join(self.data, "cloud"))
        self.game = Game(self.data, device=self.profile, language=self.language, env=env)
        self.launches += 1
        self.game.send("wait %d" % START_FRAMES)

    def stop(self):
        if self.game is not None:
            self.game.quit()
            shutil.rmtree(self.data, ignore_errors=True)
            self.game = None

    def shoot(self, name, frames=SHOT_FRAMES):
        """The screen as it is now, under `name`."""
        if frames:
            self.game.send("wait %d" % frames)
        shot = os.path.join(self.workdir, "%s-%s-%s.png" % (self.profile, self.language, name))
        self.game.send("screenshot " + shot)
        self.screens[name] = dict(scene=self.game.dump(), shot=shot)

    def miss(self, name, why):
        self.screens[name] = dict(error="%s: %s" % (name, why))

    def road(self, name):
        """Taps along a road from the main menu; False when a step is missing."""
        for step in ROADS[name]:
            scene = self.game.dump()
            node = find_target(scene, step)
            if node is None:
                self.miss(name, "no %s on %s" % (step, screen_of(scene)))
                return False
            self.game.tap_node(node, TAP_FRAMES)
        self.shoot(name)
        return True

    def home(self, main_menu):
        """Escape until the main menu shows as it did at the start; the
        editor's Escape opens its menu, whose last item leads there."""
        for _ in range(MAX_BACKS):
            scene = self.game.dump()
            if screen_of(scene) == "PDMainMenuScene" and not scene["alerts"] and texts_of(scene) == main_menu:
                return True
            menu = find_first(scene["root"], "PDEditorMenu")
            items = find_all(menu, "PDEditorMenuButton")
            if items:
                self.game.tap_node(items[-1], BACK_FRAMES)
            else:
                self.game.send("key Escape", "wait %d" % BACK_FRAMES)
        return False

    def walk_roads(self):
        self.start()
        self.main_menu = texts_of(self.game.dump())
        for name in ROADS:
            self.road(name)
            self.back()

    def back(self):
        if not self.home(self.main_menu):
            # Stuck somewhere: a fresh game for the screens still to see.
            self.start()
            self.main_menu = texts_of(self.game.dump())

    def judge(self):
        """The checks over every screen reached."""
        self.faults, self.labels = [], 0
        for name, result in self.screens.items():
            if "error" not in result:
                found, count = check(self.profile, self.language, name, result["scene"], result["shot"])
                self.faults += found
                self.labels += count
        return self

    def run(self):
        try:
            self.walk_roads()
            self.follow(EditorTour, EDITOR_SCREENS)
            self.back()
            # The level the editor's tour saved, from the packs' page.
            self.follow(CustomLevelTour, CUSTOM_LEVEL_SCREENS)
            self.back()
            self.follow(ViewerTour, VIEWER_SCREENS)
            self.back()
            self.follow(PlayTour, PLAY_SCREENS)
        except (RuntimeError, BrokenPipeError) as e:
            for name in list(ROADS) + EDITOR_SCREENS + CUSTOM_LEVEL_SCREENS + VIEWER_SCREENS + PLAY_SCREENS:
                self.screens.setdefault(name, dict(error="%s: %s" % (name, e)))
        finally:
            self.stop()
        return self

    def follow(self, kind, names):
        """A longer walk from the main menu; the screens it did not reach say where it got lost."""
        try:
            kind(self).run()
        except Lost as e:
            for name in names:
                self.screens.setdefault(name, dict(error="%s: %s" % (name, e)))


def texts_of(scene):
    """The visible texts of a screen, to know it again."""
    return sorted(n["text"] for n, _ in walk(scene["root"]) if "text" in n and n.get("opacity", 255) > 0)


def judged_tour(job):
    """One launch's tour and its faults, without the scene dumps (they stay in the worker)."""
    profile, language, work, link = job
    ViewerTour.link = link
    tour = Tour(profile, language, work).run().judge()
    for result in tour.screens.values():
        result.pop("scene", None)
    return tour


class Legibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = LinkServer()
        ViewerTour.link = cls.server.link

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_every_text_on_every_screen_is_readable(self):
        os.makedirs(REVIEW, exist_ok=True)
        work = os.path.join(REVIEW, "shots")
        os.makedirs(work, exist_ok=True)
        began = time.time()
        # Processes, not threads: reading the dumps and judging them is Python's own work.
        with concurrent.futures.ProcessPoolExecutor(max_workers=8) as pool:
            tours = list(pool.map(judged_tour, [(p, l, work, self.server.link) for p in PROFILES for l in LANGUAGES]))
        faults = [f for t in tours for f in t.faults]
        unreached = ["%s %s %s" % (t.profile, t.language, r["error"]) for t in tours for r in t.screens.values()
                     if "error" in r]
        checked = sum(t.labels for t in tours)
        screens = sum(1 for t in tours for r in t.screens.values() if "error" not in r)
        for tour in tours:
            if tour.language == "en":
                contact_sheet([(n, r["shot"]) for n, r in tour.screens.items() if "shot" in r],
                              os.path.join(REVIEW, "contact-%s.png" % tour.profile))
        with open(os.path.join(REVIEW, "faults.txt"), "w") as f:
            f.write("\n".join(summary(faults) + sorted(faults + unreached)) + "\n")
        print("%d screens in %d launches, %d labels checked, %d faults, %d screens not reached, %.0f s" %
              (screens, sum(t.launches for t in tours), checked, len(faults), len(unreached), time.time() - began),
              file=sys.stderr)
        print("\n".join(line for line in summary(faults) if line.startswith("# all")), file=sys.stderr)
        self.assertEqual(unreached, [], "every screen is reached")
        with open(KNOWN) as f:
            known = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        # A partial sweep answers only for the profiles and languages it ran.
        known = {line for line in known if line.split(" ", 2)[0] in PROFILES and line.split(" ", 2)[1] in LANGUAGES}
        new = sorted(set(faults) - known)
        self.assertEqual(new, [], "\n".join(new[:40]))
        # Faults still to mend; one mended is named here so it leaves the list.
        for line in sorted(known - set(faults)):
            print("mended: " + line, file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
