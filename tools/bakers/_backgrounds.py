"""Full-screen backgrounds: a wooden desk, the architect's desk with its
drafting sheet, drafting paper for the editor, and the trophy stage."""
import math
import random

import cairo
import numpy as np
from PIL import Image

import _art


def _noise(w, h, seed, scale):
    rnd = np.random.default_rng(seed)
    gw, gh = max(2, int(w / scale) + 2), max(2, int(h / scale) + 2)
    grid = rnd.random((gh, gw)).astype(np.float32)
    img = Image.fromarray((grid * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC)
    return np.asarray(img, dtype=np.float32) / 255.0


def wood(w, h, seed=3, base=(150, 98, 56), plank=None):
    """Planks with grain, as an RGB uint8 array."""
    plank = plank or max(40, h // 6)
    y = np.arange(h, dtype=np.float32)[:, None]
    x = np.arange(w, dtype=np.float32)[None, :]
    n = _noise(w, h, seed, max(8, w / 24))
    fine = _noise(w, h, seed + 7, max(2, w / 300)) - 0.5
    grain = np.sin((y / max(1, h / 220.0)) + n * 3.2 + np.sin(x / (w / 2.5)) * 0.8) + fine * 0.6
    tone = 0.86 + 0.08 * grain + 0.10 * (n - 0.5)
    rows = (y // plank).astype(np.int32)
    rnd = np.random.default_rng(seed + 1)
    per = rnd.uniform(0.9, 1.08, size=int(h // plank) + 2).astype(np.float32)
    tone = tone * per[rows]
    seam = (np.mod(y, plank) < max(1, plank * 0.03)).astype(np.float32)
    tone = tone * (1 - 0.35 * seam)
    out = np.clip(np.array(base, dtype=np.float32)[None, None, :] * tone[..., None], 0, 255)
    return np.broadcast_to(out, (h, w, 3)).astype(np.uint8)


def _to_surface(rgb):
    h, w, _ = rgb.shape
    a = np.empty((h, w, 4), dtype=np.uint8)
    a[..., 0] = rgb[..., 2]
    a[..., 1] = rgb[..., 1]
    a[..., 2] = rgb[..., 0]
    a[..., 3] = 255
    surf = cairo.ImageSurface.create_for_data(memoryview(bytearray(a.tobytes())), cairo.FORMAT_ARGB32, w, h)
    return surf


def _from_surface(surf):
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, surf.get_stride() // 4, 4)[:, :w]
    return Image.fromarray(np.stack([buf[..., 2], buf[..., 1], buf[..., 0]], axis=-1).copy(), "RGB")


def _vignette(c, w, h, strength=0.45):
    g = cairo.RadialGradient(w / 2, h / 2, min(w, h) * 0.35, w / 2, h / 2, max(w, h) * 0.75)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, strength)
    c.set_source(g)
    c.paint()


def _grid(c, x, y, w, h, step, col, alpha, lw):
    c.set_source_rgba(*col, alpha)
    c.set_line_width(lw)
    xx = x
    while xx <= x + w:
        c.move_to(xx, y)
        c.line_to(xx, y + h)
        xx += step
    yy = y
    while yy <= y + h:
        c.move_to(x, yy)
        c.line_to(x + w, yy)
        yy += step
    c.stroke()


def _drafting_paper(c, x, y, w, h, u):
    c.rectangle(x, y, w, h)
    c.set_source(_art.vgrad(y, y + h, (0.97, 0.95, 0.89), (0.92, 0.89, 0.81)))
    c.fill()
    _grid(c, x, y, w, h, 16 * u, _art.BLUE, 0.10, max(1, 0.6 * u))
    _grid(c, x, y, w, h, 80 * u, _art.BLUE, 0.18, max(1, 1.0 * u))
    # a few construction lines and a compass arc, lightly pencilled
    rnd = random.Random(11)
    c.set_source_rgba(0.35, 0.33, 0.30, 0.22)
    c.set_line_width(max(1, 1.2 * u))
    for _ in range(5):
        c.move_to(x + rnd.uniform(0, w), y + rnd.uniform(0, h))
        c.line_to(x + rnd.uniform(0, w), y + rnd.uniform(0, h))
    c.stroke()
    c.arc(x + w * 0.72, y + h * 0.3, h * 0.22, 0.2, 2.4)
    c.stroke()


def paint(name, w, h):
    """The background `name` at w x h pixels, as a PIL RGB image."""
    u = min(w / 1024.0, h / 768.0)
    if name == "trophies_background":
        rgb = wood(w, h, seed=9, base=(120, 70, 36), plank=max(20, int(h / 14)))
        surf = _to_surface(rgb)
        c = cairo.Context(surf)
        wall = h * 0.70
        g = cairo.LinearGradient(0, 0, w, 0)
        for i in range(17):
            f = 0.55 + 0.45 * (0.5 + 0.5 * math.cos(i * math.pi))
            g.add_color_stop_rgb(i / 16, *_art.shade((0.45, 0.08, 0.08), f))
        c.rectangle(0, 0, w, wall)
        c.set_source(g)
        c.fill()
        c.rectangle(0, wall - 6 * u, w, 12 * u)
        c.set_source(_art.vgrad(wall - 6 * u, wall + 6 * u, _art.GOLD, _art.GOLD_DARK))
        c.fill()
        _vignette(c, w, h, 0.65)
        return _from_surface(surf)
    rgb = wood(w, h, seed={"background_desk_wooden": 1, "background_desk_architect": 2}.get(name, 5),
               base=(160, 106, 60) if name != "background_architect" else (140, 110, 80))
    surf = _to_surface(rgb)
    c = cairo.Context(surf)
    if name == "background_desk_architect":
        # the drafting sheet, a little askew, with a pencil and a ruler on the desk
        c.save()
        c.translate(w / 2, h / 2)
        c.rotate(-0.015)
        pw, ph = w * 0.94, h * 0.90
        c.rectangle(-pw / 2 + 8 * u, -ph / 2 + 10 * u, pw, ph)
        c.set_source_rgba(0, 0, 0, 0.25)
        c.fill()
        _drafting_paper(c, -pw / 2, -ph / 2, pw, ph, u)
        c.restore()
        c.save()
        c.translate(w * 0.04, h * 0.955)
        c.rotate(-0.03)
        _art.ruler(c, w * 0.5, 46 * u, _art.PACK_COLOURS["sample"], "sample")
        c.restore()
        c.save()
        c.translate(w * 0.62, h * 0.04)
        c.rotate(0.05)
        _art.pencil(c, w * 0.34, 22 * u, _art.PACK_COLOURS["normal"])
        c.restore()
    elif name == "background_architect":
        _drafting_paper(c, 0, 0, w, h, u)
    elif name == "moregames_promotion":
        # the fallback page's poster for our next game, pinned to the desk
        c.save()
        c.translate(w / 2, h * 0.47)
        c.rotate(0.02)
        pw, ph = w * 0.62, h * 0.72
        _art.paper(c, -pw / 2, -ph / 2, pw, ph, r=12 * u)
        c.save()
        c.translate(-pw * 0.42, -ph * 0.40)
        _art.logo(c, pw * 0.84, ph * 0.36)
        c.restore()
        rnd = random.Random(5)
        c.set_line_width(3 * u)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        for i in range(9):
            c.set_source_rgba(*_art.INK, 0.75)
            x0, y0 = rnd.uniform(-0.35, 0.35) * pw, rnd.uniform(0.02, 0.38) * ph
            c.move_to(x0, y0)
            c.line_to(x0 + rnd.uniform(-0.15, 0.15) * pw, y0 + rnd.uniform(-0.1, 0.1) * ph)
            c.stroke()
        _art.text(c, "Plandrel 3D HD", 0, ph * 0.43, 30 * u, col=_art.RED)
        c.restore()
    _vignette(c, w, h, 0.35)
    return _from_surface(surf)


# (suffix, full size, height of the lower part)
TWO_PART_FORMS = [("", (1024, 768), 256), ("-hd", (2048, 1536), 512), ("-hd5", (1136, 640), 128)]
# The trophy room's phone picture is one file: plain, "-hd" and "-hd5".
PHONE_FORMS = [("", (480, 320)), ("-hd", (960, 640)), ("-hd5", (1136, 640))]
