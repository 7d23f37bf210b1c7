"""The art kit: the palette and the drawing primitives every picture uses."""
import math
import random

import cairo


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
# The game-mode switch's track and the pack page's info plates, under small
# white text: dark enough for 4.5 : 1 where a glyph covers a pixel only in part.
ESPRESSO = (0.13, 0.08, 0.04)
# Darker still under the thumbnails' 9-point lines on a 1x phone, whose glyphs
# fall between pixels and never reach full white.
BLACK_WALNUT = (0.03, 0.02, 0.01)
# The pill of the Play buttons: its bold white label needs 3 : 1.
BRICK = (0.74, 0.31, 0.12)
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


def button(c, w, h, col=KRAFT, r=None, round_=False, gloss=0.45):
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
    g.add_color_stop_rgba(0, 1, 1, 1, gloss)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    c.set_source(g)
    c.rectangle(0, 0, w, h * 0.55)
    c.fill()
    c.restore()

