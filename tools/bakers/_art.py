"""Our own drawings of the game's pictures, in one warm look: cream paper,
kraft card, wood, pencil-brown ink, gold stars; red velvet for the stage.

draw(name, scale) returns a cairo ARGB32 surface of the picture named
`name` (base name, no extension) at `scale` times its tablet-pixel size."""
import math
import random

import cairo

from _artsizes import size_of

PAPER = (0.96, 0.92, 0.84)
PAPER_DARK = (0.88, 0.82, 0.70)
KRAFT = (0.85, 0.66, 0.42)
KRAFT_DARK = (0.62, 0.43, 0.24)
INK = (0.30, 0.20, 0.12)
WOOD = (0.62, 0.40, 0.22)
WOOD_DARK = (0.42, 0.26, 0.13)
GOLD = (0.96, 0.76, 0.24)
GOLD_DARK = (0.72, 0.50, 0.10)
RED = (0.72, 0.20, 0.16)
GREEN = (0.36, 0.60, 0.30)
BLUE = (0.22, 0.42, 0.66)
GREY = (0.55, 0.53, 0.50)
WHITE = (1, 1, 1)
FONT = "Open Sans"

PACK_COLOURS = {
    "normal": (0.95, 0.72, 0.20), "big": (0.95, 0.72, 0.20), "blue": BLUE, "green": GREEN,
    "medieval": (0.55, 0.20, 0.22), "military": (0.38, 0.45, 0.25), "scifi": (0.35, 0.75, 0.85),
    "xmas": (0.80, 0.15, 0.15), "animals": (0.70, 0.50, 0.25), "music": (0.20, 0.20, 0.22),
    "halloween": (0.95, 0.50, 0.10), "sample": (0.88, 0.74, 0.50), "transport": (0.95, 0.80, 0.10),
}

STAMP_TEXT = {"en": "IMPROVED!", "de": "VERBESSERT!", "fr": "AMÉLIORÉ !", "it": "MIGLIORATO!",
              "es": "¡MEJORADO!", "pt": "MELHOROU!", "ru": "ЛУЧШЕ!"}


# ------------------------------------------------------------ primitives

