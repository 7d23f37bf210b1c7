"""Drawing one level's pictures: the stamp is laid on a light canvas, the
game's line-art filter finds its lines, and the lines become the level's
"clean" picture; "final" adds a faint fill of the shape so the eye finds the
whole figure sooner."""
import os
import subprocess
import tempfile
from pathlib import Path

import numpy as np
from PIL import Image, ImageFilter

# The drawing fills at most this share of the picture, like a photo fitted by
# the editor, so the pieces have room to float around it.
FIT = 0.8
LINE_GAIN = 1.7         # edges are faint on flat clip art; strengthen them
FILL_ALPHA = (0.05, 0.02)  # the final picture's fill: base, plus darker parts; faint, as overlapping pieces add it up
RADIUS = 1.5            # edge radius at 1024 x 768
PHOTO_TONES = 12        # tones a raster stamp is flattened to before its edges are found


def render_stamp(source, box):
    """The stamp as RGBA fitted into `box`, smoothly enlarged if it is small."""
    source = Path(source)
    if source.suffix == ".svg":
        with tempfile.NamedTemporaryFile(suffix=".png") as tmp:
            subprocess.run(["rsvg-convert", "-a", "-w", str(box[0]), "-h", str(box[1]),
                            "-o", tmp.name, str(source)], check=True)
            img = Image.open(tmp.name).convert("RGBA")
            img.load()
    else:
        img = Image.open(source).convert("RGBA")
    bbox = img.getchannel("A").point(lambda a: 255 if a > 8 else 0).getbbox()
    if bbox:
        img = img.crop(bbox)
    scale = min(box[0] / img.width, box[1] / img.height)
    size = (max(1, round(img.width * scale)), max(1, round(img.height * scale)))
    img = img.resize(size, Image.LANCZOS)
    if scale > 1.6 and source.suffix != ".svg":
        # Enlarged pixel art: smooth the blocks before the edges are found.
        rgb = img.convert("RGB").filter(ImageFilter.MedianFilter(5))
        alpha = img.getchannel("A").filter(ImageFilter.GaussianBlur(scale * 0.4))
        alpha = alpha.point(lambda a: 0 if a < 96 else (255 if a > 160 else (a - 96) * 4))
        img = Image.merge("RGBA", (*rgb.split(), alpha))
    if source.suffix != ".svg":
        # Photographs and painted clip art: flatten the texture into a few
        # tones first, so the edges follow shapes rather than grain.
        rgb = img.convert("RGB").filter(ImageFilter.MedianFilter(7)).quantize(PHOTO_TONES).convert("RGB")
        img = Image.merge("RGBA", (*rgb.split(), img.getchannel("A")))
    return img


def draw_level(job):
    """job: source, outputs {final, clean, final_hd, clean_hd}, tool. The
    retina pictures are the same drawings with every pixel doubled: the GPU
    smooths them when it samples, the bake stays quick and the files small."""
    width, height = 1024, 768
    stamp = render_stamp(job["source"], (int(width * FIT), int(height * FIT)))
    # A light figure is drawn on black, a dark one on white, so its outline
    # always has contrast.
    grey = np.asarray(stamp.convert("L"), np.float32)
    weight = np.asarray(stamp.getchannel("A"), np.float32)
    mean = float((grey * weight).sum() / max(1.0, weight.sum()))
    ground = 0 if mean > 150 else 255
    canvas = Image.new("RGBA", (width, height), (ground, ground, ground, 255))
    at = ((width - stamp.width) // 2, (height - stamp.height) // 2)
    canvas.alpha_composite(stamp, at)
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = Path(tmp) / "canvas.png", Path(tmp) / "lines.png"
        canvas.save(src, compress_level=1)
        subprocess.run([job["tool"], str(src), str(dst), "--radius", str(RADIUS)],
                       check=True, env=dict(os.environ, MAGICK_THREAD_LIMIT="1"))
        lines = np.asarray(Image.open(dst))[..., 3].astype(np.float32) / 255.0

    # Only the figure's own lines: the silhouette, grown a little.
    shape = Image.new("L", (width, height), 0)
    shape.paste(stamp.getchannel("A"), at)
    grown = np.asarray(shape.filter(ImageFilter.MaxFilter(5))) / 255.0
    clean = np.clip(lines * LINE_GAIN, 0, 1) * (grown > 0.02)

    fill = np.asarray(shape, np.float32) / 255.0
    shade = np.asarray(canvas.convert("L"), np.float32) / 255.0
    fill_alpha = fill * (FILL_ALPHA[0] + FILL_ALPHA[1] * (1.0 - shade))
    final = np.maximum(clean, fill_alpha)

    for key, alpha in (("final", final), ("clean", clean)):
        out = np.full((height, width, 4), 255, np.uint8)
        out[..., 3] = np.round(alpha * 255).astype(np.uint8)
        img = Image.fromarray(out, "RGBA")
        img.save(job["outputs"][key], compress_level=6)
        hd = Image.fromarray(out.repeat(2, axis=0).repeat(2, axis=1), "RGBA")
        hd.save(job["outputs"][key + "_hd"], compress_level=6)
    return job["source"]
