"""What the sweep judges on one screen: each text inside the window and its
panel, none over another, none too small, and readable against the pixels
just outside its box; and the contact sheet of the screenshots."""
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


def check(profile, language, road, scene, shot):
    faults = []
    w, h = scene["root"]["size"]
    window = (0, 0, w, h)
    minimum = MIN_POINTS["phone" if profile.startswith("phone") else "tablet"]
    picture = picture_luminance(shot)
    scale = picture.shape[1] / w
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