def rrect(c, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def vgrad(y0, y1, top, bottom, alpha=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top, alpha)
    g.add_color_stop_rgba(1, *bottom, alpha)
    return g


def shade(col, f):
    return tuple(max(0.0, min(1.0, v * f)) for v in col)


def star_path(c, cx, cy, r_out, r_in=None, points=5, rot=-math.pi / 2):
    r_in = r_in or r_out * 0.45
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        (c.move_to if i == 0 else c.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    c.close_path()


def text(c, s, cx, cy, size, col=INK, bold=True, outline=None, align="c"):
    c.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                       cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(size)
    ext = c.text_extents(s)
    x = cx - ext.width / 2 - ext.x_bearing if align == "c" else cx
    y = cy - ext.height / 2 - ext.y_bearing
    c.move_to(x, y)
    c.text_path(s)
    if outline:
        c.set_source_rgb(*outline[0])
        c.set_line_width(outline[1])
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.stroke_preserve()
    c.set_source_rgb(*col)
    c.fill()


def fit_text(c, s, cx, cy, max_w, size, **kw):
    c.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(size)
    w = c.text_extents(s).width
    if w > max_w:
        size *= max_w / w
    text(c, s, cx, cy, size, **kw)


def drop_shadow(c, draw_shape, dx, dy, alpha=0.25):
    c.save()
    c.translate(dx, dy)
    draw_shape()
    c.set_source_rgba(0, 0, 0, alpha)
    c.fill()
    c.restore()


def paper(c, x, y, w, h, r=None, col=PAPER, edge=KRAFT_DARK, shadow=True, lw=None):
    r = r if r is not None else min(w, h) * 0.08
    lw = lw or max(1.5, min(w, h) * 0.02)
    if shadow:
        drop_shadow(c, lambda: rrect(c, x + 1, y + 2, w - 2, h - 3, r), 0, max(1, h * 0.015))
    rrect(c, x + lw, y + lw, w - 2 * lw - 1, h - 2 * lw - 2, r)
    c.set_source(vgrad(y, y + h, col, shade(col, 0.93)))
    c.fill_preserve()
    c.set_source_rgb(*edge)
    c.set_line_width(lw)
    c.stroke()
    # faint ruled lines, the look of a notepad
    c.save()
    rrect(c, x + lw, y + lw, w - 2 * lw - 1, h - 2 * lw - 2, r)
    c.clip()
    c.set_source_rgba(*BLUE, 0.10)
    c.set_line_width(max(1, h * 0.004))
    step = max(12, h / 12)
    yy = y + step
    while yy < y + h:
        c.move_to(x, yy)
        c.line_to(x + w, yy)
        yy += step
    c.stroke()
    c.restore()


def button(c, w, h, col=KRAFT, r=None, round_=False):
    r = (min(w, h) / 2) if round_ else (r if r is not None else h * 0.3)
    lw = max(2, min(w, h) * 0.05)

    def shape():
        if round_:
            c.arc(w / 2, h / 2, min(w, h) / 2 - lw, 0, 2 * math.pi)
        else:
            rrect(c, lw, lw, w - 2 * lw, h - 2 * lw - lw, r)
    drop_shadow(c, shape, 0, lw * 0.8, 0.3)
    shape()
    c.set_source(vgrad(0, h, shade(col, 1.12), shade(col, 0.85)))
    c.fill_preserve()
    c.set_source_rgb(*shade(col, 0.55))
    c.set_line_width(lw)
    c.stroke()
    # highlight
    c.save()
    shape()
    c.clip()
    c.set_source(vgrad(0, h * 0.5, (1, 1, 1), (1, 1, 1), 0.0))
    g = cairo.LinearGradient(0, 0, 0, h * 0.55)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.45)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    c.set_source(g)
    c.rectangle(0, 0, w, h * 0.55)
    c.fill()
    c.restore()


# ------------------------------------------------------------ icons
# Icons draw into the unit box (0..1, 0..1) after c.scale(size, size).

def icon(c, kind, col=INK, lw=0.09):
    c.set_source_rgb(*col)
    c.set_line_width(lw)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    if kind in ("left", "right", "up", "down"):
        c.save()
        c.translate(0.5, 0.5)
        c.rotate({"right": 0, "down": math.pi / 2, "left": math.pi, "up": -math.pi / 2}[kind])
        c.move_to(-0.30, -0.12)
        c.line_to(0.02, -0.12)
        c.line_to(0.02, -0.30)
        c.line_to(0.34, 0.0)
        c.line_to(0.02, 0.30)
        c.line_to(0.02, 0.12)
        c.line_to(-0.30, 0.12)
        c.close_path()
        c.fill()
        c.restore()
    elif kind == "chevron":
        c.move_to(0.38, 0.2)
        c.line_to(0.66, 0.5)
        c.line_to(0.38, 0.8)
        c.set_line_width(lw * 1.6)
        c.stroke()
    elif kind == "restart":
        c.arc(0.5, 0.52, 0.27, -0.4 * math.pi, 1.35 * math.pi)
        c.stroke()
        a = -0.4 * math.pi
        x, y = 0.5 + 0.27 * math.cos(a), 0.52 + 0.27 * math.sin(a)
        c.move_to(x + 0.14, y - 0.02)
        c.line_to(x - 0.06, y - 0.14)
        c.line_to(x - 0.04, y + 0.12)
        c.close_path()
        c.fill()
    elif kind == "undo":
        c.arc(0.52, 0.56, 0.24, -math.pi * 0.95, math.pi * 0.6)
        c.stroke()
        c.move_to(0.16, 0.36)
        c.line_to(0.32, 0.62)
        c.line_to(0.42, 0.36)
        c.close_path()
        c.fill()
    elif kind == "bulb":
        c.arc(0.5, 0.42, 0.24, math.pi * 0.8, math.pi * 2.2)
        c.line_to(0.6, 0.72)
        c.line_to(0.4, 0.72)
        c.close_path()
        c.set_source_rgb(*GOLD)
        c.fill_preserve()
        c.set_source_rgb(*col)
        c.set_line_width(lw * 0.7)
        c.stroke()
        for yy in (0.79, 0.87):
            c.move_to(0.41, yy)
            c.line_to(0.59, yy)
        c.stroke()
    elif kind == "star":
        star_path(c, 0.5, 0.53, 0.44)
        c.set_source(vgrad(0.1, 0.9, shade(GOLD, 1.1), GOLD_DARK))
        c.fill_preserve()
        c.set_source_rgb(*shade(GOLD_DARK, 0.7))
        c.set_line_width(0.04)
        c.stroke()
    elif kind == "star_empty":
        star_path(c, 0.5, 0.53, 0.44)
        c.set_source_rgba(0, 0, 0, 0.25)
        c.fill_preserve()
        c.set_source_rgba(1, 1, 1, 0.6)
        c.set_line_width(0.04)
        c.stroke()
    elif kind == "lock":
        c.arc(0.5, 0.40, 0.17, math.pi, 2 * math.pi)
        c.set_line_width(lw * 1.1)
        c.stroke()
        rrect(c, 0.24, 0.40, 0.52, 0.42, 0.07)
        c.set_source(vgrad(0.4, 0.82, GOLD, GOLD_DARK))
        c.fill_preserve()
        c.set_source_rgb(*col)
        c.set_line_width(lw * 0.5)
        c.stroke()
        c.arc(0.5, 0.58, 0.05, 0, 2 * math.pi)
        c.fill()
    elif kind == "check":
        c.move_to(0.2, 0.52)
        c.line_to(0.42, 0.74)
        c.line_to(0.8, 0.28)
        c.set_line_width(lw * 1.6)
        c.stroke()
    elif kind == "cross":
        c.move_to(0.27, 0.27)
        c.line_to(0.73, 0.73)
        c.move_to(0.73, 0.27)
        c.line_to(0.27, 0.73)
        c.set_line_width(lw * 1.5)
        c.stroke()
    elif kind == "play":
        c.move_to(0.34, 0.22)
        c.line_to(0.80, 0.5)
        c.line_to(0.34, 0.78)
        c.close_path()
        c.fill()
    elif kind in ("speaker", "speaker_off"):
        c.move_to(0.16, 0.40)
        c.line_to(0.30, 0.40)
        c.line_to(0.50, 0.22)
        c.line_to(0.50, 0.78)
        c.line_to(0.30, 0.60)
        c.line_to(0.16, 0.60)
        c.close_path()
        c.fill()
        if kind == "speaker":
            for r in (0.14, 0.26):
                c.arc(0.52, 0.5, r, -0.3 * math.pi, 0.3 * math.pi)
                c.stroke()
        else:
            c.move_to(0.60, 0.36)
            c.line_to(0.84, 0.64)
            c.move_to(0.84, 0.36)
            c.line_to(0.60, 0.64)
            c.stroke()
    elif kind in ("note", "note_off"):
        c.arc(0.34, 0.70, 0.11, 0, 2 * math.pi)
        c.fill()
        c.arc(0.70, 0.62, 0.11, 0, 2 * math.pi)
        c.fill()
        c.move_to(0.44, 0.70)
        c.line_to(0.44, 0.22)
        c.line_to(0.80, 0.14)
        c.line_to(0.80, 0.62)
        c.stroke()
        if kind == "note_off":
            c.set_source_rgb(*RED)
            c.move_to(0.15, 0.15)
            c.line_to(0.85, 0.85)
            c.set_line_width(lw * 1.3)
            c.stroke()
    elif kind == "gear":
        c.save()
        c.translate(0.5, 0.5)
        for i in range(8):
            c.save()
            c.rotate(i * math.pi / 4)
            c.rectangle(-0.07, -0.42, 0.14, 0.16)
            c.restore()
        c.fill()
        c.arc(0, 0, 0.30, 0, 2 * math.pi)
        c.fill()
        c.set_source_rgba(*PAPER, 1)
        c.arc(0, 0, 0.12, 0, 2 * math.pi)
        c.fill()
        c.restore()
    elif kind == "cup":
        cup(c)
    elif kind == "podium":
        for i, (x, h) in enumerate(((0.14, 0.30), (0.38, 0.48), (0.62, 0.22))):
            c.rectangle(x, 0.85 - h, 0.24, h)
        c.fill()
    elif kind == "list":
        for i in range(3):
            c.arc(0.22, 0.28 + i * 0.22, 0.05, 0, 2 * math.pi)
            c.fill()
            c.move_to(0.36, 0.28 + i * 0.22)
            c.line_to(0.80, 0.28 + i * 0.22)
            c.stroke()
    elif kind == "cloud":
        for cx, cy, r in ((0.36, 0.56, 0.16), (0.54, 0.44, 0.2), (0.70, 0.58, 0.14)):
            c.arc(cx, cy, r, 0, 2 * math.pi)
            c.fill()
        c.rectangle(0.36, 0.56, 0.34, 0.16)
        c.fill()
    elif kind == "camera":
        rrect(c, 0.12, 0.30, 0.76, 0.50, 0.08)
        c.fill()
        c.rectangle(0.36, 0.22, 0.26, 0.10)
        c.fill()
        c.set_source_rgb(*PAPER)
        c.arc(0.5, 0.55, 0.16, 0, 2 * math.pi)
        c.fill()
        c.set_source_rgb(*col)
        c.arc(0.5, 0.55, 0.09, 0, 2 * math.pi)
        c.fill()
    elif kind == "photos":
        for i, off in enumerate((0.08, 0.0)):
            rrect(c, 0.16 + off, 0.22 - off, 0.62, 0.52, 0.05)
            c.set_source_rgb(*(PAPER if i else PAPER_DARK))
            c.fill_preserve()
            c.set_source_rgb(*col)
            c.set_line_width(lw * 0.6)
            c.stroke()
        c.move_to(0.22, 0.66)
        c.line_to(0.38, 0.44)
        c.line_to(0.50, 0.58)
        c.line_to(0.60, 0.48)
        c.line_to(0.72, 0.66)
        c.close_path()
        c.set_source_rgb(*GREEN)
        c.fill()
        c.set_source_rgb(*GOLD)
        c.arc(0.62, 0.34, 0.06, 0, 2 * math.pi)
        c.fill()
    elif kind == "pencil":
        c.save()
        c.translate(0.5, 0.5)
        c.rotate(-math.pi / 4)
        c.rectangle(-0.36, -0.09, 0.56, 0.18)
        c.set_source_rgb(*GOLD)
        c.fill_preserve()
        c.set_source_rgb(*col)
        c.set_line_width(lw * 0.5)
        c.stroke()
        c.move_to(0.20, -0.09)
        c.line_to(0.40, 0)
        c.line_to(0.20, 0.09)
        c.close_path()
        c.set_source_rgb(*PAPER_DARK)
        c.fill_preserve()
        c.set_source_rgb(*col)
        c.stroke()
        c.restore()
    elif kind == "save":
        c.move_to(0.5, 0.16)
        c.line_to(0.5, 0.56)
        c.stroke()
        c.move_to(0.32, 0.42)
        c.line_to(0.5, 0.60)
        c.line_to(0.68, 0.42)
        c.stroke()
        c.move_to(0.18, 0.56)
        c.line_to(0.18, 0.82)
        c.line_to(0.82, 0.82)
        c.line_to(0.82, 0.56)
        c.stroke()
    elif kind == "share":
        for x, y in ((0.28, 0.5), (0.72, 0.26), (0.72, 0.74)):
            c.arc(x, y, 0.10, 0, 2 * math.pi)
            c.fill()
        c.move_to(0.28, 0.5)
        c.line_to(0.72, 0.26)
        c.move_to(0.28, 0.5)
        c.line_to(0.72, 0.74)
        c.stroke()
    elif kind == "email":
        rrect(c, 0.14, 0.26, 0.72, 0.48, 0.05)
        c.set_source_rgb(*PAPER)
        c.fill_preserve()
        c.set_source_rgb(*col)
        c.stroke()
        c.move_to(0.14, 0.28)
        c.line_to(0.5, 0.54)
        c.line_to(0.86, 0.28)
        c.stroke()
    elif kind == "facebook":
        rrect(c, 0.14, 0.14, 0.72, 0.72, 0.12)
        c.set_source_rgb(0.23, 0.35, 0.60)
        c.fill()
        text(c, "f", 0.56, 0.56, 0.7, col=WHITE)
    elif kind == "twitter":
        c.arc(0.5, 0.5, 0.38, 0, 2 * math.pi)
        c.set_source_rgb(0.33, 0.67, 0.93)
        c.fill()
        c.set_source_rgb(*WHITE)
        c.move_to(0.26, 0.56)
        c.curve_to(0.36, 0.72, 0.62, 0.70, 0.70, 0.44)
        c.line_to(0.76, 0.36)
        c.line_to(0.66, 0.38)
        c.curve_to(0.58, 0.28, 0.46, 0.36, 0.50, 0.46)
        c.curve_to(0.42, 0.46, 0.34, 0.40, 0.30, 0.36)
        c.curve_to(0.28, 0.46, 0.32, 0.52, 0.36, 0.54)
        c.close_path()
        c.fill()
    elif kind == "palette":
        c.arc(0.5, 0.5, 0.36, 0, 2 * math.pi)
        c.set_source_rgb(*KRAFT)
        c.fill()
        for (x, y), colr in zip(((0.34, 0.38), (0.52, 0.30), (0.68, 0.42), (0.62, 0.62)),
                                (RED, GOLD, GREEN, BLUE)):
            c.set_source_rgb(*colr)
            c.arc(x, y, 0.07, 0, 2 * math.pi)
            c.fill()
        c.set_source_rgb(*PAPER)
        c.arc(0.38, 0.62, 0.07, 0, 2 * math.pi)
        c.fill()
    elif kind == "spinner":
        for i in range(12):
            a = i * math.pi / 6
            c.set_source_rgba(*WHITE, 0.15 + 0.85 * i / 11)
            c.move_to(0.5 + 0.2 * math.cos(a), 0.5 + 0.2 * math.sin(a))
            c.line_to(0.5 + 0.38 * math.cos(a), 0.5 + 0.38 * math.sin(a))
            c.stroke()
    elif kind == "clock":
        c.arc(0.5, 0.5, 0.36, 0, 2 * math.pi)
        c.set_source_rgb(*PAPER)
        c.fill_preserve()
        c.set_source_rgb(*col)
        c.stroke()
        c.move_to(0.5, 0.5)
        c.line_to(0.5, 0.26)
        c.move_to(0.5, 0.5)
        c.line_to(0.66, 0.58)
        c.stroke()
    elif kind == "trophy_small":
        cup(c)
    elif kind == "plus":
        c.move_to(0.5, 0.22)
        c.line_to(0.5, 0.78)
        c.move_to(0.22, 0.5)
        c.line_to(0.78, 0.5)
        c.set_line_width(lw * 1.5)
        c.stroke()


def cup(c, body=GOLD, dark=GOLD_DARK, emblem=None):
    """A trophy cup in the unit box."""
    g = cairo.LinearGradient(0.2, 0, 0.8, 0)
    g.add_color_stop_rgb(0, *dark)
    g.add_color_stop_rgb(0.35, *shade(body, 1.15))
    g.add_color_stop_rgb(1, *dark)
    c.set_line_width(0.05)
    # handles
    c.set_source_rgb(*dark)
    c.arc(0.25, 0.34, 0.11, math.pi * 0.5, math.pi * 1.5)
    c.stroke()
    c.arc(0.75, 0.34, 0.11, -math.pi * 0.5, math.pi * 0.5)
    c.stroke()
    # bowl
    c.move_to(0.22, 0.16)
    c.line_to(0.78, 0.16)
    c.curve_to(0.78, 0.46, 0.64, 0.58, 0.5, 0.60)
    c.curve_to(0.36, 0.58, 0.22, 0.46, 0.22, 0.16)
    c.close_path()
    c.set_source(g)
    c.fill()
    # stem and base
    c.rectangle(0.45, 0.58, 0.10, 0.16)
    c.fill()
    rrect(c, 0.28, 0.74, 0.44, 0.08, 0.02)
    c.fill()
    rrect(c, 0.24, 0.82, 0.52, 0.09, 0.02)
    c.set_source_rgb(*WOOD_DARK)
    c.fill()
    if emblem:
        c.save()
        c.translate(0.36, 0.20)
        c.scale(0.28, 0.28)
        emblem(c)
        c.restore()


# ------------------------------------------------------------ trophies

def emblem_for(name):
    def draw(kind, col=INK):
        return lambda c: icon(c, kind, col)

    def tower(c):
        c.set_source_rgb(*INK)
        c.move_to(0.5, 0.02)
        c.line_to(0.86, 0.98)
        c.line_to(0.66, 0.98)
        c.curve_to(0.6, 0.7, 0.4, 0.7, 0.34, 0.98)
        c.line_to(0.14, 0.98)
        c.close_path()
        c.fill()

    def rocket(c):
        c.set_source_rgb(*INK)
        c.move_to(0.5, 0.02)
        c.curve_to(0.78, 0.24, 0.74, 0.6, 0.66, 0.78)
        c.line_to(0.34, 0.78)
        c.curve_to(0.26, 0.6, 0.22, 0.24, 0.5, 0.02)
        c.fill()
        c.move_to(0.34, 0.6)
        c.line_to(0.16, 0.92)
        c.line_to(0.36, 0.8)
        c.move_to(0.66, 0.6)
        c.line_to(0.84, 0.92)
        c.line_to(0.64, 0.8)
        c.fill()

    def chip(c):
        c.set_source_rgb(*INK)
        c.rectangle(0.24, 0.24, 0.52, 0.52)
        c.fill()
        c.set_line_width(0.07)
        for i in range(3):
            v = 0.32 + i * 0.18
            for a, b, x, y in ((v, 0.08, v, 0.24), (v, 0.76, v, 0.92), (0.08, v, 0.24, v), (0.76, v, 0.92, v)):
                c.move_to(a, b)
                c.line_to(x, y)
        c.stroke()

    def shield(c):
        c.set_source_rgb(*RED)
        c.move_to(0.14, 0.1)
        c.line_to(0.86, 0.1)
        c.curve_to(0.86, 0.6, 0.7, 0.8, 0.5, 0.96)
        c.curve_to(0.3, 0.8, 0.14, 0.6, 0.14, 0.1)
        c.fill()
        c.set_source_rgb(*PAPER)
        c.rectangle(0.44, 0.18, 0.12, 0.6)
        c.rectangle(0.24, 0.36, 0.52, 0.12)
        c.fill()

    def medal(c):
        c.set_source_rgb(*RED)
        c.move_to(0.3, 0.0)
        c.line_to(0.5, 0.4)
        c.line_to(0.7, 0.0)
        c.fill()
        c.set_source_rgb(*INK)
        star_path(c, 0.5, 0.64, 0.34)
        c.fill()

    def car(c):
        c.set_source_rgb(*RED)
        rrect(c, 0.06, 0.44, 0.88, 0.28, 0.08)
        c.fill()
        c.move_to(0.24, 0.46)
        c.line_to(0.34, 0.22)
        c.line_to(0.66, 0.22)
        c.line_to(0.78, 0.46)
        c.fill()
        c.set_source_rgb(*INK)
        for x in (0.28, 0.72):
            c.arc(x, 0.74, 0.11, 0, 2 * math.pi)
            c.fill()

    def tree(c):
        c.set_source_rgb(*GREEN)
        for i, (y, w) in enumerate(((0.05, 0.24), (0.28, 0.34), (0.52, 0.44))):
            c.move_to(0.5, y)
            c.line_to(0.5 + w, y + 0.32)
            c.line_to(0.5 - w, y + 0.32)
            c.close_path()
            c.fill()
        c.set_source_rgb(*WOOD_DARK)
        c.rectangle(0.43, 0.84, 0.14, 0.14)
        c.fill()

    def paw(c):
        c.set_source_rgb(*INK)
        c.arc(0.5, 0.66, 0.2, 0, 2 * math.pi)
        c.fill()
        for x, y in ((0.2, 0.4), (0.38, 0.22), (0.62, 0.22), (0.8, 0.4)):
            c.arc(x, y, 0.1, 0, 2 * math.pi)
            c.fill()

    def heart(c):
        c.set_source_rgb(*RED)
        c.move_to(0.5, 0.92)
        c.curve_to(0.0, 0.5, 0.1, 0.02, 0.5, 0.28)
        c.curve_to(0.9, 0.02, 1.0, 0.5, 0.5, 0.92)
        c.fill()

    def pumpkin(c):
        c.set_source_rgb(0.95, 0.5, 0.1)
        for x in (0.34, 0.66, 0.5):
            c.save()
            c.translate(x, 0.58)
            c.scale(0.22, 0.34)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
            c.fill()
        c.set_source_rgb(*GREEN)
        c.rectangle(0.46, 0.12, 0.08, 0.14)
        c.fill()
        c.set_source_rgb(*INK)
        for x in (0.38, 0.62):
            c.move_to(x - 0.06, 0.56)
            c.line_to(x + 0.06, 0.56)
            c.line_to(x, 0.46)
            c.fill()

    def laurel(c):
        c.set_source_rgb(*INK)
        star_path(c, 0.5, 0.5, 0.46)
        c.fill()

    def first(c):
        text(c, "1", 0.5, 0.5, 1.0, col=INK)

    return {
        "facebook": draw("facebook"), "tutorial": first, "eiffel_tower": tower, "hitech": chip,
        "medieval": shield, "military": medal, "space": rocket, "tech": draw("gear"),
        "car": car, "allpacks": laurel, "xmas": tree, "animals": paw,
        "recommendation": heart, "music": draw("note"), "halloween": pumpkin,
    }.get(name)


def draw_trophy(c, w, h, which):
    c.save()
    # pedestal glow
    g = cairo.RadialGradient(w / 2, h * 0.88, 1, w / 2, h * 0.88, w * 0.5)
    g.add_color_stop_rgba(0, 1, 0.95, 0.8, 0.35)
    g.add_color_stop_rgba(1, 1, 0.95, 0.8, 0)
    c.set_source(g)
    c.rectangle(0, 0, w, h)
    c.fill()
    c.scale(w, h)
    if which == "locked":
        cup(c, body=GREY, dark=shade(GREY, 0.6))
        c.save()
        c.translate(0.32, 0.14)
        c.scale(0.36, 0.36)
        icon(c, "lock")
        c.restore()
    else:
        cup(c, emblem=emblem_for(which))
    c.restore()


# ------------------------------------------------------------ big pieces

def pencil(c, w, h, col):
    tip = h * 2.2
    body = w - tip - h * 0.8
    y0, y1 = h * 0.15, h * 0.85
    # eraser and ferrule
    rrect(c, 0, y0, h * 0.5, y1 - y0, h * 0.12)
    c.set_source_rgb(0.93, 0.55, 0.55)
    c.fill()
    c.rectangle(h * 0.4, y0, h * 0.45, y1 - y0)
    c.set_source(vgrad(y0, y1, (0.85, 0.85, 0.82), (0.55, 0.55, 0.52)))
    c.fill()
    # body with facets
    x0 = h * 0.85
    c.rectangle(x0, y0, body, y1 - y0)
    c.set_source(vgrad(y0, y1, shade(col, 1.2), shade(col, 0.75)))
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.25)
    c.rectangle(x0, y0 + (y1 - y0) * 0.2, body, (y1 - y0) * 0.15)
    c.fill()
    # sharpened wood and lead
    xt = x0 + body
    c.move_to(xt, y0)
    c.line_to(w - h * 0.1, h / 2)
    c.line_to(xt, y1)
    c.close_path()
    c.set_source_rgb(0.93, 0.80, 0.60)
    c.fill()
    c.move_to(w - tip * 0.35, h / 2 - h * 0.12)
    c.line_to(w, h / 2)
    c.line_to(w - tip * 0.35, h / 2 + h * 0.12)
    c.close_path()
    c.set_source_rgb(*shade(col, 0.5) if col != PACK_COLOURS["normal"] else (0.2, 0.2, 0.2))
    c.fill()


