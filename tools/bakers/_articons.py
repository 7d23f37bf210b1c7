"""Icons, cups and trophies, drawn with the art kit."""
import math
import random

import cairo

from _artkit import *  # noqa: F401,F403 (the palette and primitives)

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

