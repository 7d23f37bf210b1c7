"""The big pieces: pencils, rulers, snowflakes, curtains, spotlight, logo."""
import math
import random

import cairo

from _artkit import *  # noqa: F401,F403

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
    """Black with a soft-edged elliptical window (tutorial spotlights). Solid
    black like the dark squares beside it: the game dims both to its own
    opacity, so any lighter black here would leave the dim too weak for white
    text over a busy picture."""
    c.set_source_rgba(0, 0, 0, 1)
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

