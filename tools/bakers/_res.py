"""Helpers shared by the resource bake steps: the manifest, string tables,
device variant names and a small process pool."""
import json
import os
import re
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

LANGUAGES = ["en", "de", "fr", "it", "es", "pt", "ru"]

# Plain art is drawn at tablet pixels; "-hd" is twice that.
VARIANTS = {"": 1, "-hd": 2, "-ipad": 1, "-ipad-hd": 2}


def load_manifest(assets: Path) -> dict:
    return json.loads((assets / "manifest" / "resources.json").read_text())


def load_keys(assets: Path) -> dict:
    return json.loads((assets / "manifest" / "keys.json").read_text())


def workers() -> int:
    # The build machine is shared; a few processes are plenty.
    return max(1, min(6, (os.cpu_count() or 2) // 2))


def pool():
    return ProcessPoolExecutor(max_workers=workers())


# ---------------------------------------------------------------- strings

class StringsError(ValueError):
    pass


_ESCAPES = {'"': '"', "\\": "\\", "n": "\n", "t": "\t", "r": "\r", "'": "'"}


def parse_strings(text: str, origin: str = "<strings>") -> dict:
    """Reads a .strings table: `"key" = "value";` lines, /* */ and //
    comments, escapes \\" \\\\ \\n \\t. Returns an ordered dict; raises
    StringsError with the line number on malformed input or duplicate keys."""
    out = {}
    i, n, line = 0, len(text), 1

    def fail(msg):
        raise StringsError(f"{origin}:{line}: {msg}")

    def skip_space():
        nonlocal i, line
        while i < n:
            c = text[i]
            if c == "\n":
                line += 1
                i += 1
            elif c.isspace():
                i += 1
            elif text.startswith("/*", i):
                end = text.find("*/", i + 2)
                if end < 0:
                    fail("unterminated comment")
                line += text.count("\n", i, end)
                i = end + 2
            elif text.startswith("//", i):
                end = text.find("\n", i)
                i = n if end < 0 else end
            else:
                break

    def quoted():
        nonlocal i, line
        if i >= n or text[i] != '"':
            fail("expected a quoted string")
        i += 1
        buf = []
        while i < n:
            c = text[i]
            if c == '"':
                i += 1
                return "".join(buf)
            if c == "\\":
                if i + 1 >= n:
                    break
                e = text[i + 1]
                if e == "U" or e == "u":
                    m = re.match(r"[0-9a-fA-F]{4}", text[i + 2:i + 6])
                    if not m:
                        fail("bad \\u escape")
                    buf.append(chr(int(m.group(0), 16)))
                    i += 6
                    continue
                if e not in _ESCAPES:
                    fail(f"unknown escape \\{e}")
                buf.append(_ESCAPES[e])
                i += 2
                continue
            if c == "\n":
                line += 1
            buf.append(c)
            i += 1
        fail("unterminated string")

    while True:
        skip_space()
        if i >= n:
            return out
        key = quoted()
        skip_space()
        if i >= n or text[i] != "=":
            fail(f"expected '=' after \"{key}\"")
        i += 1
        skip_space()
        value = quoted()
        skip_space()
        if i >= n or text[i] != ";":
            fail(f"expected ';' after the value of \"{key}\"")
        i += 1
        if key in out:
            fail(f"duplicate key \"{key}\"")
        out[key] = value


def escape_strings_value(s: str) -> str:
    return (s.replace("\\", "\\\\").replace('"', '\\"')
             .replace("\n", "\\n").replace("\t", "\\t"))


def write_strings(entries: dict, header: str = "") -> str:
    lines = []
    if header:
        lines.append(f"/* {header} */")
    for k, v in entries.items():
        lines.append(f'"{escape_strings_value(k)}" = "{escape_strings_value(v)}";')
    return "\n".join(lines) + "\n"


_FORMAT = re.compile(r"%(?:(\d+)\$)?[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|q|z|t|j|L)?([@dDiuUxXoOfeEgGcCsSpaA%])")


def format_specifiers(s: str):
    """The conversions of a printf/NSString-style text, as a sorted list of
    (argument position, conversion); unnumbered ones count up from 1."""
    out, nxt = [], 1
    for m in _FORMAT.finditer(s):
        if m.group(2) == "%":
            continue
        if m.group(1):
            pos = int(m.group(1))
        else:
            pos = nxt
            nxt += 1
        conv = m.group(2)
        conv = {"i": "d", "D": "d", "u": "d", "U": "d"}.get(conv, conv)
        out.append((pos, conv))
    return sorted(out)


def register(name: str, globs: dict):
    """Makes a step module known under its own name, so its functions can be
    handed to worker processes (the driver loads steps from their files
    without registering them)."""
    import types
    if name not in sys.modules:
        mod = types.ModuleType(name)
        mod.__dict__.update(globs)
        sys.modules[name] = mod
