"""Reads AngelCode BMFont text files and draws text with them (for review
pages and tests)."""
import shlex
from pathlib import Path

from PIL import Image


class FntError(ValueError):
    pass


def parse(text: str) -> dict:
    """{'info': {...}, 'common': {...}, 'pages': {id: file}, 'chars': {id: {...}},
    'kernings': {(a, b): amount}}; raises FntError on a malformed file."""
    out = {"info": None, "common": None, "pages": {}, "chars": {}, "kernings": {}}
    counts = {}
    for n, line in enumerate(text.splitlines(), 1):
        if not line.strip():
            continue
        try:
            parts = shlex.split(line)
        except ValueError as e:
            raise FntError(f"line {n}: {e}")
        tag, fields = parts[0], {}
        for p in parts[1:]:
            if "=" not in p:
                raise FntError(f"line {n}: field without '=': {p}")
            k, v = p.split("=", 1)
            fields[k] = v

        def num(k):
            try:
                return int(fields[k])
            except (KeyError, ValueError):
                raise FntError(f"line {n}: {tag} needs an integer {k}")
        if tag == "info":
            out["info"] = fields
        elif tag == "common":
            out["common"] = {k: num(k) for k in ("lineHeight", "base", "scaleW", "scaleH", "pages")}
        elif tag == "page":
            out["pages"][num("id")] = fields.get("file", "")
        elif tag == "chars":
            counts["chars"] = num("count")
        elif tag == "char":
            c = {k: num(k) for k in ("id", "x", "y", "width", "height", "xoffset", "yoffset",
                                     "xadvance", "page")}
            out["chars"][c["id"]] = c
        elif tag == "kernings":
            counts["kernings"] = num("count")
        elif tag == "kerning":
            out["kernings"][(num("first"), num("second"))] = num("amount")
        else:
            raise FntError(f"line {n}: unknown tag {tag}")
    if out["info"] is None or out["common"] is None:
        raise FntError("missing info or common line")
    if len(out["pages"]) != out["common"]["pages"]:
        raise FntError("page count does not match the page lines")
    if counts.get("chars", len(out["chars"])) != len(out["chars"]):
        raise FntError("chars count does not match the char lines")
    if counts.get("kernings", len(out["kernings"])) != len(out["kernings"]):
        raise FntError("kernings count does not match the kerning lines")
    return out


def load(path: Path) -> dict:
    return parse(Path(path).read_text(encoding="utf-8"))


def render(fnt: dict, folder: Path, lines, background=(0, 0, 0, 0)):
    """Draws lines of text the way a bitmap-font label would."""
    pages = {i: Image.open(Path(folder) / f).convert("RGBA") for i, f in fnt["pages"].items()}
    lh = fnt["common"]["lineHeight"]

    def width(s):
        w, prev = 0, None
        for ch in s:
            c = fnt["chars"].get(ord(ch))
            if c is None:
                continue
            w += c["xadvance"] + (fnt["kernings"].get((prev, ord(ch)), 0) if prev else 0)
            prev = ord(ch)
        return w
    W = max(8, max(width(s) for s in lines) + 16)
    img = Image.new("RGBA", (W, lh * len(lines) + 16), background)
    for row, s in enumerate(lines):
        x, y, prev = 8, 8 + row * lh, None
        for ch in s:
            c = fnt["chars"].get(ord(ch))
            if c is None:
                continue
            if prev:
                x += fnt["kernings"].get((prev, ord(ch)), 0)
            if c["width"] and c["height"]:
                g = pages[c["page"]].crop((c["x"], c["y"], c["x"] + c["width"], c["y"] + c["height"]))
                img.alpha_composite(g, (x + c["xoffset"], y + c["yoffset"]))
            x += c["xadvance"]
            prev = ord(ch)
    return img
