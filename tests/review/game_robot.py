"""The real game on its line protocol: taps the centres of nodes found in
the scene dumps, so the same road works on every device profile."""
import json
import os
import subprocess
import time

BINARY = os.path.join(os.environ.get("PLANDREL_BINARY_DIR", "build"), "plandrel3d")
BUNDLE = os.environ.get("PLANDREL_BUNDLE_DIR", "build/bundle")
ENV = dict(os.environ, ALSOFT_DRIVERS="null", SDL_VIDEODRIVER="offscreen")
# Workers (pictures, line art) run in wall time, not in frames.
PATIENCE_SECONDS = 90


def walk(node, parents=()):
    """Every visible node with the chain of its ancestors."""
    if not node.get("visible", True):
        return
    yield node, parents
    for child in node.get("children", []):
        yield from walk(child, parents + (node,))


def search(node, test):
    """The first node, shown or not, for which test holds; depth first."""
    if node is None:
        return None
    if test(node):
        return node
    for child in node.get("children", []):
        hit = search(child, test)
        if hit is not None:
            return hit
    return None


def find_all(node, cls=None, **state):
    """Visible nodes of a class whose state holds the given values."""
    if node is None:
        return []
    return [n for n, _ in walk(node) if (cls is None or n["class"] == cls) and
            all(n.get("state", {}).get(k) == v for k, v in state.items())]


def find_first(node, cls=None, **state):
    found = find_all(node, cls, **state)
    return found[0] if found else None


def corners(node):
    """The node's box in window points, origin bottom-left: (x0, y0, x1, y1)."""
    m = node["world"]
    w, h = node["size"]
    xs, ys = [], []
    for x, y in ((0, 0), (w, 0), (0, h), (w, h)):
        xs.append(m[0] * x + m[4] * y + m[12])
        ys.append(m[1] * x + m[5] * y + m[13])
    return min(xs), min(ys), max(xs), max(ys)


def scale_of(node):
    m = node["world"]
    return (m[5] ** 2 + m[4] ** 2) ** 0.5


def screen_of(scene):
    children = scene["root"]["children"]
    return children[0]["class"] if children else ""


class Game:
    def __init__(self, data_dir, device="tablet", language=None, seed=1, env=None, stderr=subprocess.DEVNULL):
        """`env` adds to the environment; a None value takes a variable out.
        `stderr` takes the game's log (a file), dropped unless given."""
        args = [BINARY, "--bundle", BUNDLE, "--data-dir", data_dir, "--headless", "--device", device,
                "--seed", str(seed), "--script", "-"]
        if language:
            args[1:1] = ["--lang", language]
        environment = dict(ENV, **(env or {}))
        for key in [k for k, v in environment.items() if v is None]:
            del environment[key]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=stderr, text=True, env=environment)
        self.height = None

    def send(self, *lines):
        self.proc.stdin.write("".join(line + "\n" for line in lines))
        self.proc.stdin.flush()

    def dump(self):
        self.send("dump")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the game ended")
            if line.startswith("{"):
                scene = json.loads(line)
                self.height = scene["root"]["size"][1]
                return scene

    def until(self, test, frames=5, patience=PATIENCE_SECONDS):
        """Dumps every few frames until test(scene) holds; the scene, or None."""
        deadline = time.time() + patience
        while True:
            scene = self.dump()
            if test(scene):
                return scene
            if time.time() > deadline:
                return None
            self.send("wait %d" % frames)

    def find(self, scene, cls=None, text=None, tag=None, frame=None):
        for node, _ in walk(scene["root"]):
            if cls and node["class"] != cls:
                continue
            if text is not None and node.get("text") != text:
                continue
            if tag is not None and node.get("tag") != tag:
                continue
            if frame and node.get("frame") != frame:
                continue
            return node
        return None

    def point_of(self, node):
        """The node's centre in script points (origin top-left)."""
        x0, y0, x1, y1 = corners(node)
        return (x0 + x1) / 2, self.height - (y0 + y1) / 2

    def tap_node(self, node, frames=60):
        x, y = self.point_of(node)
        self.send("tap %d %d" % (x, y), "wait %d" % frames)

    def tap(self, frames=60, **what):
        scene = self.dump()
        node = self.find(scene, **what)
        if node is None:
            raise LookupError("%s not on %s" % (what, screen_of(scene)))
        self.tap_node(node, frames)

    def quit(self):
        """Asks the game to end (once is enough) and returns its exit code."""
        try:
            self.send("quit")
            self.proc.wait(timeout=60)
        except (BrokenPipeError, ValueError, subprocess.TimeoutExpired):
            pass
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait()
            for pipe in (self.proc.stdin, self.proc.stdout):
                try:
                    pipe.close()
                except BrokenPipeError:
                    pass
        return self.proc.returncode
