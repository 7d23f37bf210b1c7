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
# A line's padding above and below its glyphs, a share of its height.
PAD = 0.2
# Less of a text than this share of its glyphs' height shows no whole letter.
LETTER = 0.5
# Points sampled across and along what is left of a text to find what covers hide.
SAMPLES_ALONG, SAMPLES_ACROSS = 32, 8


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


def affine(node):
    """The node's own points to window points: x' = a x + c y + tx, y' = b x + d y + ty."""
    m = node["world"]
    return m[0], m[1], m[4], m[5], m[12], m[13]


def to_local(node, x, y):
    """Window points (numbers or arrays) in the node's own points; None when it is flat."""
    a, b, c, d, tx, ty = affine(node)
    det = a * d - b * c
    if abs(det) < 1e-9:
        return None
    x, y = x - tx, y - ty
    return (d * x - c * y) / det, (a * y - b * x) / det


def window_box(node, box):
    """The window box around a box of the node's own points."""
    a, b, c, d, tx, ty = affine(node)
    xs = [a * x + c * y + tx for x in (box[0], box[2]) for y in (box[1], box[3])]
    ys = [b * x + d * y + ty for x in (box[0], box[2]) for y in (box[1], box[3])]
    return min(xs), min(ys), max(xs), max(ys)


def line_boxes(node):
    """The label's lines in its own points, each without the line's padding
    above and below the glyphs; wrapped labels dump their lines, the rest is
    one line as big as the label."""
    w, h = node["size"]
    lines = node.get("state", {}).get("lines") or [[0, 0, w, h]]
    return [(x0, y0 + (y1 - y0) * PAD, x1, y1 - (y1 - y0) * PAD) for x0, y0, x1, y1 in lines]


def glyph_box(node):
    """The window box of the label's glyphs, without the padding above and below its lines."""
    lines = line_boxes(node)
    return window_box(node, (min(b[0] for b in lines), min(b[1] for b in lines),
                             max(b[2] for b in lines), max(b[3] for b in lines)))


def picture_luminance(shot):
    """The screenshot as a grid of relative luminances, rows top-down."""
    with Image.open(shot) as image:
        rgb = numpy.asarray(image.convert("RGB"))
    return (0.2126 * CHANNEL[rgb[:, :, 0]] + 0.7152 * CHANNEL[rgb[:, :, 1]]) + 0.0722 * CHANNEL[rgb[:, :, 2]]


