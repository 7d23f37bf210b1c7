"""The phone edition of the resources' art: sprite sheets, pictures,
two-part backgrounds and bitmap fonts, in the bundle's phone folder under
the tablet's names (the phone's file lookup tries that folder first).

The phone lays everything out at half the tablet's pixels, so its plain
files are drawn at half the tablet's plain size and its "-hd" files are the
tablet's plain ones: linked as they are, or for sheets and fonts with the
"-hd" names written inside. The module's name makes it run after the steps
that make the tablet files."""
import hashlib
import json
import plistlib
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent))
import _res  # noqa: E402
import content  # noqa: E402
from bakelib import link  # noqa: E402

STEP = "phone"
PHONE_SCALE = 0.5
# The phone's screen in points and the height of a background's lower part
# (the upper one is placed on top of it).
SCREEN = (480, 320)
LOWER_PART = 64
RETINA = 2
ART = sorted(HERE.glob("_art*.py")) + [HERE / "_backgrounds.py", HERE / "sheets.py", HERE / "images.py",
                                       Path(__file__)]

# Fonts the phone ships as the tablet has them: on a phone without a retina
# screen the label helper swaps "myriadpro_white_30pts" for the 15pts one, and
# the level buttons "myriadpro_big" for "myriadpro_small", which must then show
# the size the other font shows on a retina phone.
TABLET_FONTS = {"myriadpro_white_15pts", "myriadpro_small"}


def phone_folder(ctx):
    return ctx.out / content.PHONE_FOLDER


def hd(name):
    return content.with_suffix(name, "-hd")


# ------------------------------------------------------------ workers

def _sheet_job(args):
    import sheets
    sheet, frames, out = args
    sheets.build_sheet(sheet, frames, PHONE_SCALE, out)
    return sheet


def _images_job(args):
    import _art
    from sheets import _pil
    names, out = args
    for name in names:
        _pil(_art.draw(name, PHONE_SCALE)).save(Path(out) / f"{name}.png", compress_level=6)
    return names


def _background_job(args):
    import _backgrounds as bg
    from PIL import Image
    import images
    name, out = args
    out = Path(out)
    w, h = SCREEN
    retina = bg.paint(name, w * RETINA, h * RETINA)
    for suffix, img, lower in (("-hd", retina, LOWER_PART * RETINA),
                               ("", retina.resize(SCREEN, Image.LANCZOS), LOWER_PART)):
        W, H = img.size
        img.crop((0, 0, W, H - lower)).save(out / f"{name}_01{suffix}.jpg", quality=images.JPEG_QUALITY)
        img.crop((0, H - lower, W, H)).save(out / f"{name}_02{suffix}.jpg", quality=images.JPEG_QUALITY)
    return name


def _font_job(args):
    import fonts
    name, cps, out = args
    return fonts.render_font(name, fonts.FONTS[name], PHONE_SCALE, cps, Path(out))


# ------------------------------------------------------------ "-hd" forms

def retina_sheet(tablet_plist: Path, out: Path, sheet: str):
    """The tablet's plain sheet as the phone's "-hd" one: the same texture
    (linked) and rectangles, frames and texture named with "-hd"."""
    with open(tablet_plist, "rb") as fh:
        doc = plistlib.load(fh)
    frames = {hd(n): f for n, f in doc["frames"].items()}
    texture = out / f"{sheet}-hd.png"
    meta = dict(doc["metadata"], textureFileName=texture.name)
    tmp = out / f"{sheet}-hd.plist.tmp"
    with open(tmp, "wb") as fh:
        plistlib.dump({"frames": frames, "metadata": meta}, fh, fmt=plistlib.FMT_XML, sort_keys=True)
    tmp.replace(out / f"{sheet}-hd.plist")
    link(texture, tablet_plist.parent / doc["metadata"]["textureFileName"])


_PAGE = re.compile(r'^(page id=\d+ file=")([^"]+)(")', re.M)


