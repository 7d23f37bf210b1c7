"""Sprite sheets: "<sheet>.plist" + "<sheet>.png" (frames "<name>.png") and
"<sheet>-hd.plist" + "<sheet>-hd.png" (frames "<name>-hd.png", twice the
size), in the frame-dictionary format the engine reads, with a contact
sheet of each for review."""
import plistlib
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parent))
import _res  # noqa: E402

STEP = "sheets"
PAD = 2
HERE = Path(__file__).resolve().parent
ART = [HERE / "_art.py", HERE / "_artsizes.py", Path(__file__)]


def _pil(surf):
    import numpy as np
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    a = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, surf.get_stride() // 4, 4)[:, :w]
    rgba = np.stack([a[..., 2], a[..., 1], a[..., 0], a[..., 3]], axis=-1).astype(np.float32)
    alpha = rgba[..., 3:4]
    safe = np.where(alpha > 0, alpha, 1)
    rgba[..., :3] = np.where(alpha > 0, rgba[..., :3] * 255.0 / safe, 0)  # cairo is premultiplied
    return Image.fromarray(np.clip(rgba, 0, 255).astype(np.uint8), "RGBA")


def pack(sizes, max_side=4096):
    """Shelf packing into the smallest power-of-two sheet that holds all
    frames. Returns ((W, H), [(x, y)])."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    area = sum((w + PAD) * (h + PAD) for w, h in sizes)
    side = 64
    while side * side < area or side < max(w for w, _ in sizes) + PAD:
        side *= 2
    while side <= max_side:
        pos = [None] * len(sizes)
        x = y = shelf = 0
        ok = True
        for i in order:
            w, h = sizes[i]
            if x + w + PAD > side:
                x, y, shelf = 0, y + shelf + PAD, 0
            if y + h + PAD > side:
                ok = False
                break
            pos[i] = (x + PAD, y + PAD)
            x += w + PAD
            shelf = max(shelf, h)
        if ok:
            height = 64
            while height < y + shelf + 2 * PAD:
                height *= 2
            return (side, height), pos
        side *= 2
    raise ValueError("frames do not fit in one sheet")


def build_sheet(sheet, frames, scale, out_dir):
    import _art
    suffix = "-hd" if scale > 1 else ""
    images = {f: _pil(_art.draw(f, scale)) for f in frames}
    names = list(images)
    (W, H), pos = pack([images[n].size for n in names])
    atlas = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    entries = {}
    for n, (x, y) in zip(names, pos):
        img = images[n]
        atlas.paste(img, (x, y))
        w, h = img.size
        entries[f"{n}{suffix}.png"] = {
            "frame": f"{{{{{x},{y}}},{{{w},{h}}}}}",
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": f"{{{{0,0}},{{{w},{h}}}}}",
            "sourceSize": f"{{{w},{h}}}",
        }
    stem = sheet + suffix
    atlas.save(Path(out_dir) / f"{stem}.png", compress_level=6)
    doc = {"frames": entries,
           "metadata": {"format": 2, "textureFileName": f"{stem}.png", "size": f"{{{W},{H}}}"}}
    with open(Path(out_dir) / f"{stem}.plist", "wb") as fh:
        plistlib.dump(doc, fh, fmt=plistlib.FMT_XML, sort_keys=True)
    return stem, {n: images[n] for n in names}


def contact_sheet(sheet, images, path):
    cell, label = 160, 28
    cols = 6
    rows = (len(images) + cols - 1) // cols
    img = Image.new("RGB", (cols * cell, rows * (cell + label)), (110, 92, 74))
    d = ImageDraw.Draw(img)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", 11)
    except OSError:
        font = ImageFont.load_default()
    for i, (name, im) in enumerate(sorted(images.items())):
        cx, cy = (i % cols) * cell, (i // cols) * (cell + label)
        # checkerboard under each frame, so transparency shows
        for yy in range(0, cell, 16):
            for xx in range(0, cell, 16):
                if (xx + yy) // 16 % 2 == 0:
                    d.rectangle([cx + xx, cy + yy, cx + xx + 15, cy + yy + 15], fill=(128, 110, 92))
        t = im.copy()
        t.thumbnail((cell - 8, cell - 8))
        img.paste(t, (cx + (cell - t.size[0]) // 2, cy + (cell - t.size[1]) // 2), t)
        d.text((cx + 4, cy + cell + 2), name, fill=(255, 250, 235), font=font)
        d.text((cx + 4, cy + cell + 14), "%dx%d" % im.size, fill=(230, 220, 200), font=font)
    img.save(path)


def _job(args):
    sheet, frames, scale, out, review = args
    stem, images = build_sheet(sheet, frames, scale, out)
    if scale == 1:
        contact_sheet(sheet, images, Path(review) / f"{sheet}.png")
    return stem


def bake(ctx):
    manifest = _res.load_manifest(ctx.assets)
    review = ctx.build / "review" / "sheets"
    review.mkdir(parents=True, exist_ok=True)
    jobs = []
    for sheet, frames in manifest["sheets"].items():
        frames = list(dict.fromkeys(frames))
        for scale in (1, 2):
            stem = sheet + ("-hd" if scale > 1 else "")
            outs = [ctx.out / f"{stem}.plist", ctx.out / f"{stem}.png"]
            extra = ",".join(frames)
            if ctx.stale(f"sheet:{stem}", outs, ART, extra):
                jobs.append(((sheet, frames, scale, str(ctx.out), str(review)), extra))
    if jobs:
        _res.register(__name__, globals())
        with _res.pool() as ex:
            for (args, extra), stem in zip(jobs, ex.map(_job, [j for j, _ in jobs])):
                ctx.done(f"sheet:{stem}", ART, extra)
    index = "".join(f"<h3>{s}</h3><img src='{s}.png'>" for s in manifest["sheets"])
    (review / "index.html").write_text(f"<!doctype html><title>Sprite sheets</title>{index}")