def box_contrast(picture, scale, height, box, hidden=None):
    """Contrast of a label's text against what is behind it. The background
    is read from a ring just outside the label's box, where the label itself
    draws nothing, but for what `hidden` (window points) says lies under a
    picture; the text is the part of the box that stands out most from that
    background."""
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
            ring += [(x, y) for x in range(x0, x1 + 1, 2)]
    for x in (x0 - gap, x1 + gap):
        if 0 <= x < width:
            ring += [(x, y) for y in range(top, bottom + 1, 2)]
    if hidden is not None and ring:
        # Not what lies under the pictures that cut the box.
        xs, ys = numpy.array(ring, float).T
        ring = [p for p, under in zip(ring, hidden((xs + 0.5) / scale, height - (ys + 0.5) / scale)) if not under]
    if not ring:
        return None
    ring = numpy.sort(numpy.array([picture[y, x] for x, y in ring]))
    background = ring[len(ring) // 2]
    step = max(1, int(scale))
    inner = picture[top:bottom + 1:step, x0:x1 + 1:step].ravel()
    ratios = numpy.sort((numpy.maximum(inner, background) + 0.05) / (numpy.minimum(inner, background) + 0.05))
    # The strongest tenth of the box: the glyphs' strokes, not their edges.
    return ratios[int(len(ratios) * 0.9)]


def upright(node):
    """True for a one-line label whose corners lie within a point of its window box."""
    a, b, c, d, _, _ = affine(node)
    w, h = node["size"]
    return not node.get("state", {}).get("lines") and abs(b) * w + abs(c) * h < 1


def label_contrast(picture, scale, height, box, node=None, clip=None, covers=()):
    """Contrast of a label's text against what is behind it. An upright line
    is read on the window box of what shows of its glyphs (`box`): `covers`
    are the opaque pictures that cut it, whose pixels are no background; a
    turned or wrapped label on its own quad and lines, leaving out what a
    clipping node cuts away and what the covers hide."""
    if node is None or upright(node):
        hidden = None
        if covers:
            def hidden(x, y):
                return numpy.logical_or.reduce([opaque_at(c, cp, x, y) for c, cp in covers])
        return box_contrast(picture, scale, height, box, hidden)
    return quad_contrast(picture, scale, height, node, clip, covers)


def quad_contrast(picture, scale, height, node, clip, covers):
    """The contrast of a label's text read along its own quad: the background
    is the median of a ring of pixels just outside its lines' box, in its own
    frame; the text the strongest tenth of the pixels inside its lines."""
    pixel_height, width = picture.shape
    lines = line_boxes(node)
    outer = (min(b[0] for b in lines), min(b[1] for b in lines), max(b[2] for b in lines), max(b[3] for b in lines))
    local, per_point = (lambda x, y: to_local(node, x, y)), scale_of(node)
    box = window_box(node, outer)
    gap = max(2, int(2 * scale))
    margin = (gap + 2) / scale
    x0, x1 = max(0, int((box[0] - margin) * scale)), min(width, int(math.ceil((box[2] + margin) * scale)))
    top = max(0, int((height - box[3] - margin) * scale))
    bottom = min(pixel_height, int(math.ceil((height - box[1] + margin) * scale)))
    if x1 - x0 < 2 or bottom - top < 2 or per_point <= 0:
        return None
    px, py = numpy.meshgrid(numpy.arange(x0, x1), numpy.arange(top, bottom))
    # Pixel centres in window points; window origin is bottom-left, picture rows run top-down.
    wx, wy = (px + 0.5) / scale, height - (py + 0.5) / scale
    u, v = local(wx, wy)
    inner = numpy.zeros(px.shape, bool)
    for lx0, ly0, lx1, ly1 in lines:
        inner |= (u >= lx0) & (u <= lx1) & (v >= ly0) & (v <= ly1)
    # How far outside the text, in pixels.
    away = numpy.maximum.reduce([outer[0] - u, u - outer[2], outer[1] - v, v - outer[3]]) * per_point * scale
    # The ring: pixels whose centres lie `gap` pixels out, give or take half a pixel.
    ring = (away >= gap - 0.5) & (away <= gap + 0.5)
    shown = numpy.ones(px.shape, bool)
    for cover, cover_parents in covers:
        shown &= ~opaque_at(cover, cover_parents, wx, wy)
    ring &= shown
    if clip is not None:
        shown &= (wx >= clip[0]) & (wx <= clip[2]) & (wy >= clip[1]) & (wy <= clip[3])
    step = max(1, int(scale))
    inner &= shown & (px % step == 0) & (py % step == 0)
    if inner.sum() < 4 or not ring.any():
        return None
    ring = numpy.sort(picture[top:bottom, x0:x1][ring])
    background = ring[len(ring) // 2]
    inner = picture[top:bottom, x0:x1][inner]
    ratios = numpy.sort((numpy.maximum(inner, background) + 0.05) / (numpy.minimum(inner, background) + 0.05))
    # The strongest tenth of the text: the glyphs' strokes, not their edges.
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


def opaque_grid(cover, parents):
    """The cover's opacity grid as rows of booleans, bottom row first; None
    when it has none or it or anything above it is see-through."""
    grid = cover.get("state", {}).get("opaque")
    if not grid or any(n.get("opacity", 255) < 255 for n in parents + (cover,)):
        return None
    return numpy.array([[cell == "1" for cell in row] for row in grid])


def opaque_at(cover, parents, x, y):
    """For window points (arrays), whether an opaque cell of the cover lies over each."""
    x, y = numpy.asarray(x, float), numpy.asarray(y, float)
    grid, out = opaque_grid(cover, parents), numpy.zeros(x.shape, bool)
    local = to_local(cover, x, y) if grid is not None else None
    if local is None:
        return out
    width, height = cover["size"]
    if width <= 0 or height <= 0:
        return out
    cells = len(grid)
    col = numpy.floor(local[0] / width * cells).astype(int)
    row = numpy.floor(local[1] / height * cells).astype(int)
    on = (col >= 0) & (col < cells) & (row >= 0) & (row < cells)
    out[on] = grid[row[on], col[on]]
    return out


def hides(cover, parents, box):
    """True when an opaque picture covers the box whole: the cells of its
    opacity grid under the box are all opaque, and neither it nor anything
    above it is see-through."""
    grid = opaque_grid(cover, parents)
    corners_in = to_local(cover, numpy.array([box[0], box[2], box[0], box[2]]),
                          numpy.array([box[1], box[1], box[3], box[3]])) if grid is not None else None
    if corners_in is None:
        return False
    xs, ys = corners_in
    width, height = cover["size"]
    if min(xs) < -SLACK or min(ys) < -SLACK or max(xs) > width + SLACK or max(ys) > height + SLACK:
        return False
    cells = len(grid)
    cols = range(max(0, int(min(xs) / width * cells)), min(cells, int(math.ceil(max(xs) / width * cells))))
    rows = range(max(0, int(min(ys) / height * cells)), min(cells, int(math.ceil(max(ys) / height * cells))))
    return all(grid[r][c] for r in rows for c in cols)


def uncovered(node, box, covers):
    """What covers leave of a text's window box: the box around the points
    they do not hide, sampled along and across it (None when less than a
    letter shows), and the covers that hide some of it."""
    xs = box[0] + (numpy.arange(SAMPLES_ALONG) + 0.5) * (box[2] - box[0]) / SAMPLES_ALONG
    ys = box[1] + (numpy.arange(SAMPLES_ACROSS) + 0.5) * (box[3] - box[1]) / SAMPLES_ACROSS
    x, y = numpy.meshgrid(xs, ys)
    hidden, hiding = numpy.zeros(x.shape, bool), []
    for cover, cover_parents in covers:
        under = opaque_at(cover, cover_parents, x, y)
        if under.any():
            hidden |= under
            hiding.append((cover, cover_parents))
    if not hiding:
        return box, []
    if hidden.all():
        return None, hiding
    cols, rows = numpy.nonzero((~hidden).any(axis=0))[0], numpy.nonzero((~hidden).any(axis=1))[0]
    dx, dy = (box[2] - box[0]) / SAMPLES_ALONG, (box[3] - box[1]) / SAMPLES_ACROSS
    left = (box[0] + cols[0] * dx, box[1] + rows[0] * dy, box[0] + (cols[-1] + 1) * dx, box[1] + (rows[-1] + 1) * dy)
    line = min(b[3] - b[1] for b in line_boxes(node)) * scale_of(node)
    if min(left[2] - left[0], left[3] - left[1]) < LETTER * line:
        return None, hiding
    return left, hiding


def dims(cover, parents, box):
    """True when a modal dim, one whose popup takes every touch, covers the
    box: what lies under it is inactive while it shows."""
    if not cover.get("state", {}).get("modal") or any(n.get("opacity", 255) == 0 for n in parents + (cover,)):
        return False
    return inside(box, corners(cover))


def visible_labels(scene):
    """The texts a player can see and use, each with its ancestors, its box,
    the part of its glyphs left after clipping and covering, and what may cut
    it (the clip box and the opaque pictures over it): not faded out, not on
    a page scrolled away, not clipped away, not under an opaque picture but
    for less than a letter, not under a modal dim."""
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
        if any(dims(cover, cover_parents, shown) for cover, cover_parents in above):
            continue  # behind a popup that takes every touch
        covers = [(cover, cover_parents) for cover, cover_parents in above
                  if opaque_grid(cover, cover_parents) is not None and meet(corners(cover), shown)]
        if any(hides(cover, cover_parents, shown) for cover, cover_parents in covers):
            continue  # under an opaque picture
        left, covers = uncovered(node, shown, covers)
        if left is None:
            continue  # no whole letter shows from under opaque pictures
        whole = meet(box, clip)
        # A cut side of the glyphs cuts the box there too.
        cut = tuple(left[i] if left[i] != shown[i] else whole[i] for i in range(4))
        # The covers that cut the glyphs' box; one that hides a corner only leaves the box whole.
        cutting = covers if left != shown else []
        labels.append((node, parents, cut, left, dict(clip=None if clip[0] == -math.inf else clip, covers=cutting)))
    return labels


def check(profile, language, road, scene, shot):
    faults = []
    w, h = scene["root"]["size"]
    window = (0, 0, w, h)
    minimum = MIN_POINTS["phone" if profile.startswith("phone") else "tablet"]
    picture = picture_luminance(shot)
    scale = picture.shape[1] / w
    labels = visible_labels(scene)
    for node, parents, box, glyphs, behind in labels:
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
        ratio = label_contrast(picture, scale, h, glyphs, node, behind["clip"], behind["covers"])
        if ratio is not None and ratio < bar:
            faults.append(where + " has contrast below %.1f" % bar)
    for i, (a, _, _, ba, _) in enumerate(labels):
        for b, _, _, bb, _ in labels[i + 1:]:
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
