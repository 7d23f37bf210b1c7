"""Background music: tunes written in ABC (assets/music/*.abc), rendered with
abc2midi and FluidSynth (the FluidR3 General MIDI sound font), cut to one
seamless loop, matched in loudness and encoded with lame.

A seamless loop: the tune body is rendered twice and exactly the second pass
is kept, so its start carries the reverb tail of the first pass's ending."""
import hashlib
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import _res  # noqa: E402
import _audio  # noqa: E402

STEP = "music"
RATE = 48000
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TARGET_RMS_DB = -20.0
RECIPE = f"abc2midi | fluidsynth -g 0.5 -r {RATE} | trim | gain to {TARGET_RMS_DB} dB RMS | lame -V 3"


class TuneError(ValueError):
    pass


def _header_value(text, field):
    m = re.search(rf"^{field}:\s*(.+)$", text, re.M)
    if not m:
        raise TuneError(f"the tune has no {field}: field")
    return m.group(1).strip()


def body_seconds(text):
    """Length of one pass of the tune: bars of voice 1 times the bar length."""
    meter = Fraction(_header_value(text, "M"))
    q = re.match(r"(\d+)/(\d+)\s*=\s*(\d+)", _header_value(text, "Q"))
    if not q:
        raise TuneError("Q: must read like 1/4=120")
    beat = Fraction(int(q.group(1)), int(q.group(2)))
    bpm = int(q.group(3))
    sections = split_voices(text)[1]
    if not sections:
        raise TuneError("the tune has no voices")
    bars = sum(line.count("|") for line in sections[0][1] if not line.startswith("%"))
    return bars * (meter / beat) * Fraction(60, bpm)


def split_voices(text):
    head, voices, current = [], [], None
    for line in text.splitlines():
        if line.startswith("V:"):
            current = (line, [])
            voices.append(current)
        elif current is None:
            head.append(line)
        else:
            current[1].append(line)
    return head, voices


def doubled(text):
    """The tune with every voice's body written twice, then the first bar
    once more, so the render runs past the end of the second pass."""
    head, voices = split_voices(text)
    out = list(head)
    for vline, lines in voices:
        music = [l for l in lines if l.strip() and not l.startswith("%")]
        first_bar = music[0].split("|")[0] + "|" if music else ""
        out.append(vline)
        out += lines + lines
        out.append(first_bar)
    return "\n".join(out) + "\n"


def render(abc_path: Path, mp3_path: Path):
    text = abc_path.read_text(encoding="utf-8")
    seconds = body_seconds(text)
    samples = seconds * RATE
    if samples.denominator != 1:
        raise TuneError(f"{abc_path.name}: one pass is not a whole number of samples")
    samples = int(samples)
    if samples < 60 * RATE:
        raise TuneError(f"{abc_path.name}: one pass lasts {float(seconds):.1f} s, under a minute")
    with tempfile.TemporaryDirectory(prefix="music-") as tmp:
        tmp = Path(tmp)
        (tmp / "tune.abc").write_text(doubled(text), encoding="utf-8")
        r = subprocess.run(["abc2midi", "tune.abc", "-o", "tune.mid"], cwd=tmp,
                           capture_output=True, text=True)
        if r.returncode != 0 or "Error" in r.stdout or not (tmp / "tune.mid").exists():
            raise TuneError(f"{abc_path.name}: abc2midi failed:\n{r.stdout}{r.stderr}")
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-F", "tune.wav",
                        SOUND_FONT, "tune.mid"], cwd=tmp, check=True, capture_output=True)
        subprocess.run(["sox", "-R", "tune.wav", "loop.wav", "trim", f"{samples}s", f"{samples}s"],
                       cwd=tmp, check=True, capture_output=True)
        got = _audio.wav_frames(tmp / "loop.wav")
        if got != samples:
            raise TuneError(f"{abc_path.name}: the render is short ({got} of {samples} samples)")
        _audio.match_loudness(tmp / "loop.wav", tmp / "level.wav", TARGET_RMS_DB)
        subprocess.run(["lame", "--quiet", "-V", "3", "level.wav", "out.mp3"], cwd=tmp, check=True)
        tmp_out = mp3_path.with_suffix(".tmp")
        shutil.copyfile(tmp / "out.mp3", tmp_out)
        tmp_out.replace(mp3_path)


def bake(ctx):
    manifest = _res.load_manifest(ctx.assets)
    cache = ctx.cache / "music"
    cache.mkdir(parents=True, exist_ok=True)
    tools = [Path(__file__), Path(_audio.__file__)]
    todo = []
    for name in manifest["music"]:
        src = ctx.assets / "music" / (Path(name).stem + ".abc")
        out = ctx.out / name
        if not src.is_file():
            raise TuneError(f"no tune for {name}: {src} is missing")
        if not ctx.stale(f"music:{name}", [out], [src] + tools, RECIPE):
            continue
        digest = hashlib.sha256(src.read_bytes() + RECIPE.encode() +
                                b"".join(t.read_bytes() for t in tools)).hexdigest()[:20]
        cached = cache / f"{Path(name).stem}.{digest}.mp3"
        todo.append((name, src, out, cached))

    def one(job):
        name, src, out, cached = job
        if not cached.exists():
            render(src, cached)
        shutil.copyfile(cached, out)
        return job

    if todo:
        with ThreadPoolExecutor(max_workers=_res.workers()) as ex:
            for name, src, out, cached in ex.map(one, todo):
                ctx.done(f"music:{name}", [src] + tools, RECIPE)
