"""Shared level links through the real binary, headless, against a local
server that plays the storage service: a game started with the link
downloads the level into "DownloadedLevels" and a robot plays it to the
end; the link opened again plays the stored file without a request; a full
folder refuses a new link; bad links and bad replies end in the download
error alert with nothing kept; leaving mid-download cancels it; and the
desktop entry's command hands the link to a running game or starts one."""
import json
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

SOURCE = os.environ.get("PLANDREL_SOURCE_DIR", "../../..")
BUILD = os.environ.get("PLANDREL_BINARY_DIR", "build")
SCREENS = os.path.join(BUILD, "review", "screens")
sys.path.insert(0, os.path.join(SOURCE, "tests", "review"))
import game_robot  # noqa: E402
from game_robot import BINARY, BUNDLE, ENV, walk  # noqa: E402

# Level states, and the most downloaded files the folder keeps.
PLAYING, COMPLETED = 201, 202
NORMAL = 1
MAX_DOWNLOADED = 128
# Normal tolerances (degrees) of tilt and spin; turn per point of drag on a tablet.
TILT_TOLERANCE, SPIN_TOLERANCE, TABLET_FACTOR = 4.2, 20, 0.02
SETTLE_FRAMES = 75
VIEWER_BACK_TAG, VIEWER_MENU_TAG, EDITOR_BUTTON_TAG, NAME_POPUP_TAG = 102, 101, 111, 110


def find(node, cls=None, tag=None):
    if not node:
        return None
    for n, _ in walk(node):
        if (cls is None or n["class"] == cls) and (tag is None or n.get("tag") == tag):
            return n
    return None


def screen(dump):
    children = (dump.get("root") or {}).get("children", [])
    return children[0]["class"] if children else ""


class LinkServer:
    def __init__(self, folder):
        self.proc = subprocess.Popen([sys.executable, os.path.join(SOURCE, "tests/editor/viewer/level_link_server.py"),
                                      folder], stdout=subprocess.PIPE, text=True)
        self.host = "127.0.0.1:" + self.proc.stdout.readline().strip()

    def link(self, path):
        return "pd3dlevel://" + self.host + path

    def requests(self):
        with urllib.request.urlopen("http://" + self.host + "/count", timeout=10) as reply:
            return int(reply.read())

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()


