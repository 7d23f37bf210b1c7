"""The shared-level viewer as a link opens it: a level file served on this
machine in place of the storage service, downloaded, shown and won."""
import os
import subprocess
import sys
import tempfile

from game_robot import BUNDLE, find_all, find_first, screen_of
from level_robot import LevelRobot
from play_tour import Lost

HERE = os.path.dirname(__file__)
SERVER = os.path.join(HERE, "..", "editor", "viewer", "level_link_server.py")
PEER = os.path.join(HERE, "..", "editor", "level", "level_file_peer.py")
VIEWER_SCREENS = ["viewer", "viewer-solved"]
# The level served: its name, author, theme (catalogue position) and picture.
LEVEL = ("Busy bee", "Ana", "3", "0", "animals_bee-clean.png")
# The button to the editor under the solved level.
EDITOR_BUTTON_TAG = 111
SETTLE = 60


class LinkServer:
    """One level file behind a local HTTP server, for every tour of a sweep."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="pd3d-served-")
        name, author, theme, mode, picture = LEVEL
        subprocess.run([sys.executable, PEER, "write", os.path.join(self.folder, "busy-bee.pdlevel"), name, author,
                        theme, mode, os.path.join(BUNDLE, picture)], check=True)
        self.proc = subprocess.Popen([sys.executable, SERVER, self.folder], stdout=subprocess.PIPE, text=True)
        self.link = "pd3dlevel://127.0.0.1:%s/levels/busy-bee.pdlevel" % self.proc.stdout.readline().strip()

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()


def editor_level(scene):
    return find_first(scene["root"], "PDEditorLevel")


class ViewerTour:
    link = None

    def __init__(self, tour):
        self.tour, self.game = tour, tour.game

    def run(self):
        if self.link is None:
            raise Lost("level server")
        self.game.send("open " + self.link)
        scene = self.game.until(lambda s: screen_of(s) == "PDLevelsViewer" and
                                (editor_level(s) or {}).get("state", {}).get("fullyShown"))
        if scene is None:
            raise Lost("the shared level")
        self.tour.shoot("viewer", SETTLE)
        w, h = scene["root"]["size"]
        robot = LevelRobot(self.game, w, h, self.tour.profile.startswith("tablet"))
        dump = self.game.dump
        # The robot plays any level by the game's level class.

        def as_game_level():
            scene = dump()
            for node in find_all(scene["root"], "PDEditorLevel"):
                node["class"] = "GameLevel"
            return scene
        self.game.dump = as_game_level
        try:
            won = robot.win()
        finally:
            self.game.dump = dump
        if won is None:
            raise Lost("the shared level won")
        if self.game.until(lambda s: any(n["tag"] == EDITOR_BUTTON_TAG and n["state"].get("blocked") is False
                                         for n in find_all(s["root"], "NextLevelButton"))) is None:
            raise Lost("the editor button under the solved level")
        self.tour.shoot("viewer-solved", SETTLE)
