"""E-mail templates: "editor-email.html" (the level-share mail, stored as
16-bit Unicode text, UTF-16 with a byte-order mark, which its reader
expects) and "recommend-email.html" (the recommendation mail, UTF-8, one
line)."""
from pathlib import Path

STEP = "mail"
PLACEHOLDERS = {
    "editor-email.html": ["[background-url]", "[button-url]", "[level-url]", "[message]"],
    "recommend-email.html": ["%applink%", "%appicon%", "%message%", "%screen_height%"]
                            + [f"%screen0{i}%" for i in range(1, 6)],
}


class TemplateError(ValueError):
    pass


def bake(ctx):
    for name, needed in PLACEHOLDERS.items():
        src = ctx.assets / "email" / name
        out = ctx.out / name
        if not ctx.stale(f"mail:{name}", [out], [src, Path(__file__)]):
            continue
        text = src.read_text(encoding="utf-8")
        missing = [p for p in needed if p not in text]
        if missing:
            raise TemplateError(f"{name}: missing {', '.join(missing)}")
        if name == "editor-email.html":
            data = text.encode("utf-16")          # BOM, then the platform's order (little-endian)
        else:
            data = text.strip("\n").encode("utf-8")
        out.write_bytes(data)
        ctx.done(f"mail:{name}", [src, Path(__file__)])
