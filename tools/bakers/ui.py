"""The layout table "UserInterface.plist", from assets/ui/UserInterface.json.

Checked on the way: ids unique over the whole file, and every element
carries "id", "position", "anchorPoint" and "scale" (a missing one would
read as 0)."""
import json
import plistlib
import sys
from pathlib import Path

STEP = "ui"
REQUIRED = ("id", "position", "anchorPoint", "scale")


class LayoutError(ValueError):
    pass


def check(doc):
    scenes = doc.get("Scenes")
    if not isinstance(scenes, dict):
        raise LayoutError('the layout needs a "Scenes" dictionary')
    seen = {}
    for scene, elements in scenes.items():
        for e in elements:
            for k in REQUIRED:
                if k not in e:
                    raise LayoutError(f'{scene}: element {e.get("id")} has no "{k}"')
            if not isinstance(e["id"], int):
                raise LayoutError(f"{scene}: id {e['id']!r} is not an integer")
            if e["id"] in seen:
                raise LayoutError(f"id {e['id']} is in both {seen[e['id']]} and {scene}")
            seen[e["id"]] = scene
    return {"Scenes": scenes}


def bake(ctx):
    src = ctx.assets / "ui" / "UserInterface.json"
    out = ctx.out / "UserInterface.plist"
    if not ctx.stale("ui", [out], [src, Path(__file__)]):
        return
    doc = check(json.loads(src.read_text()))
    tmp = out.with_suffix(".tmp")
    with open(tmp, "wb") as fh:
        plistlib.dump(doc, fh, fmt=plistlib.FMT_XML, sort_keys=True)
    tmp.replace(out)
    ctx.done("ui", [src, Path(__file__)])
