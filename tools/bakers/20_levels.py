"""Level content: every level's pictures, the LevelNames string tables, the
catalogue "LevelsPacks.plist", and a contact sheet of all levels for review."""
import multiprocessing
import os
import plistlib
import sys
from pathlib import Path

import bakelib
import content
import levelart

STEP = "levels"
TOOLS = Path(__file__).resolve().parents[1]
RECIPE = [TOOLS / "levelart.py", TOOLS / "content.py"]


def strings_escape(text):
    return (text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n"))


def write_if_changed(path, data):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    if path.exists() and path.read_bytes() == data:
        return False
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    tmp.replace(path)
    return True


def link(path, target):
    """A relative symbolic link, replaced when it points elsewhere."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    rel = os.path.relpath(target, path.parent)
    if path.is_symlink() and os.readlink(path) == rel:
        return
    if path.exists() or path.is_symlink():
        path.unlink()
    path.symlink_to(rel)


def picture_jobs(ctx, tool):
    jobs = []
    for pack in content.load_packs():
        for stamp in pack["levels"]:
            level = content.level_name(pack, stamp)
            outputs = {
                "final": ctx.out / f"{level}-final.png",
                "clean": ctx.out / f"{level}-clean.png",
                "final_hd": ctx.out / f"{level}-final-hd.png",
                "clean_hd": ctx.out / f"{level}-clean-hd.png",
            }
            source = content.stamp_source(stamp)
            inputs = [source, *RECIPE]
            key = f"level:{level}"
            if ctx.stale(key, outputs.values(), inputs):
                jobs.append((key, inputs, {"source": str(source), "outputs": outputs, "tool": str(tool)}))
    return jobs


def prune(ctx):
    """Pictures of levels no longer in the catalogue go, so the bundle holds
    what the game can reach and nothing else."""
    wanted = {lvl for p in content.load_packs() for lvl in content.levels(p)}
    for folder in (ctx.out, ctx.out / content.PHONE_FOLDER):
        for kind in ("final", "clean"):
            for path in list(folder.glob(f"*-{kind}.png")) + list(folder.glob(f"*-{kind}-hd.png")):
                level = path.name.rsplit(f"-{kind}", 1)[0]
                if level not in wanted:
                    path.unlink()


def catalogue():
    packs = []
    for pack in content.load_packs():
        files = content.pack_files(pack)
        entry = {
            "id": pack["id"],
            "levels": content.levels(pack),
            "title": content.title_key(pack),
            **files,
            "music": pack["music"],
            "color_levels": True,
            "negative_lines_color": bool(pack["negative"]),
            "plandrel_color": dict(zip(("red", "green", "blue"), pack["plandrel_color"])),
            "group_color": dict(zip(("red", "green", "blue"), pack["group_color"])),
            "close_button_offset": {"x": float(pack["close"][0]), "y": float(pack["close"][1])},
        }
        if pack["leaderboard"]:
            entry["leaderboard"] = pack["leaderboard"]
        packs.append(entry)
    return plistlib.dumps({"packs": packs}, fmt=plistlib.FMT_XML, sort_keys=True)


def level_names_tables():
    overrides = content.load_name_overrides()
    tables = {lang: ["/* Display names of the shipped levels. */"] for lang in content.LANGUAGES}
    for pack in content.load_packs():
        for lang in content.LANGUAGES:
            tables[lang].append(f"\n/* {pack['title']} */")
        for stamp in pack["levels"]:
            level = content.level_name(pack, stamp)
            names = content.level_display_names(pack, stamp, overrides)
            for lang in content.LANGUAGES:
                text = names.get(lang) or names["en"]
                tables[lang].append(f'"{level}" = "{strings_escape(text)}";')
    return {lang: "\n".join(lines) + "\n" for lang, lines in tables.items()}


def contact_sheet(ctx, path):
    from PIL import Image, ImageDraw, ImageFont
    packs = [p for p in content.load_packs() if p["levels"]]
    cols, tile_w, tile_h, label = 20, 160, 120, 28
    sheet = Image.new("RGB", (cols * tile_w, len(packs) * (tile_h + label)), (24, 26, 30))
    draw = ImageDraw.Draw(sheet)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14)
    except OSError:
        font = ImageFont.load_default()
    for row, pack in enumerate(packs):
        y = row * (tile_h + label)
        draw.text((6, y + 6), f"{pack['id']} {pack['title']} ({len(pack['levels'])} levels)",
                  fill=(230, 230, 230), font=font)
        tint = tuple(pack["plandrel_color"])
        for col, level in enumerate(content.levels(pack)):
            pic = Image.open(ctx.out / f"{level}-final.png").resize((tile_w, tile_h), Image.LANCZOS)
            tile = Image.new("RGB", (tile_w, tile_h), tuple(max(0, c // 3) for c in pack["accent"]))
            lines = Image.new("RGB", (tile_w, tile_h), tint)
            tile.paste(lines, (0, 0), pic.getchannel("A"))
            sheet.paste(tile, (col * tile_w, y + label))
    sheet.save(path)


def bake(ctx):
    tool = ctx.build / "plandrel-lineart"
    if not tool.exists():
        raise SystemExit(f"bake: {tool} is missing; build the target plandrel-lineart first")
    jobs = picture_jobs(ctx, tool)
    if jobs:
        workers = bakelib.worker_count(len(jobs))
        with multiprocessing.get_context("fork").Pool(workers) as pool:
            for (key, inputs, _), _result in zip(jobs, pool.imap(levelart.draw_level, [j[2] for j in jobs])):
                ctx.done(key, inputs)
        print(f"bake: levels: drew {len(jobs)} levels", flush=True)

    # The phone edition shows a level picture at 0.9 of a retina screen's
    # points, so its "-hd" pictures are the 1024 x 768 ones.
    for pack in content.load_packs():
        for level in content.levels(pack):
            for kind in ("final", "clean"):
                link(ctx.out / content.PHONE_FOLDER / f"{level}-{kind}-hd.png", ctx.out / f"{level}-{kind}.png")

    prune(ctx)
    for lang, text in level_names_tables().items():
        write_if_changed(ctx.out / f"{lang}.lproj" / "LevelNames.strings", text)
    write_if_changed(ctx.out / "LevelsPacks.plist", catalogue())

    sheet = ctx.build / "contact-sheet-levels.png"
    if jobs or not sheet.exists():
        contact_sheet(ctx, sheet)