def ruler(c, w, h, col, kind):
    rrect(c, 1, 1, w - 2, h - 2, h * 0.08)
    if kind in ("scifi",):
        c.set_source_rgba(*col, 0.55)
    else:
        c.set_source(vgrad(0, h, shade(col, 1.1), shade(col, 0.85)))
    c.fill_preserve()
    c.set_source_rgb(*shade(col, 0.5))
    c.set_line_width(max(1, h * 0.03))
    c.stroke()
    c.set_source_rgba(*INK, 0.85)
    step = w / 60.0
    for i in range(1, 60):
        x = i * step
        L = h * (0.42 if i % 10 == 0 else 0.28 if i % 5 == 0 else 0.16)
        c.move_to(x, 2)
        c.line_to(x, 2 + L)
    c.set_line_width(max(1, h * 0.02))
    c.stroke()
    for i in range(1, 6):
        text(c, str(i), i * step * 10, h * 0.62, h * 0.22, col=INK, bold=False)
    if kind == "xmas":
        for i in range(5):
            c.set_source_rgb(*WHITE)
            snowflake_shape(c, w * (0.1 + i * 0.2), h * 0.84, h * 0.1)
    elif kind == "halloween":
        c.set_source_rgb(0.2, 0.1, 0.05)
        for i in range(6):
            c.arc(w * (0.08 + i * 0.17), h * 0.85, h * 0.05, 0, 2 * math.pi)
            c.fill()
    elif kind == "music":
        c.set_source_rgba(*WHITE, 0.6)
        for i in range(5):
            c.move_to(0, h * (0.7 + i * 0.05))
            c.line_to(w, h * (0.7 + i * 0.05))
        c.set_line_width(max(1, h * 0.01))
        c.stroke()
    elif kind == "medieval":
        c.set_source_rgb(*GOLD)
        c.rectangle(0, h * 0.8, w, h * 0.06)
        c.fill()
    elif kind == "military":
        rnd = random.Random(7)
        for _ in range(30):
            c.set_source_rgba(*shade(col, rnd.uniform(0.6, 1.2)), 0.5)
            c.arc(rnd.uniform(0, w), rnd.uniform(h * 0.6, h), rnd.uniform(h * 0.05, h * 0.12), 0, 2 * math.pi)
            c.fill()
    elif kind == "transport":
        for i in range(0, int(w / (h * 0.3))):
            if i % 2 == 0:
                c.set_source_rgb(0.1, 0.1, 0.1)
                c.rectangle(i * h * 0.3, h * 0.78, h * 0.3, h * 0.12)
                c.fill()
    elif kind == "animals":
        c.set_source_rgba(*INK, 0.35)
        for i in range(8):
            c.arc(w * (0.06 + i * 0.12), h * 0.82, h * 0.05, 0, 2 * math.pi)
            c.fill()


