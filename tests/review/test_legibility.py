"""Every reachable screen on every device profile in every language, through
the real binary: each text inside the window and its panel, none over
another, none too small, and readable against what is drawn behind it."""
import concurrent.futures
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "frame", "e2e"))
from game_robot import Game, corners, scale_of, walk  # noqa: E402
from test_game_start import read_png  # noqa: E402

PROFILES = ["tablet", "tablet-retina", "phone", "phone-retina", "phone-568"]
LANGUAGES = ["en", "de", "fr", "es", "it", "ru", "pt"]
# Smallest readable text, window points.
MIN_POINTS = {"phone": 9, "tablet": 12}
# WCAG's bars: body text, and large text (14 points bold, 18 regular).
MIN_CONTRAST = 4.5
MIN_CONTRAST_LARGE = 3.0
LARGE_BOLD, LARGE_REGULAR = 14, 18
SLACK = 0.5
REVIEW = os.path.join(os.environ.get("PLANDREL_BINARY_DIR", "build"), "review", "screens")
KNOWN = os.path.join(os.path.dirname(__file__), "known_faults.txt")


def label_of(cls=None, index=None, under=None, **what):
    return dict(cls=cls, index=index, under=under, **what)


# Roads from the main menu: each step names what to tap.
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
}


def luminance(rgb):
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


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


def capture(profile, language, road, workdir):
    data = tempfile.mkdtemp(prefix="pd3d-", dir="/tmp")
    game = Game(data, device=profile, language=language)
    try:
        game.send("wait 120")
        for step in ROADS[road]:
            scene = game.dump()
            node = find_target(scene, step)
            if node is None:
                return dict(error="%s: no %s on %s" % (road, step, scene["root"]["children"][0]["class"]))
            game.tap_node(node, 90)
        game.send("wait 120")
        shot = os.path.join(workdir, "%s-%s-%s.png" % (profile, language, road))
        game.send("screenshot " + shot)
        scene = game.dump()
        return dict(scene=scene, shot=shot)
    finally:
        game.quit()
        shutil.rmtree(data, ignore_errors=True)


def panel_of(parents):
    """The picture a label is drawn on: its nearest ancestor sprite with art."""
    for node in reversed(parents):
        if node["class"] == "Sprite" and node.get("frame") and node["size"][0] > 0:
            return node
    return None


def inside(box, outer):
    return (box[0] >= outer[0] - SLACK and box[1] >= outer[1] - SLACK and
            box[2] <= outer[2] + SLACK and box[3] <= outer[3] + SLACK)


def glyph_box(node):
    """The label's box without the line's padding above and below the glyphs."""
    x0, y0, x1, y1 = corners(node)
    pad = (y1 - y0) * 0.2
    return x0, y0 + pad, x1, y1 - pad


