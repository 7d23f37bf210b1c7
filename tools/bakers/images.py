"""Standalone pictures and backgrounds.

Each picture ships as <name>.png and <name>-hd.png (twice the size), and
as <name>-ipad.png / <name>-ipad-hd.png for the pictures a tablet asks for
by that name. Backgrounds ship as two JPEG parts, "<name>_01.jpg" (upper)
and "<name>_02.jpg" (lower), with "-hd" and "-hd5" forms."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import _res  # noqa: E402

STEP = "images"
HERE = Path(__file__).resolve().parent
ART = sorted(HERE.glob("_art*.py")) + [HERE / "_backgrounds.py", Path(__file__),
       HERE / "sheets.py"]
JPEG_QUALITY = 88

# The invisible touch area: owners scale "transparent.png" to what it covers
# (a thumbnail takes it nine times, a card by its layout element), so every
# form of it must be the same size in points: "-hd" at twice the pixels, like
# every other picture. The game-mode cards stretch theirs from its own size.


def _image_job(args):
    import _art
    from sheets import _pil
    name, out, hd5 = args
    out = Path(out)
    for suffix, scale in _res.VARIANTS.items():
        surf = _art.draw(name, scale)
        _pil(surf).save(out / f"{name}{suffix}.png", compress_level=6)
    if hd5:
        # the 568-point phone's form: full width of its 1136-pixel screen
        w, h = _art.size_of(name)
        _pil(_draw_wh(name, 1136, int(round(h * 1136 / w)))).save(out / f"{name}-hd5.png")
    return name


def _draw_wh(name, w, h):
    import cairo
    import _art
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(surf)
    _art.paint(c, name, w, h, w / _art.size_of(name)[0])
    return surf


def _background_job(args):
    import _backgrounds as bg
    name, out, phone = args
    out = Path(out)
    if phone:
        for suffix, (w, h) in bg.PHONE_FORMS:
            bg.paint(name, w, h).save(out / f"{name}{suffix}.jpg", quality=JPEG_QUALITY)
    for suffix, (w, h), lower in bg.TWO_PART_FORMS:
        img = bg.paint(name, w, h)
        img.crop((0, 0, w, h - lower)).save(out / f"{name}_01{suffix}.jpg", quality=JPEG_QUALITY)
        img.crop((0, h - lower, w, h)).save(out / f"{name}_02{suffix}.jpg", quality=JPEG_QUALITY)
    return name


def bake(ctx):
    sys.path.insert(0, str(HERE))
    m = _res.load_manifest(ctx.assets)
    image_jobs, bg_jobs = [], []
    for name in m["images"]:
        outs = [ctx.out / f"{name}{s}.png" for s in _res.VARIANTS]
        hd5 = name in m["hd5_images"]
        if hd5:
            outs.append(ctx.out / f"{name}-hd5.png")
        if ctx.stale(f"image:{name}", outs, ART):
            image_jobs.append((name, str(ctx.out), hd5))
    for name in m["backgrounds"]:
        outs = [ctx.out / f"{name}_0{p}{s}.jpg" for p in (1, 2) for s in ("", "-hd", "-hd5")]
        phone = name in m["phone_backgrounds"]
        if ctx.stale(f"background:{name}", outs, ART):
            bg_jobs.append((name, str(ctx.out), phone))
    if image_jobs or bg_jobs:
        _res.register(__name__, globals())
        with _res.pool() as ex:
            futs = [ex.submit(_background_job, j) for j in bg_jobs]
            for name in ex.map(_image_job, image_jobs, chunksize=8):
                ctx.done(f"image:{name}", ART)
            for f in futs:
                ctx.done(f"background:{f.result()}", ART)