def retina_font(tablet_fnt: Path, out: Path, name: str):
    """The tablet's plain font as the phone's "-hd" one: pages linked under
    "-hd" names, so a retina lookup of a page cannot reach the tablet's own
    "-hd" pages."""
    text = tablet_fnt.read_text(encoding="utf-8")
    for page in _PAGE.findall(text):
        link(out / hd(page[1]), tablet_fnt.parent / page[1])
    text = _PAGE.sub(lambda m: m.group(1) + hd(m.group(2)) + m.group(3), text)
    tmp = out / f"{name}-hd.fnt.tmp"
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(out / f"{name}-hd.fnt")


def link_tablet_font(tablet: Path, out: Path, stem: str):
    fnt = tablet / f"{stem}.fnt"
    for page in _PAGE.findall(fnt.read_text(encoding="utf-8")):
        link(out / page[1], tablet / page[1])
    link(out / fnt.name, fnt)


def _need(path: Path):
    if not path.exists():
        raise SystemExit(f"bake: phone: {path} is missing; bake the tablet resources first")
    return path


# ------------------------------------------------------------ step

def bake(ctx):
    import fonts
    m = _res.load_manifest(ctx.assets)
    out = phone_folder(ctx)
    out.mkdir(parents=True, exist_ok=True)
    jobs = []   # (key, inputs, extra, worker, args)

    for sheet, frames in m["sheets"].items():
        frames = list(dict.fromkeys(frames))
        extra = ",".join(frames)
        key = f"phone:sheet:{sheet}"
        if ctx.stale(key, [out / f"{sheet}.plist", out / f"{sheet}.png"], ART, extra):
            jobs.append((key, ART, extra, _sheet_job, (sheet, frames, str(out))))
        tablet = _need(ctx.out / f"{sheet}.plist")
        key = f"phone:sheet-hd:{sheet}"
        if ctx.stale(key, [out / f"{sheet}-hd.plist", out / f"{sheet}-hd.png"], [tablet]):
            retina_sheet(tablet, out, sheet)
            ctx.done(key, [tablet])

    pending = []
    for name in m["images"]:
        if ctx.stale(f"phone:image:{name}", [out / f"{name}.png"], ART):
            pending.append(name)
        link(out / f"{name}-hd.png", _need(ctx.out / f"{name}.png"))
    for i in range(0, len(pending), 16):
        chunk = pending[i:i + 16]
        jobs.append((None, ART, "", _images_job, (chunk, str(out))))

    for name in m["backgrounds"]:
        key = f"phone:background:{name}"
        outs = [out / f"{name}_0{p}{s}.jpg" for p in (1, 2) for s in ("", "-hd")]
        if ctx.stale(key, outs, ART):
            jobs.append((key, ART, "", _background_job, (name, str(out))))

    cps = fonts.charset(ctx.assets)
    recipe = json.dumps({"fonts": fonts.FONTS, "cps": cps}, sort_keys=True)
    recipe += hashlib.sha256((HERE / "fonts.py").read_bytes() + Path(__file__).read_bytes()).hexdigest()
    for name in fonts.FONTS:
        if name in TABLET_FONTS:
            for stem in (name, name + "-hd"):
                link_tablet_font(ctx.out, out, stem)
            continue
        key = f"phone:font:{name}"
        if ctx.stale(key, [out / f"{name}.fnt", out / f"{name}.png"], [], recipe):
            jobs.append((key, [], recipe, _font_job, (name, cps, str(out))))
        tablet = _need(ctx.out / f"{name}.fnt")
        key = f"phone:font-hd:{name}"
        if ctx.stale(key, [out / f"{name}-hd.fnt", out / f"{name}-hd.png"], [tablet]):
            retina_font(tablet, out, name)
            ctx.done(key, [tablet])

    if not jobs:
        return
    _res.register(__name__, globals())
    with _res.pool() as ex:
        futures = [(job, ex.submit(job[3], job[4])) for job in jobs]
        for (key, inputs, extra, worker, _), future in futures:
            result = future.result()
            if worker is _images_job:
                for name in result:
                    ctx.done(f"phone:image:{name}", inputs)
            elif worker is _font_job:
                stem, missing = result
                if missing:
                    print(f"phone: {stem}: no glyph for " + " ".join(f"U+{c:04X}" for c in missing))
                ctx.done(key, inputs, extra)
            else:
                ctx.done(key, inputs, extra)