def snowflake_shape(c, cx, cy, r, arms=6, style=0):
    c.save()
    c.translate(cx, cy)
    c.set_line_width(max(1, r * 0.16))
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(arms):
        c.save()
        c.rotate(i * 2 * math.pi / arms)
        c.move_to(0, 0)
        c.line_to(0, -r)
        if style in (0, 2):
            c.move_to(0, -r * 0.55)
            c.line_to(r * 0.25, -r * 0.8)
            c.move_to(0, -r * 0.55)
            c.line_to(-r * 0.25, -r * 0.8)
        if style in (1, 2):
            c.move_to(0, -r * 0.3)
            c.line_to(r * 0.18, -r * 0.45)
            c.move_to(0, -r * 0.3)
            c.line_to(-r * 0.18, -r * 0.45)
        c.restore()
    c.stroke()
    c.restore()


def curtain(c, w, h, left):
    c.save()
    if not left:
        c.translate(w, 0)
        c.scale(-1, 1)
    folds = 7
    g = cairo.LinearGradient(0, 0, w, 0)
    for i in range(folds * 2 + 1):
        f = 0.55 + 0.45 * (0.5 + 0.5 * math.cos(i * math.pi))
        g.add_color_stop_rgb(i / (folds * 2), *shade(RED, f))
    c.rectangle(0, 0, w, h)
    c.set_source(g)
    c.fill()
    # gold fringe at the inner edge
    c.set_source(vgrad(0, h, GOLD, GOLD_DARK))
    c.rectangle(w - w * 0.04, 0, w * 0.04, h)
    c.fill()
    g2 = cairo.LinearGradient(0, 0, 0, h)
    g2.add_color_stop_rgba(0, 0, 0, 0, 0.35)
    g2.add_color_stop_rgba(0.2, 0, 0, 0, 0)
    g2.add_color_stop_rgba(1, 0, 0, 0, 0.25)
    c.set_source(g2)
    c.rectangle(0, 0, w, h)
    c.fill()
    c.restore()


