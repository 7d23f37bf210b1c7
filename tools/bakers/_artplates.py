"""The plates, panels, cards and small buttons our drawings are built on:
walnut plates for white text, kraft and paper panels, the HUD's cards and
sliders, the tutorial's strokes. The dispatcher in _art names them."""
import math

import cairo

from _artkit import *  # noqa: F401,F403 (palette and primitives)
from _articons import *  # noqa: F401,F403
from _artpieces import *  # noqa: F401,F403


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


def _label_plate(c, w, h, col=KRAFT):
    paper(c, 0, 0, w, h, r=h * 0.3, col=col, edge=shade(col, 0.6))


# The HUD's and the play screens' ground for white text: dark walnut with a
# gold rim, dark enough that white lettering stands at better than 7 : 1.
WALNUT = (0.21, 0.13, 0.07)
WALNUT_DARK = (0.12, 0.075, 0.04)
# Under small white text that turns with its button (the strokes blur a little).
WALNUT_DEEP = (WALNUT_DARK, (0.06, 0.035, 0.02))


def _walnut_plate(c, w, h, r=None, ruled=False, tones=None):
    r = r if r is not None else min(w, h) * 0.3
    lw = max(1.5, min(w, h) * 0.035)
    drop_shadow(c, lambda: rrect(c, 1, 2, w - 2, h - 3, r), 0, max(1, h * 0.02))
    rrect(c, lw, lw, w - 2 * lw - 1, h - 2 * lw - 2, r)
    c.set_source(vgrad(0, h, *(tones or (WALNUT, WALNUT_DARK))))
    c.fill_preserve()
    c.set_source_rgb(*GOLD_DARK)
    c.set_line_width(lw)
    c.stroke()
    c.save()
    rrect(c, lw, lw, w - 2 * lw - 1, h - 2 * lw - 2, r)
    c.clip()
    if ruled:
        # the ruled lines of a note card, faint enough to keep text clear
        c.set_source_rgba(*PAPER, 0.06)
        c.set_line_width(max(1, h * 0.004))
        step = max(12, h / 10)
        yy = step
        while yy < h:
            c.move_to(0, yy)
            c.line_to(w, yy)
            yy += step
        c.stroke()
    g = cairo.LinearGradient(0, 0, 0, h * 0.5)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.10)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    c.set_source(g)
    c.rectangle(0, 0, w, h * 0.5)
    c.fill()
    c.restore()


# Buttons whose regular white label is only 12 points on a phone: darker
# still, so its thin strokes keep 4.5 : 1 at one pixel a point.
def _espresso_button(c, w, h):
    _walnut_plate(c, w, h, tones=WALNUT_DEEP)


def _walnut_pill_with_icon(c, w, h, kind, size, inset):
    # A walnut pill whose left end carries a gold icon of `size` x the height,
    # `inset` x the height from the left; its label sits on the right part.
    _walnut_plate(c, w, h, r=h * 0.45)
    s = h * size
    c.save()
    c.translate(h * inset, (h - s) / 2)
    c.scale(s, s)
    icon(c, kind, GOLD)
    c.restore()


def _hint_button(c, w, h):
    # The "Solve (n)" text sits at x 160 of the button, right of the bulb.
    _walnut_pill_with_icon(c, w, h, "bulb", 0.7, 0.2)


def _undo_button(c, w, h):
    # The label is centred at 0.583 of the width, right of the arrow.
    _walnut_pill_with_icon(c, w, h, "undo", 0.62, 0.12)


def _level_card(c, w, h):
    inset = 0.14
    x, y, cw, ch = w * inset, h * inset, w * (1 - 2 * inset), h * (1 - 2 * inset)
    c.save()
    c.translate(x, y)
    _walnut_plate(c, cw, ch, r=cw * 0.16)
    c.restore()


def _panel(c, w, h):
    paper(c, 0, 0, w, h)


def _dark_panel(c, w, h, alpha=0.78, col=(0.15, 0.10, 0.06)):
    rrect(c, 2, 2, w - 4, h - 4, min(w, h) * 0.12)
    c.set_source_rgba(*col, alpha)
    c.fill_preserve()
    c.set_source_rgba(*PAPER, 0.6)
    c.set_line_width(max(2, min(w, h) * 0.02))
    c.stroke()


# The thumbnail's panel hangs from the picture's lower edge (it is centred 16
# pixels below it) and holds both the stars line, 18 pixels below the edge,
# and the pack's name, 48 below: its upper fifth is left clear so the
# picture shows, the plate runs from just over the edge to below the name.
INFO_PANEL_CLEAR = 18 / 92


def _info_panel(c, w, h):
    top = h * INFO_PANEL_CLEAR
    rrect(c, 2, top + 2, w - 4, h - top - 4, min(w, h - top) * 0.12)
    c.set_source_rgb(*BLACK_WALNUT)
    c.fill_preserve()
    c.set_source_rgba(*PAPER, 0.6)
    c.set_line_width(max(2, min(w, h) * 0.02))
    c.stroke()


def _info_panel_icon(c, w, h, kind, col):
    # Put at 0.55 of the panel's height, which is above the stars line's
    # middle: the icon draws in the lower part of its picture to meet it.
    s = w
    c.save()
    c.translate(0, h - s)
    c.scale(s, s)
    if col is None:
        icon(c, kind)
    else:
        icon(c, kind, col)
    c.restore()


