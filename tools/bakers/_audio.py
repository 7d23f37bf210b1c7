"""Small audio helpers for the sound and music steps (16-bit WAV files)."""
import math
import subprocess
import wave
from pathlib import Path

import numpy as np


def wav_frames(path: Path) -> int:
    with wave.open(str(path), "rb") as w:
        return w.getnframes()


def read_wav(path: Path):
    """Samples as float32 in [-1, 1], shape (frames, channels), and the rate."""
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit samples")
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float32) / 32768.0
        return data.reshape(-1, w.getnchannels()), w.getframerate()


def levels_db(samples):
    rms = float(np.sqrt(np.mean(np.square(samples, dtype=np.float64)))) if samples.size else 0.0
    peak = float(np.max(np.abs(samples))) if samples.size else 0.0
    to_db = (lambda v: 20 * math.log10(v) if v > 0 else -math.inf)
    return to_db(rms), to_db(peak)


def match_loudness(src: Path, dst: Path, target_rms_db: float, ceiling_db: float = -1.0):
    """Gain so the RMS level is the target, never lifting a peak above the
    ceiling. Returns the gain applied in dB."""
    samples, _ = read_wav(src)
    rms, peak = levels_db(samples)
    if rms == -math.inf:
        raise ValueError(f"{src}: silent")
    gain = min(target_rms_db - rms, ceiling_db - peak)
    subprocess.run(["sox", "-R", str(src), str(dst), "gain", f"{gain:.2f}"], check=True,
                   capture_output=True)
    return gain