def spotlight(c, w, h):
    c.move_to(w * 0.42, 0)
    c.line_to(w * 0.58, 0)
    c.line_to(w, h * 0.92)
    c.curve_to(w * 0.8, h * 1.0, w * 0.2, h * 1.0, 0, h * 0.92)
    c.close_path()
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, 1, 0.97, 0.85, 0.05)
    g.add_color_stop_rgba(1, 1, 0.97, 0.85, 0.45)
    c.set_source(g)
    c.fill()
    c.save()
    c.translate(w / 2, h * 0.93)
    c.scale(w * 0.5, h * 0.06)
    rg = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    rg.add_color_stop_rgba(0, 1, 0.97, 0.85, 0.7)
    rg.add_color_stop_rgba(1, 1, 0.97, 0.85, 0)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.set_source(rg)
    c.fill()
    c.restore()


def hole(c, w, h, cx, cy, rx, ry):
    """Black with a soft-edged elliptical window (tutorial spotlights)."""
    c.set_source_rgba(0, 0, 0, 0.75)
    c.paint()
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    rg = cairo.RadialGradient(0, 0, 0.0, 0, 0, 1)
    rg.add_color_stop_rgba(0, 0, 0, 0, 1)
    rg.add_color_stop_rgba(0.75, 0, 0, 0, 1)
    rg.add_color_stop_rgba(1, 0, 0, 0, 0)
    c.set_operator(cairo.OPERATOR_DEST_OUT)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.set_source(rg)
    c.fill()
    c.restore()


def logo(c, w, h):
    c.save()
    c.translate(w / 2, h * 0.46)
    c.rotate(-0.04)
    for i, (dx, col) in enumerate(((6, WOOD_DARK), (3, KRAFT_DARK), (0, GOLD))):
        c.save()
        c.translate(dx * w / 640, dx * w / 640)
        text(c, "Plandrel", 0, 0, h * 0.46, col=col,
             outline=((0.25, 0.15, 0.07), h * 0.03) if i == 2 else None)
        c.restore()
    c.restore()
    c.save()
    c.translate(w * 0.80, h * 0.80)
    c.rotate(0.12)
    rrect(c, -w * 0.09, -h * 0.15, w * 0.18, h * 0.30, h * 0.05)
    c.set_source_rgb(*RED)
    c.fill()
    text(c, "3D", 0, 0, h * 0.22, col=WHITE)
    c.restore()
    # a pencil underline
    c.save()
    c.translate(w * 0.08, h * 0.78)
    pencil(c, w * 0.6, h * 0.09, PACK_COLOURS["normal"])
    c.restore()


# ------------------------------------------------------------ dispatcher

def _segments(c, w, h, n, lit, labels=None):
    paper(c, 0, 0, w, h, r=h * 0.35, col=KRAFT, edge=KRAFT_DARK)
    seg = (w - 20) / n
    for i in range(n):
        x = 10 + i * seg
        if i + 1 == lit:
            rrect(c, x + 3, 8, seg - 6, h - 18, h * 0.3)
            c.set_source(vgrad(8, h - 10, shade(GOLD, 1.1), GOLD_DARK))
            c.fill()
        if labels:
            c.save()
            c.translate(x + seg / 2 - h * 0.25, h * 0.2)
            c.scale(h * 0.5, h * 0.5)
            icon(c, labels[i], INK)
            c.restore()
        elif i:
            c.set_source_rgba(*INK, 0.3)
            c.move_to(x, 12)
            c.line_to(x, h - 16)
            c.set_line_width(2)
            c.stroke()


def _icon_button(c, w, h, kind, col=KRAFT, round_=True, ink=INK):
    button(c, w, h, col=col, round_=round_)
    s = min(w, h) * 0.6
    c.save()
    c.translate((w - s) / 2, (h - s) / 2 - min(w, h) * 0.02)
    c.scale(s, s)
    icon(c, kind, ink)
    c.restore()


def _icon(c, w, h, kind, col=INK):
    s = min(w, h)
    c.save()
    c.translate((w - s) / 2, (h - s) / 2)
    c.scale(s, s)
    icon(c, kind, col)
    c.restore()


def draw(name, scale):
    w0, h0 = size_of(name)
    w, h = max(1, int(round(w0 * scale))), max(1, int(round(h0 * scale)))
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(surf)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    paint(c, name, w, h, scale)
    surf.flush()
    return surf


def paint(c, n, w, h, s):
    if n.startswith("hud_star_mask_"):
        k = int(n.rsplit("_", 1)[1])
        c.save()
        c.scale(w, h)
        icon(c, "star_empty")
        c.move_to(0.5, 0.5)
        c.arc(0.5, 0.5, 0.8, -math.pi / 2, -math.pi / 2 + 2 * math.pi * k / 100)
        c.close_path()
        c.clip()
        icon(c, "star")
        c.restore()
        return
    if n.startswith("trophy_"):
        draw_trophy(c, w, h, n[len("trophy_"):])
        return
    if n.startswith("pencil_"):
        pencil(c, w, h, PACK_COLOURS[n[7:]])
        return
    if n.startswith("ruler_"):
        ruler(c, w, h, PACK_COLOURS.get(n[6:], PACK_COLOURS["sample"]), n[6:])
        return
    if n.startswith("snowflake_0"):
        k = int(n[-1])
        c.set_source_rgba(1, 1, 1, 0.95)
        snowflake_shape(c, w / 2, h / 2, min(w, h) * 0.45, style=k % 3)
        return
    if n.startswith("result_improved_stamp_"):
        lang = n.rsplit("_", 1)[1]
        c.save()
        c.translate(w / 2, h / 2)
        c.rotate(-0.18)
        rrect(c, -w * 0.45, -h * 0.32, w * 0.9, h * 0.64, h * 0.08)
        c.set_source_rgba(*RED, 0.9)
        c.set_line_width(h * 0.06)
        c.stroke()
        fit_text(c, STAMP_TEXT.get(lang, STAMP_TEXT["en"]), 0, 0, w * 0.8, h * 0.3, col=RED)
        c.restore()
        return
    if n.startswith("menubutton_frame"):
        k = int(n[-1])
        rnd = random.Random(k)
        for _ in range(4):
            x, y, r = rnd.uniform(0.2, 0.8) * w, rnd.uniform(0.2, 0.8) * h, rnd.uniform(0.05, 0.12) * w
            g = cairo.RadialGradient(x, y, 0, x, y, r)
            g.add_color_stop_rgba(0, 1, 1, 0.9, 0.9)
            g.add_color_stop_rgba(1, 1, 1, 0.9, 0)
            c.set_source(g)
            star_path(c, x, y, r, r * 0.25, points=4, rot=0)
            c.fill()
        return
    if n.startswith("tutorial_highlight_0"):
        hole(c, w, h, w / 2, h / 2, w * 0.46, h * 0.46)
        return
    if n.startswith("hud_groupselect_"):
        parts = n.split("_")
        count = int(parts[2])
        _segments(c, w, h, count, 0 if parts[3] == "body" else int(parts[3]))
        return
    if n.startswith("levelselect_modewitch_"):
        _segments(c, w, h, 3, int(n[-1]))
        return
    if n.startswith("levelselect_statswitch_"):
        _segments(c, w, h, 3, int(n[-1]), labels=["clock", "star", "list"])
        return
    fn = PAINTERS.get(n)
    if fn is None:
        raise KeyError(f"no drawing for {n}")
    fn(c, w, h)