class Game(game_robot.Game):
    """The robot's game, started with more options (`extra`: --open URL) and a
    cloud store of its own; `wait_for` fails the test with what was shown."""

    W, H = 1024, 768

    def __init__(self, data, extra=(), env=None):
        # The robot's own start takes no more options: this one adds the link.
        args = [BINARY, "--bundle", BUNDLE, "--data-dir", data, "--headless", "--seed", "5",
                "--script", "-"] + list(extra)
        # A cloud store of its own, not the one beside every other data folder in /tmp.
        env = env or dict(ENV, PLANDREL_CLOUD_FOLDER=os.path.join(data, "cloud"))
        self.attach(subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, env=env))

    @classmethod
    def running(cls, proc):
        """A game some other command started on the line protocol."""
        game = cls.__new__(cls)
        game.attach(proc)
        return game

    def attach(self, proc):
        self.proc, self.height = proc, None

    def dump(self):
        try:
            return super().dump()
        except TypeError:
            # Asked before the first scene runs, the game has no root to
            # measure yet, nor a scene to show an alert on.
            return {"root": None, "alerts": []}

    def wait_for(self, test, what, seconds=60):
        d = self.until(test, patience=seconds)
        if d is None:
            d = self.dump()
            raise AssertionError("%s did not come (screen %s, alerts %s)" % (what, screen(d), d["alerts"]))
        return d

    # ---- playing a Normal level without the turn marker ----

    def drag(self, dx, dy):
        cx, cy = self.W / 2 - dx / 2, self.H / 2 - dy / 2
        lines = ["down 0 %.2f %.2f" % (cx, cy), "wait 1"]
        for i in range(1, 6):
            lines += ["move 0 %.2f %.2f" % (cx + dx * i / 5, cy + dy * i / 5), "wait 1"]
        lines += ["up 0 %.2f %.2f" % (cx + dx, cy + dy), "wait %d" % SETTLE_FRAMES]
        self.send(*lines)

    def twist(self, a):
        r = 0.25 * self.H

        def finger(angle, sign):
            return self.W / 2 + math.cos(angle) * r * sign, self.H / 2 + math.sin(angle) * r * sign

        lines = ["down 0 %.2f %.2f" % finger(0, 1), "down 1 %.2f %.2f" % finger(0, -1), "wait 1"]
        for i in range(1, 5):
            angle = a * i / 4
            lines += ["move 0 %.2f %.2f" % finger(angle, 1), "move 1 %.2f %.2f" % finger(angle, -1), "wait 1"]
        lines += ["up 0 %.2f %.2f" % finger(a, 1), "up 1 %.2f %.2f" % finger(a, -1), "wait %d" % SETTLE_FRAMES]
        self.send(*lines)

    def win(self, budget=400):
        for _ in range(budget):
            d = self.dump()
            level = find(d["root"], cls="PDEditorLevel")
            if level is None:
                raise AssertionError("the level went away (screen %s)" % screen(d))
            if level["state"]["state"] == COMPLETED:
                return d
            group = find(level, cls="Plandrel")
            m = group["state"]["matrix"]
            spin = math.radians(group["state"]["rotation2D"])
            # The group's on-screen rotation: spin about z, then its matrix (column order).
            c, s = math.cos(spin), math.sin(spin)
            g = [0.0] * 16
            rot = [c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
            for col in range(4):
                for row in range(4):
                    g[col * 4 + row] = sum(rot[k * 4 + row] * m[col * 4 + k] for k in range(4))
            nx, ny, nz = g[8], g[9], max(-1.0, min(1.0, g[10]))
            tilt = math.degrees(math.acos(nz))
            turn = math.degrees(math.atan2(g[1], g[5]))
            if tilt > 0.3 * TILT_TOLERANCE:
                kx, ky = ny, -nx
                length = math.hypot(kx, ky) or 1.0
                if math.hypot(kx, ky) < 1e-6:
                    kx, ky = 1.0, 0.0
                points = min(tilt / (10 * TABLET_FACTOR), 0.4 * self.W)
                self.drag(ky / length * points, kx / length * points)
            elif abs(turn) > 0.3 * SPIN_TOLERANCE:
                self.twist(max(-2.5, min(2.5, math.radians(turn))))
            else:
                self.send("wait 10")
        raise AssertionError("the level was not won")

def viewer_state(d):
    viewer = find(d["root"], cls="PDLevelsViewer")
    return viewer["state"] if viewer else {}


def level_shown(d):
    level = find(d["root"], cls="PDEditorLevel")
    return level is not None and level["state"]["fullyShown"]


def alert_titled(title):
    return lambda d: any(a["title"] == title for a in d["alerts"])


class LevelLinks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.served = tempfile.mkdtemp(prefix="pd3d-served-")
        cls.level = os.path.join(cls.served, "busy-bee.pdlevel")
        subprocess.run([sys.executable, os.path.join(SOURCE, "tests/editor/level/level_file_peer.py"), "write",
                        cls.level, "Busy bee", "Ana", "3", "0", os.path.join(BUNDLE, "animals_bee-clean.png")],
                       check=True)
        cls.server = LinkServer(cls.served)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.served)

    def setUp(self):
        # Short: the data folder holds the game's local socket.
        self.data = tempfile.mkdtemp(prefix="pd3d-links-", dir="/tmp")
        self.folder = os.path.join(self.data, "DownloadedLevels")
        self.games = []

    def tearDown(self):
        for game in self.games:
            if game.proc.poll() is None:
                game.quit()
        shutil.rmtree(self.data)

    def start(self, *extra, env=None):
        game = Game(self.data, extra, env)
        self.games.append(game)
        return game

    def stored(self):
        return sorted(os.listdir(self.folder)) if os.path.isdir(self.folder) else []

    def analytics(self, name):
        path = os.path.join(self.data, "analytics.jsonl")
        if not os.path.exists(path):
            return 0
        with open(path) as f:
            return sum(1 for line in f if line.strip() and json.loads(line)["name"] == name)

    def test_a_link_downloads_the_level_a_robot_plays_it_and_the_editor_is_offered(self):
        before = self.server.requests()
        link = self.server.link("/levels/busy-bee.pdlevel")
        game = self.start("--open", link)
        d = game.wait_for(level_shown, "the shared level")
        self.assertEqual(screen(d), "PDLevelsViewer")
        self.assertEqual(self.stored(), ["busy-bee.pdlevel"])
        with open(self.level, "rb") as a, open(os.path.join(self.folder, "busy-bee.pdlevel"), "rb") as b:
            self.assertEqual(a.read(), b.read())
        self.assertEqual(self.server.requests(), before + 1)
        level = find(d["root"], cls="PDEditorLevel")
        self.assertEqual(level["state"]["state"], PLAYING)
        self.assertEqual(level["state"]["gameMode"], NORMAL)
        os.makedirs(SCREENS, exist_ok=True)
        game.send("screenshot " + os.path.abspath(os.path.join(SCREENS, "viewer-shared-level.png")))

        d = game.win()
        game.send("wait 250")
        d = game.wait_for(lambda d: not (find(d["root"], cls="NextLevelButton", tag=EDITOR_BUTTON_TAG) or {}).get("state", {}).get("blocked", True),
                       "the editor button")
        game.send("wait 60", "screenshot " + os.path.abspath(os.path.join(SCREENS, "viewer-solved.png")))
        popup = find(d["root"], cls="HUDLevelNamePopup", tag=NAME_POPUP_TAG)
        self.assertEqual(find(popup, cls="LabelBMFont")["text"], "Busy bee (by: Ana)")
        game.tap_node(find(d["root"], cls="NextLevelButton", tag=EDITOR_BUTTON_TAG), 200)
        game.wait_for(lambda d: screen(d) == "PDEditor", "the editor")
        game.quit()
        self.assertEqual(self.analytics("Editor - Level downloaded"), 1)

        # Opened again: the stored file, no request.
        before = self.server.requests()
        game = self.start("--open", link)
        game.wait_for(level_shown, "the stored level")
        self.assertEqual(self.server.requests(), before)
        self.assertEqual(self.stored(), ["busy-bee.pdlevel"])

    def test_a_full_folder_refuses_a_new_link_and_one_place_free_takes_it(self):
        os.makedirs(self.folder)
        for i in range(MAX_DOWNLOADED):
            shutil.copy(self.level, os.path.join(self.folder, "level-%d.pdlevel" % i))
        before = self.server.requests()
        game = self.start("--open", self.server.link("/levels/busy-bee.pdlevel"))
        d = game.wait_for(alert_titled("No room left"), "the limit alert")
        self.assertIn(str(MAX_DOWNLOADED), d["alerts"][0]["message"])
        game.send("alert 0", "wait 200")
        game.wait_for(lambda d: screen(d) == "PDMainMenuScene", "the main menu")
        game.quit()
        self.assertEqual(self.server.requests(), before)
        self.assertNotIn("busy-bee.pdlevel", self.stored())

        os.remove(os.path.join(self.folder, "level-0.pdlevel"))
        game = self.start("--open", self.server.link("/levels/busy-bee.pdlevel"))
        game.wait_for(level_shown, "the level in the last place")
        self.assertEqual(len([n for n in self.stored() if n.endswith(".pdlevel")]), MAX_DOWNLOADED)

    def test_bad_links_and_bad_replies_end_in_the_error_alert_with_nothing_kept(self):
        rows = [("user info", "pd3dlevel://me:pw@%s/levels/busy-bee.pdlevel" % self.server.host, 0),
                ("a slash in the name", self.server.link("/levels/..%2Fbusy-bee.pdlevel"), 0),
                ("another scheme", "https://%s/levels/busy-bee.pdlevel" % self.server.host, 0),
                ("an HTML page", self.server.link("/html/busy-bee.pdlevel"), 1),
                ("a truncated body", self.server.link("/truncated/busy-bee.pdlevel"), 1)]
        for what, link, requests in rows:
            with self.subTest(what):
                before = self.server.requests()
                game = self.start("--open", link)
                try:
                    d = game.wait_for(lambda d: screen(d) in ("PDLevelsViewer", "PDMainMenuScene"), "a first screen")
                    if requests:
                        d = game.wait_for(alert_titled("Download failed"), "the download error")
                        self.assertEqual(screen(d), "PDLevelsViewer")
                        game.send("alert 0", "wait 200")
                        game.wait_for(lambda d: screen(d) == "PDMainMenuScene", "the main menu")
                    else:
                        # Refused before any viewer: the main menu says the level cannot come.
                        d = game.wait_for(alert_titled("Download failed"), "the download error")
                        self.assertEqual(screen(d), "PDMainMenuScene")
                        game.send("alert 0", "wait 30")
                        self.assertEqual(game.dump()["alerts"], [])
                finally:
                    game.quit()
                self.assertEqual(self.server.requests(), before + requests)
                self.assertEqual(self.stored(), [])

    def test_the_download_shows_its_progress_and_leaving_cancels_it(self):
        game = self.start("--open", self.server.link("/slow/busy-bee.pdlevel"))
        d = game.wait_for(lambda d: 0 < viewer_state(d).get("progress", 0) < 1,
                       "progress on the bar")
        popup = find(d["root"], cls="PDEditorLoadingPopup")
        self.assertEqual(find(popup, cls="LabelBMFont")["text"], "Downloading...")
        back = find(find(d["root"], cls="Menu", tag=VIEWER_MENU_TAG), cls="BackToMenuButton", tag=VIEWER_BACK_TAG)
        game.tap_node(back, 200)
        game.wait_for(lambda d: screen(d) == "PDMainMenuScene", "the main menu")
        time.sleep(2.5)  # the server would have sent the rest by now
        game.send("wait 30")
        game.dump()
        self.assertEqual(self.stored(), [])
        game.quit()