def label_contrast(picture, scale, height, box):
    """Contrast of a label's text against what is behind it. The background
    is read from a ring just outside the label's box, where the label itself
    draws nothing; the text is the part of the box that stands out most from
    that background."""
    width, pixel_height, channels, rows = picture
    x0, y0, x1, y1 = [int(round(v * scale)) for v in box]
    # Window origin is bottom-left; picture rows run top-down.
    top, bottom = int(round((height - box[3]) * scale)), int(round((height - box[1]) * scale))
    x0, x1 = max(0, x0), min(width - 1, x1)
    top, bottom = max(0, top), min(pixel_height - 1, bottom)
    if x1 - x0 < 2 or bottom - top < 2:
        return None
    ring = []
    gap = max(2, int(2 * scale))
    for y in (top - gap, bottom + gap):
        if 0 <= y < pixel_height:
            row = rows[y]
            ring += [tuple(row[x * channels:x * channels + 3]) for x in range(x0, x1 + 1, 2)]
    for x in (x0 - gap, x1 + gap):
        if 0 <= x < width:
            ring += [tuple(rows[y][x * channels:x * channels + 3]) for y in range(top, bottom + 1, 2)]
    if not ring:
        return None
    ring.sort(key=luminance)
    background = ring[len(ring) // 2]
    inner = []
    for y in range(top, bottom + 1, max(1, int(scale))):
        row = rows[y]
        inner += [tuple(row[x * channels:x * channels + 3]) for x in range(x0, x1 + 1, max(1, int(scale)))]
    ratios = sorted(contrast(p, background) for p in inner)
    # The strongest tenth of the box: the glyphs' strokes, not their edges.
    return ratios[int(len(ratios) * 0.9)]


def check(profile, language, road, scene, shot):
    faults = []
    w, h = scene["root"]["size"]
    window = (0, 0, w, h)
    minimum = MIN_POINTS["phone" if profile.startswith("phone") else "tablet"]
    picture = read_png(shot)
    scale = picture[0] / w
    labels = []
    for node, parents in walk(scene["root"]):
        if "text" not in node or not node["text"].strip() or node.get("opacity", 255) == 0:
            continue
        if any(p.get("opacity", 255) == 0 for p in parents):
            continue
        box = corners(node)
        if box[2] < 0 or box[0] > w or box[3] < 0 or box[1] > h:
            continue  # on a page scrolled away
        labels.append((node, parents, box))
    for node, parents, box in labels:
        text = node["text"].replace("\n", " ")
        where = "%s %s %s \"%s\"" % (profile, language, road, text)
        if not inside(box, window):
            faults.append(where + " leaves the window")
        panel = panel_of(parents)
        if panel is not None and not inside(glyph_box(node), corners(panel)):
            faults.append(where + " leaves its panel " + panel["frame"])
        state = node.get("state", {})
        size = state.get("fontSize", 0) * scale_of(node)
        if "fontSize" in state and size < minimum - 0.01:
            faults.append(where + " is smaller than %d points" % minimum)
        large = size >= (LARGE_BOLD if "Bold" in state.get("face", "") else LARGE_REGULAR)
        bar = MIN_CONTRAST_LARGE if large else MIN_CONTRAST
        ratio = label_contrast(picture, scale, h, glyph_box(node))
        if ratio is not None and ratio < bar:
            faults.append(where + " has contrast below %.1f" % bar)
    boxes = [(n, glyph_box(n)) for n, _, _ in labels]
    for i, (a, ba) in enumerate(boxes):
        for b, bb in boxes[i + 1:]:
            if a["text"] == b["text"]:
                continue  # a shadow under its text
            if min(ba[2], bb[2]) - max(ba[0], bb[0]) > SLACK and min(ba[3], bb[3]) - max(ba[1], bb[1]) > SLACK:
                faults.append("%s %s %s \"%s\" overlaps \"%s\"" % (profile, language, road,
                              a["text"].replace("\n", " "), b["text"].replace("\n", " ")))
    return faults, len(labels)


def contact_sheet(shots, path):
    """One PNG of small copies of the screenshots, a row per profile."""
    import struct
    import zlib
    cell_w, cell_h, columns = 256, 192, 11
    tiles = []
    for shot in shots:
        wdt, hgt, ch, rows = read_png(shot)
        tile = []
        for ty in range(cell_h):
            sy = ty * hgt // cell_h
            row = rows[sy]
            tile.append(bytes(b for tx in range(cell_w) for b in row[(tx * wdt // cell_w) * ch:(tx * wdt // cell_w) * ch + 3]))
        tiles.append(tile)
    count_rows = (len(tiles) + columns - 1) // columns
    raw = bytearray()
    blank = bytes(cell_w * 3)
    for r in range(count_rows):
        for ty in range(cell_h):
            raw.append(0)
            for c in range(columns):
                k = r * columns + c
                raw += tiles[k][ty] if k < len(tiles) else blank
    width, height = cell_w * columns, cell_h * count_rows

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


class Legibility(unittest.TestCase):
    def test_every_text_on_every_screen_is_readable(self):
        os.makedirs(REVIEW, exist_ok=True)
        work = os.path.join(REVIEW, "shots")
        os.makedirs(work, exist_ok=True)
        jobs = [(p, l, r) for p in PROFILES for l in LANGUAGES for r in ROADS]
        results = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            futures = {pool.submit(capture, p, l, r, work): (p, l, r) for p, l, r in jobs}
            for future in concurrent.futures.as_completed(futures):
                results[futures[future]] = future.result()
        faults, unreached, checked = [], [], 0
        for key in jobs:
            result = results[key]
            if "error" in result:
                unreached.append("%s %s %s" % (key[0], key[1], result["error"]))
                continue
            found, count = check(*key, result["scene"], result["shot"])
            faults += found
            checked += count
        for profile in PROFILES:
            contact_sheet([results[(profile, "en", r)]["shot"] for r in ROADS if "shot" in results[(profile, "en", r)]],
                          os.path.join(REVIEW, "contact-%s.png" % profile))
        with open(os.path.join(REVIEW, "faults.txt"), "w") as f:
            f.write("\n".join(sorted(faults + unreached)) + "\n")
        print("%d screens, %d labels checked, %d faults, %d roads not reached" %
              (len(jobs) - len(unreached), checked, len(faults), len(unreached)), file=sys.stderr)
        self.assertEqual(unreached, [], "every screen is reached")
        with open(KNOWN) as f:
            known = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        new = sorted(set(faults) - known)
        self.assertEqual(new, [], "\n".join(new[:40]))
        # Faults still to mend; one mended is named here so it leaves the list.
        for line in sorted(known - set(faults)):
            print("mended: " + line, file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
