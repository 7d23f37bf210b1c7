"""The five plane layouts "planes_01.plist" to "planes_05.plist", made from
the camera geometry, with a preview and the expected screen positions of
every piece in the solved pose (for render tests), both in the build folder.

`bake planes-expect LAYOUT PROFILE` prints the expected positions as JSON."""
import json
import plistlib
import sys
from pathlib import Path

import content
import planegeom

STEP = "planes"
RECIPE = [Path(planegeom.__file__), Path(__file__)]


def layout_name(index):
    return f"planes_0{index + 1}.plist"


def preview(planes_by_layout, path):
    """Each layout's pieces as the tablet's camera sees them in the solved
    pose (nearer pieces brighter), with the finished picture's outline."""
    from PIL import Image, ImageDraw
    w, h = 512, 384
    sx = w / 1024.0
    sheet = Image.new("RGB", (w * len(planes_by_layout), h), (20, 24, 32))
    left, bottom, fw, fh = planegeom.final_image_rect("tablet")
    for i, planes in enumerate(planes_by_layout):
        panel = Image.new("RGB", (w, h), (20, 24, 32))
        draw = ImageDraw.Draw(panel)
        for p in sorted(planes, key=lambda p: -p["position"]["z"]):
            quad = planegeom.project(planegeom.plane_points_world(
                p, planegeom.corner_offsets(p["size"]), "tablet"), "tablet")
            shade = int(90 + 120 * (180 - p["position"]["z"]) / 320)
            draw.polygon([(x * sx, (768 - y) * sx) for x, y in quad], outline=(shade, shade, 255))
        draw.rectangle([left * sx, (768 - bottom - fh) * sx, (left + fw) * sx, (768 - bottom) * sx],
                       outline=(255, 200, 80))
        draw.line([(w - 1, 0), (w - 1, h)], fill=(80, 80, 90))
        sheet.paste(panel, (i * w, 0))
    sheet.save(path)


def bake(ctx):
    outputs = [ctx.out / layout_name(i) for i in range(planegeom.LAYOUT_COUNT)]
    extra = [ctx.build / "planes-preview.png", ctx.build / "planes-expected.json"]
    if not ctx.stale("planes", outputs + extra, RECIPE):
        return
    layouts = [planegeom.make_layout(i) for i in range(planegeom.LAYOUT_COUNT)]
    for path, planes in zip(outputs, layouts):
        path.write_bytes(plistlib.dumps(planegeom.layout_plist(planes), fmt=plistlib.FMT_XML))
    expected = {layout_name(i): {profile: planegeom.expected_screen(planes, profile)
                                 for profile in content.PROFILES}
                for i, planes in enumerate(layouts)}
    extra[1].write_text(json.dumps(expected, indent=1))
    preview(layouts, extra[0])
    ctx.done("planes", RECIPE)


def expect_command(argv):
    if len(argv) != 3:
        print("usage: bake planes-expect BUNDLE_DIR LAYOUT(1-5) PROFILE", file=sys.stderr)
        return 2
    bundle, index, profile = Path(argv[0]), int(argv[1]), argv[2]
    with open(bundle / layout_name(index - 1), "rb") as f:
        planes = plistlib.load(f)["planes"]
    print(json.dumps(planegeom.expected_screen(planes, profile), indent=1))
    return 0


COMMANDS = {"planes-expect": expect_command}