class DesktopHandler(unittest.TestCase):
    """The desktop runs the entry's Exec line with the link for %u."""

    def setUp(self):
        self.served = tempfile.mkdtemp(prefix="pd3d-served-")
        subprocess.run([sys.executable, os.path.join(SOURCE, "tests/editor/level/level_file_peer.py"), "write",
                        os.path.join(self.served, "bee.pdlevel"), "Bee", "", "2", "0",
                        os.path.join(BUNDLE, "animals_bee-clean.png")], check=True)
        self.server = LinkServer(self.served)
        self.home = tempfile.mkdtemp(prefix="pd3d-home-", dir="/tmp")
        self.bin = os.path.join(self.home, "bin")
        os.makedirs(self.bin)
        # The installed layout: the binary with its bundle beside it, on the PATH.
        os.symlink(os.path.abspath(BINARY), os.path.join(self.bin, "plandrel3d"))
        os.symlink(os.path.abspath(BUNDLE), os.path.join(self.bin, "bundle"))
        self.env = dict(ENV, XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        PATH=self.bin + os.pathsep + os.environ.get("PATH", ""))
        self.downloaded = os.path.join(self.home, "data", "plandrel3d", "DownloadedLevels", "bee.pdlevel")

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.served)
        shutil.rmtree(self.home)

    def exec_line(self, link):
        entry = {}
        with open(os.path.join(SOURCE, "assets/desktop/plandrel3d.desktop")) as f:
            for line in f:
                key, sep, value = line.strip().partition("=")
                if sep and not key.startswith("#"):
                    entry.setdefault(key, value)
        return [link if arg == "%u" else arg for arg in entry["Exec"].split()]

    def test_a_second_start_hands_the_link_to_the_running_game_and_ends(self):
        first = subprocess.Popen(["plandrel3d", "--headless", "--script", "-"], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=self.env)
        game = Game.running(first)
        try:
            game.wait_for(lambda d: screen(d) == "PDMainMenuScene", "the main menu")
            second = subprocess.run(self.exec_line(self.server.link("/levels/bee.pdlevel")), env=self.env,
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(second.returncode, 0, second.stderr)
            self.assertIn("handed", second.stdout)
            d = game.wait_for(level_shown, "the level in the running game")
            self.assertEqual(screen(d), "PDLevelsViewer")
            self.assertTrue(os.path.exists(self.downloaded))
        finally:
            game.quit()

    def test_without_a_running_game_the_link_starts_one(self):
        game = subprocess.Popen(self.exec_line(self.server.link("/levels/bee.pdlevel")), env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 60
            while not os.path.exists(self.downloaded) and time.time() < deadline and game.poll() is None:
                time.sleep(0.1)
            self.assertTrue(os.path.exists(self.downloaded), "the started game downloaded the level")
            self.assertIsNone(game.poll(), "and keeps running")
        finally:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=30)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()


if __name__ == "__main__":
    unittest.main()