def _label_plate(c, w, h, col=KRAFT):
    paper(c, 0, 0, w, h, r=h * 0.3, col=col, edge=shade(col, 0.6))


def _panel(c, w, h):
    paper(c, 0, 0, w, h)


def _dark_panel(c, w, h):
    rrect(c, 2, 2, w - 4, h - 4, min(w, h) * 0.12)
    c.set_source_rgba(0.15, 0.10, 0.06, 0.78)
    c.fill_preserve()
    c.set_source_rgba(*PAPER, 0.6)
    c.set_line_width(max(2, min(w, h) * 0.02))
    c.stroke()


def _bar(c, w, h, full):
    rrect(c, 1, 1, w - 2, h - 2, h / 2 - 1)
    if full:
        c.set_source(vgrad(0, h, shade(GREEN, 1.3), shade(GREEN, 0.8)))
    else:
        c.set_source_rgba(0.15, 0.1, 0.05, 0.55)
    c.fill_preserve()
    c.set_source_rgba(*PAPER, 0.8)
    c.set_line_width(max(1, h * 0.1))
    c.stroke()


def _card(c, w, h, title=None, col=PAPER):
    paper(c, 0, 0, w, h, r=min(w, h) * 0.05, col=col)
    # the title band, as on the pack cards
    c.save()
    rrect(c, w * 0.012, h * 0.012, w * 0.976, h * 0.976, min(w, h) * 0.05)
    c.clip()
    c.rectangle(0, 0, w, h * 0.185)
    c.set_source(vgrad(0, h * 0.185, KRAFT, KRAFT_DARK))
    c.fill()
    c.restore()
    if title:
        fit_text(c, title, w / 2, h * 0.5, w * 0.8, h * 0.14, col=INK)


def _back_button(c, w, h):
    _label_plate(c, w, h)
    c.save()
    c.translate(h * 0.15, h * 0.2)
    c.scale(h * 0.6, h * 0.6)
    icon(c, "left", INK)
    c.restore()


def _thumb_noimage(c, w, h):
    paper(c, 0, 0, w, h, col=PAPER_DARK)
    c.save()
    c.translate(w * 0.3, h * 0.15)
    c.scale(h * 0.7, h * 0.7)
    icon(c, "photos", INK)
    c.restore()


def _desk_card(c, w, h):
    # the settings screens' sheet of paper, pinned to the desk
    paper(c, 0, 0, w, h, r=w * 0.02)
    for x in (w * 0.06, w * 0.94):
        c.arc(x, h * 0.06, w * 0.012, 0, 2 * math.pi)
        c.set_source_rgb(*RED)
        c.fill()


def _eyes(c, w, h):
    for x in (w * 0.3, w * 0.7):
        g = cairo.RadialGradient(x, h / 2, 0, x, h / 2, h * 0.45)
        g.add_color_stop_rgba(0, 1, 0.9, 0.2, 1)
        g.add_color_stop_rgba(0.4, 1, 0.6, 0.0, 0.8)
        g.add_color_stop_rgba(1, 1, 0.4, 0.0, 0)
        c.set_source(g)
        c.save()
        c.translate(x, h / 2)
        c.scale(h * 0.45, h * 0.3)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.fill()


def _brush(c, w, h):
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, w / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.7, 1, 1, 1, 0.8)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.paint()


def _fill(col, alpha=1.0):
    def f(c, w, h):
        c.set_source_rgba(*col, alpha)
        c.paint()
    return f


def _usepicture(c, w, h):
    paper(c, 0, 0, w, h, r=w * 0.1, col=KRAFT, edge=KRAFT_DARK)
    rrect(c, w * 0.12, h * 0.12, w * 0.76, h * 0.6, w * 0.06)
    c.set_source_rgba(*PAPER, 0.9)
    c.fill()


def _gk_banner(c, w, h):
    rrect(c, 1, 1, w - 2, h - 2, h * 0.25)
    c.set_source(vgrad(0, h, (0.30, 0.22, 0.15), (0.18, 0.12, 0.08)))
    c.fill_preserve()
    c.set_source_rgba(*GOLD, 0.8)
    c.set_line_width(2)
    c.stroke()


def _tag_plate(c, w, h, label=None):
    paper(c, 0, 0, w, h, r=h * 0.25)
    c.arc(h * 0.35, h / 2, h * 0.09, 0, 2 * math.pi)
    c.set_source_rgb(*KRAFT_DARK)
    c.fill()


def _copyright(c, w, h):
    text(c, "© 2026 Morvane Studio", w / 2, h / 2, h * 0.62, col=PAPER, bold=False)


def _tutorial_line(c, w, h):
    c.set_source_rgba(*WHITE, 0.9)
    c.set_line_width(h * 0.08)
    c.set_dash([h * 0.18, h * 0.12])
    c.move_to(w * 0.05, h * 0.7)
    c.curve_to(w * 0.35, h * 0.1, w * 0.65, h * 0.1, w * 0.9, h * 0.5)
    c.stroke()
    c.set_dash([])
    c.move_to(w * 0.97, h * 0.68)
    c.line_to(w * 0.84, h * 0.72)
    c.line_to(w * 0.92, h * 0.36)
    c.close_path()
    c.fill()


def _fingertip(c, w, h):
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, w / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.95)
    g.add_color_stop_rgba(0.6, 1, 1, 1, 0.6)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.paint()
    c.arc(w / 2, h / 2, w * 0.3, 0, 2 * math.pi)
    c.set_source_rgba(*GOLD_DARK, 0.8)
    c.set_line_width(w * 0.05)
    c.stroke()


def _curved_arrow(c, w, h):
    c.set_source_rgba(*WHITE, 0.95)
    c.set_line_width(w * 0.09)
    c.arc(w / 2, h * 0.9, w * 0.45, -math.pi * 0.85, -math.pi * 0.2)
    c.stroke()
    a = -math.pi * 0.2
    x, y = w / 2 + w * 0.45 * math.cos(a), h * 0.9 + w * 0.45 * math.sin(a)
    c.move_to(x + w * 0.12, y - h * 0.02)
    c.line_to(x - w * 0.06, y - h * 0.14)
    c.line_to(x - w * 0.02, y + h * 0.14)
    c.close_path()
    c.fill()


def _arrow_white(direction):
    def f(c, w, h):
        s = min(w, h)
        c.save()
        c.translate((w - s) / 2, (h - s) / 2)
        c.scale(s, s)
        icon(c, direction, WHITE)
        c.restore()
    return f


