"""The real game binary, headless: it starts on the first scene that exists,
draws it, and a second start hands its URL to the running game."""
import json
import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

BINARY = os.path.join(os.environ["PLANDREL_BINARY_DIR"], "plandrel3d")
BUNDLE = os.environ["PLANDREL_BUNDLE_DIR"]
ENV = dict(os.environ, ALSOFT_DRIVERS="null", SDL_VIDEODRIVER="offscreen")


def read_png(path):
    """Width, height, channels and rows of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), header
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


class GameStart(unittest.TestCase):
    def setUp(self):
        # Short: the documents folder holds the game's local socket.
        self.data = tempfile.mkdtemp(prefix="pd3d-", dir="/tmp")

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)

    def run_game(self, *args, timeout=120):
        return subprocess.run([BINARY, "--bundle", BUNDLE, "--data-dir", self.data, *args],
                              capture_output=True, text=True, timeout=timeout, env=ENV)

    def test_headless_start_draws_the_first_scene(self):
        shot = os.path.join(self.data, "first.png")
        dump = os.path.join(self.data, "first.json")
        result = self.run_game("--headless", "--frames", "120", "--screenshot", shot, "--dump-scene", dump)
        self.assertEqual(result.returncode, 0, result.stderr)
        width, height, channels, rows = read_png(shot)
        self.assertEqual((width, height), (1024, 768))
        colours = set()
        for row in rows[::16]:
            for x in range(0, width * channels, channels * 16):
                colours.add(row[x:x + 3])
        # A drawn scene, not an empty black (or any single-colour) frame.
        self.assertGreater(len(colours), 20)

        with open(dump) as f:
            scene = json.load(f)
        # The main menu is the first screen.
        self.assertEqual([c["class"] for c in scene["root"]["children"]], ["PDMainMenuScene"])
        texts = []

        def walk(node):
            if "text" in node:
                texts.append((node["text"], node))
            for child in node.get("children", []):
                walk(child)
        walk(scene["root"])
        self.assertTrue(texts, "the loading label is on screen")

        with open(os.path.join(self.data, "analytics.jsonl")) as f:
            events = [json.loads(line) for line in f if line.strip()]
        language = [e for e in events if e["name"] == "Usage - Change language"]
        self.assertEqual(len(language), 1)
        # The router's save and the one at the end wrote the game state.
        self.assertTrue(os.path.exists(os.path.join(self.data, "pd_gameState_132.dat")))

    def test_a_second_start_hands_its_url_to_the_running_game(self):
        game = subprocess.Popen([BINARY, "--bundle", BUNDLE, "--data-dir", self.data, "--headless",
                                 "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, env=ENV)
        try:
            game.stdin.write("wait 2\n")
            game.stdin.flush()
            socket = os.path.join(self.data, "plandrel3d.sock")
            deadline = time.time() + 30
            while not os.path.exists(socket) and time.time() < deadline:
                time.sleep(0.05)
            self.assertTrue(os.path.exists(socket), "the running game listens")
            link = "pd3dlevel://storage.example/bucket/uploaded-levels/a-1.pdlevel"
            second = self.run_game("--headless", "--open", link, timeout=30)
            self.assertEqual(second.returncode, 0, second.stderr)
            self.assertIn("handed", second.stdout)
            # The URL arrives with the next frames; the router takes it to the viewer.
            game.stdin.write("wait 5\nwait 40\ndump\nquit\n")
            game.stdin.flush()
            line = game.stdout.readline()
            game.wait(timeout=60)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
            game.stdin.close()
            game.stdout.close()
        dump = json.loads(line)
        # The router, on the stage by itself or still in the fade out of it.
        def find_router(node):
            if node.get("class") == "LoadingScene":
                return node
            for child in node.get("children", []):
                found = find_router(child)
                if found:
                    return found
            return None
        router = find_router(dump["root"])
        self.assertIsNotNone(router, dump["scene"])
        self.assertEqual(router["state"]["targetScene"], 13)
        self.assertFalse(os.path.exists(os.path.join(self.data, "plandrel3d.sock")), "removed at the end")

    def test_a_second_start_without_a_running_game_plays_itself(self):
        result = self.run_game("--headless", "--frames", "5", "--open",
                               "pd3dlevel://storage.example/b/x.pdlevel")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("handed", result.stdout)


# Tablet points, origin top-left: Play on the main menu, pack 2's thumbnail,
# the card's play button, the first level of the grid.
TO_PACK_2_LEVEL_1 = """wait 100
tap 512 348
wait 100
tap 782 249
wait 300000
tap 737 574
wait 100
tap 162 198
wait 200
dump
quit
"""


def find_all(node, cls, found=None):
    found = [] if found is None else found
    if node.get("class") == cls:
        found.append(node)
    for child in node.get("children", []):
        find_all(child, cls, found)
    return found


class StartPoses(unittest.TestCase):
    """The puzzle's random source: from the system unless --seed is given."""

    def play_first_level(self, *seed):
        data = tempfile.mkdtemp(prefix="pd3d-", dir="/tmp")
        try:
            result = subprocess.run([BINARY, "--bundle", BUNDLE, "--data-dir", data, "--headless", "--script", "-",
                                     *seed], input=TO_PACK_2_LEVEL_1, capture_output=True, text=True, timeout=300,
                                    env=ENV)
        finally:
            shutil.rmtree(data, ignore_errors=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        dump = json.loads(result.stdout.splitlines()[-1])
        levels = find_all(dump["root"], "GameLevel")
        self.assertEqual(len(levels), 1, dump["scene"])
        self.assertEqual(levels[0]["state"]["tutorialLevelStep"], 0, "a level whose start pose is drawn at random")
        groups = find_all(levels[0], "Plandrel")
        self.assertTrue(groups)
        return [g["state"]["matrix"] for g in groups], levels[0]["state"]["planesFile"]

    def test_two_launches_without_a_seed_start_differently(self):
        first, _ = self.play_first_level()
        second, _ = self.play_first_level()
        self.assertNotEqual(first, second)

    def test_the_same_seed_gives_the_same_start(self):
        first = self.play_first_level("--seed", "20121221")
        second = self.play_first_level("--seed", "20121221")
        other = self.play_first_level("--seed", "7")
        self.assertEqual(first, second)
        self.assertNotEqual(first[0], other[0])


# GameLevel states: playing, and stopped under the pause menu.
PLAYING, IN_MENU = 201, 206


class EscapeKey(unittest.TestCase):
    """Escape presses the screen's back or menu button."""

    def run_script(self, script):
        data = tempfile.mkdtemp(prefix="pd3d-", dir="/tmp")
        try:
            result = subprocess.run([BINARY, "--bundle", BUNDLE, "--data-dir", data, "--headless", "--seed", "3",
                                     "--script", "-"], input=script, capture_output=True, text=True, timeout=300,
                                    env=ENV)
        finally:
            shutil.rmtree(data, ignore_errors=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]

    def test_in_a_level_it_pauses_and_in_the_pause_menu_it_continues(self):
        script = TO_PACK_2_LEVEL_1.replace("quit\n", "key Escape\nwait 60\ndump\nkey Escape\nwait 60\ndump\nquit\n")
        dumps = self.run_script(script)
        states = [find_all(d["root"], "GameLevel")[0]["state"]["state"] for d in dumps]
        self.assertEqual(states, [PLAYING, IN_MENU, PLAYING])

    def test_on_the_level_packs_it_goes_back_to_the_main_menu(self):
        dumps = self.run_script("wait 100\ntap 512 348\nwait 100\ndump\nkey Escape\nwait 100\ndump\nquit\n")
        screens = [[c["class"] for c in d["root"]["children"]] for d in dumps]
        self.assertEqual(screens, [["PDLevelpackSelectionScene"], ["PDMainMenuScene"]])


class DesktopEntry(unittest.TestCase):
    """The desktop entry that lets the system hand "pd3dlevel" links to the game."""

    def test_registers_the_level_scheme_and_passes_the_link(self):
        path = os.path.join(os.environ.get("PLANDREL_SOURCE_DIR", "../../.."), "assets/desktop/plandrel3d.desktop")
        entry, section = {}, None
        with open(path) as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                if line.startswith("["):
                    section = line
                    continue
                key, _, value = line.partition("=")
                if section == "[Desktop Entry]":
                    entry[key] = value
        self.assertEqual(entry["Type"], "Application")
        self.assertIn("x-scheme-handler/pd3dlevel", entry["MimeType"].split(";"))
        exec_line = entry["Exec"].split()
        self.assertEqual(exec_line[0], "plandrel3d")
        self.assertEqual(exec_line[-2:], ["--open", "%u"])


if __name__ == "__main__":
    unittest.main()
