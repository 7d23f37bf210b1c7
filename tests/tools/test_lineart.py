"""The baker's line-art tool against ImageMagick's convert doing the same
operations, pixel for pixel, on pictures made fresh for every run."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("PLANDREL_BINARY_DIR", ROOT / "build"))
TOOL = BUILD / "plandrel-lineart"
CONVERT = "/usr/bin/convert" if Path("/usr/bin/convert").exists() else shutil.which("convert")
STAMPS = Path("/usr/share/tuxpaint/stamps")
W, H = 1024, 768


def photo_like(seed):
    """Gradients, blurred shapes and sensor noise, with a transparent margin
    like the editor's fitted canvas."""
    rng = np.random.default_rng(seed)
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    base = np.stack([
        128 + 100 * np.sin(xx / rng.uniform(40, 200) + rng.uniform(0, 6)),
        128 + 100 * np.cos(yy / rng.uniform(40, 200) + rng.uniform(0, 6)),
        255 * (xx + yy) / (W + H),
    ], axis=-1)
    img = Image.fromarray(np.clip(base, 0, 255).astype(np.uint8), "RGB")
    draw = ImageDraw.Draw(img)
    for _ in range(40):
        x0, y0 = rng.integers(0, W), rng.integers(0, H)
        x1, y1 = x0 + rng.integers(10, 300), y0 + rng.integers(10, 300)
        colour = tuple(int(c) for c in rng.integers(0, 256, 3))
        if rng.random() < 0.5:
            draw.ellipse([x0, y0, x1, y1], fill=colour)
        else:
            draw.rectangle([x0, y0, x1, y1], fill=colour)
    img = img.filter(ImageFilter.GaussianBlur(rng.uniform(0.5, 3)))
    arr = np.asarray(img).astype(np.float32) + rng.normal(0, 12, (H, W, 3))
    rgba = np.zeros((H, W, 4), np.uint8)
    rgba[..., :3] = np.clip(arr, 0, 255).astype(np.uint8)
    rgba[..., 3] = 255
    margin_x, margin_y = int(rng.integers(0, 120)), int(rng.integers(0, 90))
    if margin_x or margin_y:
        rgba[:margin_y] = 0
        rgba[H - margin_y:] = 0
        rgba[:, :margin_x] = 0
        rgba[:, W - margin_x:] = 0
    return rgba


def stamp_canvas(name):
    """A photographic clip-art stamp fitted onto a transparent canvas."""
    path = next(STAMPS.rglob(name))
    stamp = Image.open(path).convert("RGBA")
    stamp.thumbnail((int(W * 0.8), int(H * 0.8)), Image.LANCZOS)
    canvas = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    canvas.paste(stamp, ((W - stamp.width) // 2, (H - stamp.height) // 2), stamp)
    return np.asarray(canvas).copy()


def reference(rgba, radius, negate, work):
    """convert's answer as 8-bit grey, narrowed from 16 bits as the wand does."""
    raw = work / "canvas.raw"
    raw.write_bytes(rgba[..., [2, 1, 0, 3]].tobytes())
    out = work / "ref.raw"
    cmd = [CONVERT, "-size", f"{W}x{H}", "-depth", "8", f"bgra:{raw}", "-colorspace", "Gray"]
    if negate:
        cmd.append("+negate")
    cmd += ["-edge", str(radius), "-bordercolor", "#000000", "-border", "1x1",
            "-crop", f"{W}x{H}+0+0", "+repage", "-alpha", "off", "-depth", "16",
            "-endian", "LSB", f"gray:{out}"]
    subprocess.run(cmd, check=True)
    q = np.frombuffer(out.read_bytes(), "<u2").astype(np.uint32).reshape(H, W)
    return (((q + 128) - ((q + 128) >> 8)) >> 8).astype(np.uint8)


@unittest.skipUnless(TOOL.exists(), f"{TOOL} not built")
class LineArtMatchesConvert(unittest.TestCase):
    def run_case(self, rgba, radius, negate):
        with tempfile.TemporaryDirectory() as tmp:
            work = Path(tmp)
            Image.fromarray(rgba, "RGBA").save(work / "in.png")
            cmd = [str(TOOL), str(work / "in.png"), str(work / "out.png"), "--radius", str(radius)]
            if negate:
                cmd.append("--negate")
            subprocess.run(cmd, check=True)
            out = Image.open(work / "out.png")
            self.assertEqual(out.mode, "RGBA")
            self.assertEqual(out.size, (W, H))
            got = np.asarray(out)
            want = reference(rgba, radius, negate, work)
        diff = np.count_nonzero(got[..., 3] != want)
        self.assertEqual(diff, 0, f"{diff} pixels differ (radius {radius}, negate {negate})")
        # Lines are white; the border row and column are transparent.
        self.assertTrue(np.all(got[..., :3] == 255))
        self.assertTrue(np.all(got[0, :, 3] == 0) and np.all(got[:, 0, 3] == 0))
        # The picture has real lines: a filter that blanked everything would fail here.
        self.assertGreater(np.count_nonzero(want > 32), 1000)

    def test_photos(self):
        seed = int.from_bytes(os.urandom(4), "little")
        cases = [(photo_like(seed + i), radius, negate)
                 for i, (radius, negate) in enumerate([(1, False), (2, False), (2.5, True), (4, False)])]
        for rgba, radius, negate in cases:
            with self.subTest(seed=seed, radius=radius, negate=negate):
                self.run_case(rgba, radius, negate)

    def test_photographic_stamps(self):
        for name, radius, negate in [("Christmas_Tree_photo.png", 2, False),
                                     ("inukshuk-photo.png", 3, True)]:
            with self.subTest(stamp=name):
                self.run_case(stamp_canvas(name), radius, negate)

    def test_bake_subcommand_runs_the_same_filter(self):
        with tempfile.TemporaryDirectory() as tmp:
            work = Path(tmp)
            rgba = photo_like(7)
            Image.fromarray(rgba, "RGBA").save(work / "in.png")
            subprocess.run([sys.executable, str(ROOT / "tools" / "bake"), "lineart", str(work / "in.png"),
                            str(work / "out.png"), "--radius", "2", "--negate", "--build", str(BUILD)], check=True)
            got = np.asarray(Image.open(work / "out.png"))[..., 3]
            self.assertEqual(np.count_nonzero(got != reference(rgba, 2, True, work)), 0)

    def test_rejects_empty_and_bad_arguments(self):
        with tempfile.TemporaryDirectory() as tmp:
            work = Path(tmp)
            (work / "empty.png").write_bytes(b"")
            r = subprocess.run([str(TOOL), str(work / "empty.png"), str(work / "o.png"), "--radius", "2"],
                               capture_output=True)
            self.assertNotEqual(r.returncode, 0)
            self.assertFalse((work / "o.png").exists())
            r = subprocess.run([str(TOOL), "a.png", "b.png"], capture_output=True)
            self.assertEqual(r.returncode, 2)


if __name__ == "__main__":
    unittest.main()