def _pack_unlocked_icon(c, w, h):
    _icon(c, w, h, "lock")
    c.save()
    c.scale(w, h)
    c.set_source_rgb(*GREEN)
    c.arc(0.78, 0.78, 0.2, 0, 2 * math.pi)
    c.fill()
    c.translate(0.6, 0.6)
    c.scale(0.36, 0.36)
    icon(c, "check", WHITE)
    c.restore()


def _slider_knob(c, w, h):
    button(c, w, h, col=GOLD, r=w * 0.3)


def _track(c, w, h):
    rrect(c, 2, h * 0.3, w - 4, h * 0.4, h * 0.2)
    c.set_source_rgba(0.2, 0.12, 0.06, 0.6)
    c.fill_preserve()
    c.set_source_rgba(*PAPER, 0.8)
    c.set_line_width(2)
    c.stroke()


def _rotationspeed(c, w, h):
    _track(c, w, h)
    for i in range(6):
        x = 8 + i * (w - 16) / 5
        c.move_to(x, h * 0.15)
        c.line_to(x, h * 0.3)
    c.set_source_rgba(*INK, 0.8)
    c.set_line_width(2)
    c.stroke()


def _play_round(c, w, h):
    button(c, w, h, col=(0.90, 0.45, 0.20), round_=True)


PAINTERS = {
    "Architecture_thumbnail_card_noimage": _thumb_noimage,
    "button_appstore": lambda c, w, h: (button(c, w, h, col=(0.2, 0.2, 0.22)),
                                        text(c, "More Games", w / 2, h / 2, h * 0.34, col=WHITE)),
    "button_appstore_rollover": lambda c, w, h: (button(c, w, h, col=(0.35, 0.35, 0.38)),
                                                 text(c, "More Games", w / 2, h / 2, h * 0.34, col=WHITE)),
    "button_giftapp_new": lambda c, w, h: (_label_plate(c, w, h, col=KRAFT),
                                           _share_icon_left(c, w, h)),
    "card_architect": _desk_card,
    "card_comingsoon": lambda c, w, h: _card(c, w, h, col=PAPER_DARK),
    "card_moregames": lambda c, w, h: (_card(c, w, h), _star_row(c, w, h)),
    "credits_cover_top": lambda c, w, h: _cover(c, w, h, top=True),
    "credits_cover_bottom": lambda c, w, h: _cover(c, w, h, top=False),
    "editor_button_icon_play": lambda c, w, h: _icon_button(c, w, h, "play", col=GREEN, ink=WHITE),
    "eraser_brush": _brush,
    "facebook_button": lambda c, w, h: _icon_button(c, w, h, "facebook", col=(0.23, 0.35, 0.60)),
    "game_logo": logo,
    "gamemode_selection_cards": lambda c, w, h: [_mode_card(c, w, h, i) for i in range(3)],
    "gamemode_selection_current_icon": lambda c, w, h: _icon(c, w, h, "check", GREEN),
    "gamemode_selection_icon_locked": lambda c, w, h: _icon(c, w, h, "lock"),
    "gamemode_selection_icon_normal": lambda c, w, h: _icon(c, w, h, "star"),
    "gamemode_selection_icon_advanced": lambda c, w, h: _mode_icon(c, w, h, 2),
    "gamemode_selection_icon_pro": lambda c, w, h: _mode_icon(c, w, h, 3),
    "gk-icon": lambda c, w, h: _icon_button(c, w, h, "cup", col=KRAFT, round_=False),
    "gk-notification": _gk_banner,
    "halloween_eyes": _eyes,
    "hud_button_arrow_left": _arrow_white("left"),
    "hud_button_arrow_right": _arrow_white("right"),
    "hud_button_body": lambda c, w, h: _label_plate(c, w, h),
    "hud_button_back": _back_button,
    "hud_button_hint": lambda c, w, h: _icon_button(c, w, h, "bulb"),
    "hud_button_restart": lambda c, w, h: _icon_button(c, w, h, "restart"),
    "hud_panel_level": lambda c, w, h: _dark_panel(c, w, h),
    "hud_panel_time": lambda c, w, h: (_dark_panel(c, w, h), _clock_left(c, w, h)),
    "hud_panel_time_star_empty": lambda c, w, h: _icon(c, w, h, "star_empty"),
    "hut_levelcomplete_star_empty": lambda c, w, h: _icon(c, w, h, "star_empty"),
    "hut_levelcomplete_star_full": lambda c, w, h: _icon(c, w, h, "star"),
    "hut_levelcomplete_timer_icon": lambda c, w, h: _icon(c, w, h, "clock"),
    "hud_hint_rotate": lambda c, w, h: _dark_panel(c, w, h),
    "hud_hint_top": lambda c, w, h: _tag_plate(c, w, h),
    "hud_hint_top_circle": lambda c, w, h: _ring(c, w, h),
    "icloud_menu_button": lambda c, w, h: button(c, w, h, col=BLUE, r=h * 0.3),
    "icloud_menu_button_icon-on": lambda c, w, h: _icon(c, w, h, "cloud", WHITE),
    "ingame_menu_background": _panel,
    "ingame_menu_button": lambda c, w, h: button(c, w, h, col=KRAFT),
    "ingame_menu_button_musicmute_off": lambda c, w, h: _icon_button(c, w, h, "note"),
    "ingame_menu_button_musicmute_on": lambda c, w, h: _icon_button(c, w, h, "note_off"),
    "ingame_menu_button_soundmute_off": lambda c, w, h: _icon_button(c, w, h, "speaker"),
    "ingame_menu_button_soundmute_on": lambda c, w, h: _icon_button(c, w, h, "speaker_off"),
    "label_loading": lambda c, w, h: _tag_plate(c, w, h),
    "label_menu_copyrights": _copyright,
    "level_button": lambda c, w, h: paper(c, 0, 0, w, h, r=w * 0.16),
    "level_button_cheated_icon": lambda c, w, h: _icon(c, w, h, "bulb"),
    "level_button_complete_icon": lambda c, w, h: _badge(c, w, h, (0.72, 0.45, 0.22)),
    "level_button_complete_icon_gold": lambda c, w, h: _badge(c, w, h, GOLD),
    "level_button_complete_icon_silver": lambda c, w, h: _badge(c, w, h, (0.78, 0.78, 0.80)),
    "level_button_inprogress_icon": lambda c, w, h: _icon(c, w, h, "pencil"),
    "level_button_lock_icon": lambda c, w, h: _icon(c, w, h, "lock"),
    "level_status_star_empty": lambda c, w, h: _icon(c, w, h, "star_empty"),
    "level_status_star_full": lambda c, w, h: _icon(c, w, h, "star"),
    "level_name_panel": lambda c, w, h: _label_plate(c, w, h, col=PAPER),
    "level_name_panel_wide": lambda c, w, h: _label_plate(c, w, h, col=PAPER),
    "level_pack_unlocked_icon": _pack_unlocked_icon,
    "level_pack_unlocked_panel": _panel,
    "levelpack_card_button_close": lambda c, w, h: _icon_button(c, w, h, "cross", col=RED, ink=WHITE),
    "levelpack_info_panel": lambda c, w, h: _dark_panel(c, w, h),
    "levelpack_info_panel_icon_arrow": lambda c, w, h: _icon(c, w, h, "chevron", WHITE),
    "levelpack_info_panel_icon_star": lambda c, w, h: _icon(c, w, h, "star"),
    "levelpack_loading_background": lambda c, w, h: _dark_panel(c, w, h),
    "levelpack_loading_spinning_circle": lambda c, w, h: _icon(c, w, h, "spinner"),
    "levelpack_navigation_dot": lambda c, w, h: _dot(c, w, h),
    "levelpack_progressbar_empty": lambda c, w, h: _bar(c, w, h, False),
    "levelpack_progressbar_full": lambda c, w, h: _bar(c, w, h, True),
    "levelpack_star": lambda c, w, h: _icon(c, w, h, "star"),
    "levelpack_total_stars": lambda c, w, h: _dark_panel(c, w, h),
    "levelpack_total_stars_icon": lambda c, w, h: _icon(c, w, h, "star"),
    "levelselect_button_next": lambda c, w, h: _icon_button(c, w, h, "right"),
    "levelselect_button_prev": lambda c, w, h: _icon_button(c, w, h, "left"),
    "menu_button_achievements": lambda c, w, h: _icon_button(c, w, h, "podium", col=GOLD),
    "menu_button_leaderboards": lambda c, w, h: _icon_button(c, w, h, "list", col=GOLD),
    "menu_button_options": lambda c, w, h: _icon_button(c, w, h, "gear", col=GOLD),
    "menu_button_play": _play_round,
    "menu_button_trophies": lambda c, w, h: _icon_button(c, w, h, "cup", col=GOLD),
    "options_button_body": lambda c, w, h: _label_plate(c, w, h),
    "options_button_scroller": _slider_knob,
    "options_rotationspeed": _rotationspeed,
    "popup_levelcompleted": _panel,
    "popup_levelpackcompleted": _panel,
    "top_hints": _panel,
    "transparent": lambda c, w, h: None,
    "trophies_background_black": _fill((0, 0, 0)),
    "trophies_curtain_left": lambda c, w, h: curtain(c, w, h, True),
    "trophies_curtain_right": lambda c, w, h: curtain(c, w, h, False),
    "trophies_hud_title_big": lambda c, w, h: _plaque(c, w, h),
    "trophies_hud_title_normal": lambda c, w, h: _plaque(c, w, h),
    "trophies_light_spot": spotlight,
    "tutorial_arrow": _arrow_white("right"),
    "tutorial_arrow_bottom": _arrow_white("down"),
    "tutorial_arrow_top": _arrow_white("up"),
    "tutorial_highlight_black": _fill((0, 0, 0), 0.75),
    "tutorial_popup_small": lambda c, w, h: paper(c, 0, 0, w, h, col=(0.99, 0.93, 0.62), edge=GOLD_DARK),
    "tutorial_popup_big": lambda c, w, h: paper(c, 0, 0, w, h, col=(0.99, 0.93, 0.62), edge=GOLD_DARK),
    "tutorial_step1_fingertip": _fingertip,
    "tutorial_step1_line": _tutorial_line,
    "tutorial_step2_arrow": _curved_arrow,
    "white-splash": _fill((1, 1, 1)),
    "editor_step_navigation_button": lambda c, w, h: button(c, w, h, col=KRAFT),
    "editor_undo_button": lambda c, w, h: _icon_button(c, w, h, "undo"),
    "editor_cancel-button": lambda c, w, h: _icon_button(c, w, h, "cross", col=RED, ink=WHITE),
    "editor_processing_popup": lambda c, w, h: _dark_panel(c, w, h),
    "editor_processing_popup_done_icon": lambda c, w, h: _icon(c, w, h, "check", GREEN),
    "editor_processing_popup_icon": lambda c, w, h: _icon(c, w, h, "spinner"),
    "editor_processing_popup_loadingbar_empty": lambda c, w, h: _bar(c, w, h, False),
    "editor_processing_popup_loadingbar_full": lambda c, w, h: _bar(c, w, h, True),
    "editor_level_thumbnail_close_button": lambda c, w, h: _icon_button(c, w, h, "cross", col=RED, ink=WHITE),
    "editor_usepicture_button": _usepicture,
    "editor_slider_controller_panel": lambda c, w, h: _dark_panel(c, w, h),
    "editor_slider_controller_scroll_area": _track,
    "editor_slider_controller_scroller": _slider_knob,
    "editor_settheme_button": lambda c, w, h: button(c, w, h, col=KRAFT),
    "editor_current_theme_icon": lambda c, w, h: _icon(c, w, h, "check", GREEN),
    "editor_menu_background": _panel,
    "editor_button_icon_edit": lambda c, w, h: _icon(c, w, h, "pencil"),
    "editor_button_icon_save": lambda c, w, h: _icon(c, w, h, "save"),
    "editor_button_icon_share": lambda c, w, h: _icon(c, w, h, "share"),
    "editor_share_done_icon": lambda c, w, h: _icon(c, w, h, "check", GREEN),
    "editor_share_icon_email": lambda c, w, h: _icon(c, w, h, "email"),
    "editor_share_icon_facebook": lambda c, w, h: _icon(c, w, h, "facebook"),
    "editor_share_icon_twitter": lambda c, w, h: _icon(c, w, h, "twitter"),
    "editor_usepicture_camera_icon": lambda c, w, h: _icon(c, w, h, "camera"),
    "editor_usepicture_library_icon": lambda c, w, h: _icon(c, w, h, "photos"),
}


