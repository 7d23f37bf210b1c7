"""Sound effects: synthesized with sox, or taken from the freedesktop sound
theme (camera shutter, CC-BY-SA-3.0, credited in CREDITS.txt), levelled and
encoded with lame."""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import _res  # noqa: E402
import _audio  # noqa: E402

STEP = "sounds"
RATE = 48000
SHUTTER = "/usr/share/sounds/freedesktop/stereo/camera-shutter.oga"

# name: sox arguments after the output file (synthesis) or a source file.
_SYNTH = ["-n", "-r", str(RATE), "-b", "16", "-c", "1"]
RECIPES = {
    "button_click.mp3": {"synth": "synth 0.03 sine 2500-800 fade p 0 0.03 0.028 gain -n -3".split()},
    "swoosh_short.mp3": {"synth": ("synth 0.6 pinknoise band -n 500 300 bend 0,2000,0.5 "
                                   "trim 0.06 0.45 fade q 0.12 0.45 0.3 gain -n -3").split()},
    "swoosh_short_high.mp3": {"synth": ("synth 0.5 pinknoise band -n 1400 600 bend 0,1500,0.4 "
                                        "trim 0.04 0.36 fade q 0.08 0.36 0.24 gain -n -3").split()},
    "swoosh_short5.mp3": {"synth": ("synth 0.7 pinknoise band -n 380 260 bend 0,-600,0.5 "
                                    "trim 0.05 0.5 fade q 0.15 0.5 0.32 gain -n -3").split()},
    "camera_shutter_click.mp3": {"file": SHUTTER},
}

CREDITS = """Plandrel 3D: sources of the shipped resources

Fonts: Open Sans (fonts-open-sans, Apache-2.0), DejaVu Sans for missing glyphs
(fonts-dejavu-core, Bitstream Vera / DejaVu licence), rendered into bitmap fonts.
Music: composed for the game in ABC, rendered with abcmidi and FluidSynth using
the Fluid R3 GM sound font (fluid-soundfont-gm, MIT).
Sound effects: synthesized with sox; camera shutter from sound-theme-freedesktop,
"camera-shutter.oga" by freesound user horsthorstensen, CC-BY-SA-3.0.
Level pictures: the clip-art stamps of Tux Paint (tuxpaint-stamps-default),
copyright 2002-2022 Bill Kendrick and the Tux Paint contributors, GPL-2.0,
turned into line art and puzzles by the game's bakers; their level names start
from the stamps' own descriptions.
Menu art, icons and backgrounds: drawn for the game with cairo.
"""


def make(name, out_mp3: Path):
    recipe = RECIPES[name]
    with tempfile.TemporaryDirectory(prefix="sound-") as tmp:
        tmp = Path(tmp)
        raw = tmp / "raw.wav"
        if "synth" in recipe:
            subprocess.run(["sox", "-R"] + _SYNTH + [str(raw)] + recipe["synth"], check=True,
                           capture_output=True)
        else:
            # trim the recording's silent tail so the effect ends when it is heard
            subprocess.run(["sox", "-R", recipe["file"], "-b", "16", "-r", str(RATE), str(raw),
                            "reverse", "silence", "1", "0.01", "-55d", "reverse", "gain", "-n", "-3"],
                           check=True, capture_output=True)
        subprocess.run(["lame", "--quiet", "-V", "2", str(raw), str(tmp / "out.mp3")], check=True)
        shutil.copyfile(tmp / "out.mp3", out_mp3.with_suffix(".tmp"))
        out_mp3.with_suffix(".tmp").replace(out_mp3)


def bake(ctx):
    manifest = _res.load_manifest(ctx.assets)
    for name in manifest["sounds"]:
        if name not in RECIPES:
            raise KeyError(f"no recipe for the sound {name}")
        recipe = repr(RECIPES[name])
        inputs = [Path(__file__)] + ([Path(RECIPES[name]["file"])] if "file" in RECIPES[name] else [])
        out = ctx.out / name
        if ctx.stale(f"sound:{name}", [out], inputs, recipe):
            make(name, out)
            ctx.done(f"sound:{name}", inputs, recipe)
    credits = ctx.out / "CREDITS.txt"
    if not credits.exists() or credits.read_text() != CREDITS:
        credits.write_text(CREDITS)
