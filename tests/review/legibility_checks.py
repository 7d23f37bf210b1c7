"""What the sweep judges on one screen: each text inside the window and its
panel, none over another, none too small, and readable against the pixels
just outside its box; and the contact sheet of the screenshots."""
import math
import os
import sys

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
from game_robot import corners, scale_of, walk  # noqa: E402

# Smallest readable text, window points.
MIN_POINTS = {"phone": 9, "tablet": 12}
# WCAG's bars: body text, and large text (14 points bold, 18 regular).
MIN_CONTRAST = 4.5
MIN_CONTRAST_LARGE = 3.0
LARGE_BOLD, LARGE_REGULAR = 14, 18
SLACK = 0.5


def channel(c):
    c /= 255.0
    return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4


# WCAG's relative luminance of an 8-bit sRGB channel value.
CHANNEL = numpy.array([channel(c) for c in range(256)])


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


def picture_luminance(shot):
    """The screenshot as a grid of relative luminances, rows top-down."""
    with Image.open(shot) as image:
        rgb = numpy.asarray(image.convert("RGB"))
    return (0.2126 * CHANNEL[rgb[:, :, 0]] + 0.7152 * CHANNEL[rgb[:, :, 1]]) + 0.0722 * CHANNEL[rgb[:, :, 2]]


def label_contrast(picture, scale, height, box):
    """Contrast of a label's text against what is behind it. The background
    is read from a ring just outside the label's box, where the label itself
    draws nothing; the text is the part of the box that stands out most from
    that background."""
    pixel_height, width = picture.shape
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
            ring.append(picture[y, x0:x1 + 1:2])
    for x in (x0 - gap, x1 + gap):
        if 0 <= x < width:
            ring.append(picture[top:bottom + 1:2, x])
    if not ring:
        return None
    ring = numpy.sort(numpy.concatenate(ring))
    background = ring[len(ring) // 2]
    step = max(1, int(scale))
    inner = picture[top:bottom + 1:step, x0:x1 + 1:step].ravel()
    ratios = numpy.sort((numpy.maximum(inner, background) + 0.05) / (numpy.minimum(inner, background) + 0.05))
    # The strongest tenth of the box: the glyphs' strokes, not their edges.
    return ratios[int(len(ratios) * 0.9)]


def painted(node, parents=()):
    """Every visible node in the order the renderer draws it: the children
    under it (negative z) first, then the node, then the rest."""
    if not node.get("visible", True):
        return
    children = sorted(node.get("children", []), key=lambda c: c["z"])
    for child in children:
        if child["z"] < 0:
            yield from painted(child, parents + (node,))
    yield node, parents
    for child in children:
        if child["z"] >= 0:
            yield from painted(child, parents + (node,))


def meet(a, b):
    """The common part of two boxes, or None."""
    box = max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])
    return box if box[2] - box[0] > SLACK and box[3] - box[1] > SLACK else None


def clip_of(parents):
    """What the clipping nodes above a node leave of the plane."""
    box = (-math.inf, -math.inf, math.inf, math.inf)
    for p in parents:
        clip = p.get("state", {}).get("clip")
        if p["class"] == "ClippingNode" and clip:
            box = meet(box, (clip[0], clip[1], clip[0] + clip[2], clip[1] + clip[3]))
            if box is None:
                return None
    return box


def hides(cover, parents, box):
    """True when an opaque picture covers the box whole: the cells of its
    opacity grid under the box are all opaque, and neither it nor anything
    above it is see-through."""
    grid = cover.get("state", {}).get("opaque")
    if not grid or any(n.get("opacity", 255) < 255 for n in parents + (cover,)):
        return False
    m = cover["world"]
    a, b, c, d, tx, ty = m[0], m[1], m[4], m[5], m[12], m[13]
    det = a * d - b * c
    if abs(det) < 1e-9:
        return False
    xs, ys = [], []
    for x, y in ((box[0], box[1]), (box[2], box[1]), (box[0], box[3]), (box[2], box[3])):
        x, y = x - tx, y - ty
        xs.append((d * x - c * y) / det)
        ys.append((a * y - b * x) / det)
    width, height = cover["size"]
    if min(xs) < -SLACK or min(ys) < -SLACK or max(xs) > width + SLACK or max(ys) > height + SLACK:
        return False
    cells = len(grid)
    cols = range(max(0, int(min(xs) / width * cells)), min(cells, int(math.ceil(max(xs) / width * cells))))
    rows = range(max(0, int(min(ys) / height * cells)), min(cells, int(math.ceil(max(ys) / height * cells))))
    return all(grid[r][c] == "1" for r in rows for c in cols)


def dims(cover, parents, box):
    """True when a modal dim, one whose popup takes every touch, covers the
    box: what lies under it is inactive while it shows."""
    if not cover.get("state", {}).get("modal") or any(n.get("opacity", 255) == 0 for n in parents + (cover,)):
        return False
    return inside(box, corners(cover))