def _share_icon_left(c, w, h):
    c.save()
    c.translate(h * 0.2, h * 0.15)
    c.scale(h * 0.7, h * 0.7)
    icon(c, "share", INK)
    c.restore()


def _star_row(c, w, h):
    for i in range(3):
        c.save()
        s = w * 0.2
        c.translate(w * 0.2 + i * w * 0.2, h * 0.68)
        c.scale(s, s)
        icon(c, "star")
        c.restore()


def _cover(c, w, h, top):
    g = cairo.LinearGradient(0, 0, 0, h)
    a, b = (0, 1) if top else (1, 0)
    g.add_color_stop_rgba(a, 0.25, 0.16, 0.09, 1)
    g.add_color_stop_rgba(b, 0.25, 0.16, 0.09, 0)
    c.set_source(g)
    c.paint()


def _mode_card(c, w, h, i):
    cw = w / 3
    c.save()
    c.translate(i * cw + cw * 0.05, h * 0.04)
    c.rotate((i - 1) * 0.02)
    paper(c, 0, 0, cw * 0.9, h * 0.92, r=cw * 0.06)
    c.restore()


def _mode_icon(c, w, h, stars):
    # two stars side by side, three in a small pyramid
    s = min(w, h) * (0.5 if stars == 2 else 0.44)
    spots = {2: [(-0.5, 0), (0.5, 0)], 3: [(-0.55, 0.32), (0.55, 0.32), (0, -0.42)]}[stars]
    for dx, dy in spots:
        c.save()
        c.translate(w / 2 + dx * s - s / 2, h / 2 + dy * s - s / 2)
        c.scale(s, s)
        icon(c, "star")
        c.restore()


def _clock_left(c, w, h):
    c.save()
    c.translate(h * 0.12, h * 0.12)
    c.scale(h * 0.76, h * 0.76)
    icon(c, "clock")
    c.restore()


def _ring(c, w, h):
    c.arc(w / 2, h / 2, min(w, h) * 0.42, 0, 2 * math.pi)
    c.set_source_rgba(*GOLD, 0.9)
    c.set_line_width(min(w, h) * 0.08)
    c.stroke()


def _badge(c, w, h, col):
    c.arc(w / 2, h / 2, min(w, h) * 0.44, 0, 2 * math.pi)
    c.set_source(vgrad(0, h, shade(col, 1.15), shade(col, 0.7)))
    c.fill()
    c.save()
    c.translate(w * 0.15, h * 0.15)
    c.scale(w * 0.7, h * 0.7)
    icon(c, "check", WHITE)
    c.restore()


def _dot(c, w, h):
    c.arc(w / 2, h / 2, min(w, h) * 0.4, 0, 2 * math.pi)
    c.set_source_rgba(*WHITE, 0.95)
    c.fill_preserve()
    c.set_source_rgba(*INK, 0.6)
    c.set_line_width(max(1, w * 0.08))
    c.stroke()


def _plaque(c, w, h):
    rrect(c, 2, 2, w - 4, h - 4, h * 0.2)
    c.set_source(vgrad(0, h, WOOD, WOOD_DARK))
    c.fill_preserve()
    c.set_source(vgrad(0, h, shade(GOLD, 1.1), GOLD_DARK))
    c.set_line_width(max(2, h * 0.06))
    c.stroke()
