"""Pack art: thumbnail, card and icon of every pack and the two-part
backgrounds every pack names, in the sizes of both editions, with a contact
sheet in the build folder for review."""
import multiprocessing
import os
from pathlib import Path

import bakelib
import content
import packart

STEP = "packart"
TOOLS = Path(__file__).resolve().parents[1]
RECIPE = [TOOLS / "packart.py", TOOLS / "content.py", content.PACKS_FILE]


def pack_pictures(ctx, pack):
    """Drawings that stand for the pack: its own levels, or for the custom
    packs an emblem of their own first, then a few from the other packs to
    sketch on the card and the desk."""
    levels = content.levels(pack)
    cover = pack.get("cover", 0)
    levels = levels[cover:cover + 1] + levels[:cover] + levels[cover + 1:]
    if levels:
        return [str(ctx.out / f"{lvl}-clean.png") for lvl in levels]
    every = [lvl for p in content.load_packs() if p["levels"] for lvl in content.levels(p)[:1]]
    others = every[1::3] if pack["id"] == 998 else every[::3]
    own = ctx.build / "packart" / f"emblem_{pack['theme']}.png"
    if not own.exists() or own.stat().st_mtime < (TOOLS / "packart.py").stat().st_mtime:
        own.parent.mkdir(parents=True, exist_ok=True)
        packart.emblem("downloaded" if pack["id"] == 998 else "own").save(own)
    return [str(own)] + [str(ctx.out / f"{lvl}-clean.png") for lvl in others]


def background_outputs(out, base):
    names = [f"{base}_0{i}{s}.jpg" for i in (1, 2) for s in ("", "-hd")]
    phone = [f"{content.PHONE_FOLDER}/{base}_0{i}{s}.jpg" for i in (1, 2) for s in ("", "-hd", "-hd5")]
    return [out / n for n in names + phone]


def picture_outputs(out, files):
    paths = []
    for key in ("thumbnail", "thumbnail_noimage", "card", "icon"):
        for s in ("", "-hd"):
            paths += [out / f"{files[key]}{s}.png", out / content.PHONE_FOLDER / f"{files[key]}{s}.png"]
    return paths


def picture_files(pack):
    """The catalogue's names and the empty card the level browsers dress with a level's picture."""
    files = content.pack_files(pack)
    files["thumbnail_noimage"] = files["thumbnail"] + "_noimage"
    return files


def bake(ctx):
    jobs = []
    for pack in content.load_packs():
        files = picture_files(pack)
        pictures = pack_pictures(ctx, pack)
        inputs = RECIPE + [Path(p) for p in pictures]
        common = {"out": str(ctx.out), "phone_folder": content.PHONE_FOLDER, "pack": pack}
        # The puzzle is played over the pack's "background": the dark board, on which
        # the light lines of the pieces stand out; the desk scene is behind the level grid.
        for kind, base in (("play", files["background"]), ("scene", files["card_background"])):
            key = f"background:{base}"
            if ctx.stale(key, background_outputs(ctx.out, base), inputs):
                jobs.append((key, inputs, packart.bake_background,
                             dict(common, base=base, kind=kind, pictures=pictures)))
        key = f"packpictures:{pack['theme']}"
        if ctx.stale(key, picture_outputs(ctx.out, files), inputs):
            jobs.append((key, inputs, packart.bake_pictures, dict(common, files=files, pictures=pictures)))
    if jobs:
        workers = bakelib.worker_count(len(jobs))
        with multiprocessing.get_context("fork").Pool(workers) as pool:
            pending = [pool.apply_async(fn, (arg,)) for _, _, fn, arg in jobs]
            for (key, inputs, _, _), result in zip(jobs, pending):
                result.get()
                ctx.done(key, inputs)
        print(f"bake: packart: drew {len(jobs)} pictures", flush=True)
        contact_sheet(ctx)


def contact_sheet(ctx):
    from PIL import Image
    packs = content.load_packs()
    row_h = 240
    sheet = Image.new("RGB", (320 + 300 + 180 + 320 + 320, row_h * len(packs)), (30, 30, 34))
    for row, pack in enumerate(packs):
        files = content.pack_files(pack)
        y = row * row_h
        x = 0
        for name, width in ((files["card"] + ".png", 320), (files["icon"] + ".png", 300),
                            (files["thumbnail"] + ".png", 180),
                            (files["background"] + "_01.jpg", 320), (files["card_background"] + "_01.jpg", 320)):
            img = Image.open(ctx.out / name).convert("RGBA")
            img.thumbnail((width - 10, row_h - 10))
            sheet.paste(img.convert("RGB"), (x + 5, y + 5), img.getchannel("A"))
            x += width
    sheet.save(ctx.build / "contact-sheet-packs.png")