def visible_labels(scene):
    """The texts a player can see and use, each with its ancestors, its box
    and the part of its glyphs left after clipping: not faded out, not on a
    page scrolled away, not clipped away, not under an opaque picture nor
    under a modal dim."""
    w, h = scene["root"]["size"]
    roots = [scene["root"]] + ([scene["overlay"]] if scene.get("overlay") else [])
    order = [entry for root in roots for entry in painted(root)]
    drawn_at = {id(node): i for i, (node, _) in enumerate(order)}
    labels = []
    for node, parents in (entry for root in roots for entry in walk(root)):
        if "text" not in node or not node["text"].strip() or node.get("opacity", 255) == 0:
            continue
        if any(p.get("opacity", 255) == 0 for p in parents):
            continue
        box = corners(node)
        if box[2] < 0 or box[0] > w or box[3] < 0 or box[1] > h:
            continue  # on a page scrolled away
        clip = clip_of(parents)
        shown = clip and meet(glyph_box(node), clip)
        if not shown:
            continue  # clipped away
        above = [(cover, cover_parents) for cover, cover_parents in order[drawn_at[id(node)] + 1:]
                 if not any(p is node for p in cover_parents)]
        if any(hides(cover, cover_parents, shown) for cover, cover_parents in above):
            continue  # under an opaque picture
        if any(dims(cover, cover_parents, shown) for cover, cover_parents in above):
            continue  # behind a popup that takes every touch
        labels.append((node, parents, meet(box, clip), shown))
    return labels


def check(profile, language, road, scene, shot):
    faults = []
    w, h = scene["root"]["size"]
    window = (0, 0, w, h)
    minimum = MIN_POINTS["phone" if profile.startswith("phone") else "tablet"]
    picture = picture_luminance(shot)
    scale = picture.shape[1] / w
    labels = visible_labels(scene)
    for node, parents, box, glyphs in labels:
        text = node["text"].replace("\n", " ")
        where = "%s %s %s \"%s\"" % (profile, language, road, text)
        if not inside(box, window):
            faults.append(where + " leaves the window")
        panel = panel_of(parents)
        if panel is not None and not inside(glyphs, corners(panel)):
            faults.append(where + " leaves its panel " + panel["frame"])
        state = node.get("state", {})
        size = state.get("fontSize", 0) * scale_of(node)
        if "fontSize" in state and size < minimum - 0.01:
            faults.append(where + " is smaller than %d points" % minimum)
        large = size >= (LARGE_BOLD if "Bold" in state.get("face", "") else LARGE_REGULAR)
        bar = MIN_CONTRAST_LARGE if large else MIN_CONTRAST
        ratio = label_contrast(picture, scale, h, glyphs)
        if ratio is not None and ratio < bar:
            faults.append(where + " has contrast below %.1f" % bar)
    for i, (a, _, _, ba) in enumerate(labels):
        for b, _, _, bb in labels[i + 1:]:
            if a["text"] == b["text"]:
                continue  # a shadow under its text
            if min(ba[2], bb[2]) - max(ba[0], bb[0]) > SLACK and min(ba[3], bb[3]) - max(ba[1], bb[1]) > SLACK:
                faults.append("%s %s %s \"%s\" overlaps \"%s\"" % (profile, language, road,
                              a["text"].replace("\n", " "), b["text"].replace("\n", " ")))
    return faults, len(labels)


# What a fault line says after its text, and the short name of each kind.
KINDS = [(" leaves the window", "window"), (" leaves its panel", "panel"), (" is smaller than", "size"),
         (" has contrast below", "contrast"), (" overlaps ", "overlap")]


def kind_of(fault):
    """The kind of a fault line: from the end, since a text may hold anything."""
    return max(((fault.rfind(says), name) for says, name in KINDS), default=(-1, None))[1]


def summary(faults):
    """Comment lines counting the faults of each screen by kind, then of each kind."""
    per_screen, per_kind = {}, {}
    for fault in faults:
        screen, kind = fault.split(" ", 3)[2], kind_of(fault)
        per_screen[(screen, kind)] = per_screen.get((screen, kind), 0) + 1
        per_kind[kind] = per_kind.get(kind, 0) + 1
    lines = ["# %s %s: %d" % (screen, kind, n) for (screen, kind), n in sorted(per_screen.items())]
    return lines + ["# all %s: %d" % (kind, n) for kind, n in sorted(per_kind.items())]


def contact_sheet(shots, path, columns=8):
    """One PNG of small copies of the screenshots, each named under it."""
    from PIL import ImageDraw
    cell_w, cell_h, caption, margin = 256, 192, 16, 6
    rows = (len(shots) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * (cell_w + margin) + margin, rows * (cell_h + caption + margin) + margin),
                      (32, 32, 32))
    draw = ImageDraw.Draw(sheet)
    for i, (name, shot) in enumerate(shots):
        x = margin + (i % columns) * (cell_w + margin)
        y = margin + (i // columns) * (cell_h + caption + margin)
        with Image.open(shot) as image:
            sheet.paste(image.convert("RGB").resize((cell_w, cell_h), Image.BILINEAR), (x, y))
        draw.text((x + 2, y + cell_h + 2), name, fill=(230, 230, 230))
    sheet.save(path)
