"""Where the tests find the baked bundle and the baker's shared modules."""
import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("PLANDREL_BINARY_DIR", ROOT / "build"))
BUNDLE = Path(os.environ.get("PLANDREL_BUNDLE_DIR", BUILD / "bundle"))
sys.path.insert(0, str(ROOT / "tools"))

import content  # noqa: E402,F401
import planegeom  # noqa: E402,F401


def load_catalogue():
    import plistlib
    with open(BUNDLE / "LevelsPacks.plist", "rb") as f:
        return plistlib.load(f)


def read_strings(path):
    """A strings table: "key" = "value"; lines, /* comments */, escapes."""
    import re
    text = Path(path).read_text(encoding="utf-8")
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    table = {}
    pattern = re.compile(r'"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;')
    unescape = lambda s: re.sub(r"\\(.)", lambda m: {"n": "\n"}.get(m.group(1), m.group(1)), s)
    for line in text.splitlines():
        if not line.strip():
            continue
        m = pattern.fullmatch(line.strip())
        if not m:
            raise ValueError(f"{path}: not a strings line: {line!r}")
        table[unescape(m.group(1))] = unescape(m.group(2))
    return table