def _slider_panel(c, w, h):
    # Dark under the track and its white end labels; a paper band on top for
    # the grey title (its baseline at 0.64 of the height from the bottom). The
    # line art behind must not show through the end labels, and their thin
    # strokes on a phone need a ground near black for 4.5 : 1.
    _dark_panel(c, w, h, alpha=1.0, col=ESPRESSO)
    c.save()
    rrect(c, 2, 2, w - 4, h - 4, min(w, h) * 0.12)
    c.clip()
    c.rectangle(0, 0, w, h * 0.37)
    c.set_source_rgb(*PAPER)
    c.fill()
    c.restore()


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
    c.rectangle(0, 0, w, h * 0.17)
    c.set_source(vgrad(0, h * 0.17, KRAFT, KRAFT_DARK))
    c.fill()
    c.restore()
    if title:
        fit_text(c, title, w / 2, h * 0.5, w * 0.8, h * 0.14, col=INK)


def _back_button(c, w, h):
    # The label is centred at 0.36 of the width and may be 0.4 of it wide:
    # the arrow keeps to the strip left of that.
    _walnut_plate(c, w, h)
    s = h * 0.36
    c.save()
    c.translate(w * 0.03, h * 0.40 - s / 2)
    c.scale(s, s)
    icon(c, "left", PAPER)
    c.restore()


def _cancel_button(c, w, h):
    # the label sits left of the middle (0.4 of the width), the cross on the right end;
    # walnut, as the back button, so its white label stands out
    _walnut_plate(c, w, h)
    s = h * 0.55
    c.save()
    c.translate(w - s - h * 0.2, (h - s) / 2)
    c.scale(s, s)
    icon(c, "cross", shade(RED, 1.35))
    c.restore()


def _thumb_noimage(c, w, h):
    paper(c, 0, 0, w, h, col=PAPER_DARK)
    c.save()
    c.translate(w * 0.3, h * 0.15)
    c.scale(h * 0.7, h * 0.7)
    icon(c, "photos", INK)
    c.restore()


def _desk_card(c, w, h):
    # the settings screens' sheet pinned to the desk: a paper header band for
    # the grey title, the rest a blueprint in deep ink, dark enough that the
    # thin white and half-transparent texts read on it at a phone's 1x
    paper(c, 0, 0, w, h, r=w * 0.02)
    for x in (w * 0.06, w * 0.94):
        c.arc(x, h * 0.06, w * 0.012, 0, 2 * math.pi)
        c.set_source_rgb(*RED)
        c.fill()
    bx, by, bw, bh = w * 0.03, h * 0.17, w * 0.94, h * 0.79
    rrect(c, bx, by, bw, bh, w * 0.012)
    c.set_source(vgrad(by, by + bh, (0.05, 0.10, 0.20), (0.04, 0.08, 0.17)))
    c.fill_preserve()
    c.set_source_rgba(1, 1, 1, 0.55)
    c.set_line_width(max(1.0, w * 0.003))
    c.stroke()
    c.save()
    rrect(c, bx, by, bw, bh, w * 0.012)
    c.clip()
    c.set_source_rgba(1, 1, 1, 0.10)
    c.set_line_width(max(1.0, w * 0.0015))
    step = w / 27
    x = bx + step
    while x < bx + bw:
        c.move_to(x, by)
        c.line_to(x, by + bh)
        x += step
    y = by + step
    while y < by + bh:
        c.move_to(bx, y)
        c.line_to(bx + bw, y)
        y += step
    c.stroke()
    c.restore()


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
    # The icon's paper window above, a band near black for the small white
    # label below (centred at 0.27 of the height from the bottom).
    paper(c, 0, 0, w, h, r=w * 0.1, col=KRAFT, edge=KRAFT_DARK)
    rrect(c, w * 0.12, h * 0.1, w * 0.76, h * 0.5, w * 0.06)
    c.set_source_rgba(*PAPER, 0.9)
    c.fill()
    rrect(c, w * 0.08, h * 0.625, w * 0.84, h * 0.21, w * 0.05)
    c.set_source_rgb(*ESPRESSO)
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
    # The knob's centre runs from 24 to 290 pixels and sits 57 pixels above
    # the frame's lower edge; the ticks and the end labels go under the bar, the header over it.
    left, right, mid = w * 24 / 340, w * 290 / 340, h - h * 57 / 80
    rrect(c, left - h * 0.12, mid - h * 0.09, right - left + h * 0.24, h * 0.18, h * 0.09)
    c.set_source_rgba(0.05, 0.08, 0.14, 0.55)
    c.fill_preserve()
    c.set_source_rgba(1, 1, 1, 0.8)
    c.set_line_width(max(1.0, h * 0.025))
    c.stroke()
    for i in range(5):
        x = left + i * (right - left) / 4
        c.move_to(x, mid + h * 0.14)
        c.line_to(x, mid + h * 0.25)
    c.set_source_rgba(1, 1, 1, 0.8)
    c.set_line_width(max(1.0, h * 0.025))
    c.stroke()


def _play_pill(c, w, h):
    # Play and Create sit one above the other 110 points apart: a wide pill.
    button(c, w, h, col=BRICK, r=h * 0.45, gloss=0.12)
