"""Bitmap fonts: AngelCode BMFont text files (.fnt) with PNG pages, rendered
with FreeType (through PIL) from Open Sans, with DejaVu Sans for any glyph
Open Sans lacks. Each font also ships a "-hd" form at twice the size.

Colours, borders and transparency follow the font names: white, grey,
brown, semi-transparent, with border."""
import ctypes
import ctypes.util
import hashlib
import json
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parent))
import _res  # noqa: E402

STEP = "fonts"

OPEN_SANS = "/usr/share/fonts/truetype/open-sans/OpenSans-%s.ttf"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans%s.ttf"
FACES = {
    "bold": (OPEN_SANS % "Bold", DEJAVU % "-Bold"),
    "semibold": (OPEN_SANS % "Semibold", DEJAVU % "-Bold"),
    "regular": (OPEN_SANS % "Regular", DEJAVU % ""),
}

WHITE, CREAM = (255, 255, 255), (244, 236, 218)
GREY, BROWN = (88, 84, 80), (112, 68, 34)
DARK = (52, 36, 22)

# name: (face, size in tablet pixels, fill RGB, fill alpha, border px, border RGB, shadow)
# White text gets a soft drop shadow: it sits on light paper as often as on wood.
FONTS = {
    "myriadpro_bold_48": ("bold", 48, WHITE, 255, 0, None, True),
    "myriadpro_bold_greygb_60": ("bold", 60, GREY, 255, 0, None, "emboss"),
    "myriadpro_bold_greygb_72": ("bold", 72, GREY, 255, 0, None, "emboss"),
    "myriadpro_bold_brown_72": ("bold", 72, BROWN, 255, 0, None, "emboss"),
    "myriadpro_bold_greygb_border_60": ("bold", 60, GREY, 255, 4, WHITE, False),
    "myriadpro_white_24": ("regular", 24, WHITE, 255, 0, None, True),
    "myriadpro_white_24_bold": ("bold", 24, WHITE, 255, 0, None, True),
    "myriadpro_white_28": ("regular", 28, WHITE, 255, 0, None, True),
    "myriadpro_white_30pts": ("regular", 30, WHITE, 255, 0, None, True),
    "myriadpro_white_15pts": ("regular", 15, WHITE, 255, 0, None, True),
    "myriadpro_white_36_bold": ("bold", 36, WHITE, 255, 0, None, True),
    "myriadpro_36": ("regular", 36, WHITE, 255, 0, None, True),
    "myriadpro_bold_semitransp_24": ("bold", 24, WHITE, 150, 0, None, False),
    "myriadpro_bold_semitransp_36": ("bold", 36, WHITE, 150, 0, None, False),
    "myriadpro_bold_semitransp_60": ("bold", 60, WHITE, 150, 0, None, False),
    "myriadpro_plandrel_64": ("bold", 64, (246, 178, 62), 255, 4, DARK, True),
    "myriadpro_big": ("regular", 48, WHITE, 255, 0, None, True),
    # Only a phone without a retina screen shows it, in place of myriadpro_big:
    # at the points myriadpro_big shows on a retina phone.
    "myriadpro_small": ("regular", 24, WHITE, 255, 0, None, True),
    "levelselect_stats_font": ("bold", 28, WHITE, 255, 3, DARK, False),
    "levelpack_scores_font": ("bold", 36, (255, 214, 90), 255, 3, DARK, False),
    "trophies_hud_title": ("bold", 30, (246, 214, 140), 255, 2, DARK, False),
    "trophies_hud_comment": ("regular", 22, CREAM, 255, 0, None, False),
}

PAGE = 1024
PAD = 1
KERN_SET = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
            ".,:;!?'\"-")


def base_charset():
    cps = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    cps |= {0x152, 0x153, 0x178}                      # French ligatures, Ÿ
    cps |= set(range(0x401, 0x460)) - {0x40D, 0x450, 0x45D}
    cps |= {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
            0x2022, 0x2026, 0x20AC, 0x2116, 0x2122, 0x00B7}
    return cps


def charset(assets: Path):
    """The base set plus every character any string table uses."""
    cps = base_charset()
    for path in sorted((assets / "strings").glob("*.strings")):
        cps |= {ord(c) for c in path.read_text(encoding="utf-8") if ord(c) >= 0x20}
    return sorted(cps)


class _Coverage:
    """Which code points a font file maps, asked of FreeType directly (PIL
    draws a box for a missing glyph rather than failing)."""

    def __init__(self):
        self.lib = ctypes.CDLL(ctypes.util.find_library("freetype") or "libfreetype.so.6")
        self.lib.FT_Get_Char_Index.restype = ctypes.c_uint
        self.lib.FT_Get_Char_Index.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.handle = ctypes.c_void_p()
        if self.lib.FT_Init_FreeType(ctypes.byref(self.handle)):
            raise RuntimeError("FreeType did not start")
        self.faces = {}

    def has(self, path, cp):
        face = self.faces.get(path)
        if face is None:
            face = ctypes.c_void_p()
            if self.lib.FT_New_Face(self.handle, path.encode(), 0, ctypes.byref(face)):
                raise RuntimeError(f"cannot open {path}")
            self.faces[path] = face
        return self.lib.FT_Get_Char_Index(face, cp) != 0


def _pack(sizes, width):
    """Shelf packing. sizes: list of (w, h). Returns positions [(page, x, y)]
    and page heights."""
    pos, pages = [], []
    x = y = shelf = 0
    page = 0
    order = sorted(range(len(sizes)), key=lambda i: -sizes[i][1])
    out = [None] * len(sizes)
    for i in order:
        w, h = sizes[i]
        if x + w > width:
            x, y, shelf = 0, y + shelf + PAD, 0
        if y + h > width:
            pages.append(width)
            page += 1
            x = y = shelf = 0
        out[i] = (page, x, y)
        x += w + PAD
        shelf = max(shelf, h)
    pages.append(y + shelf)
    return out, pages


def render_font(name, spec, scale, cps, out_dir: Path):
    """Renders the font at `scale` times its tablet size (0.5 for the
    phone edition: drawn at that size rather than reduced, so small text
    stays crisp). Files are named "-hd" above scale 1."""
    face, size, fill, alpha, border, border_rgb, shadow = spec
    px = int(round(size * scale))
    bw = int(round(border * scale))
    primary, fallback = FACES[face]
    cov = _Coverage()
    fonts = {p: ImageFont.truetype(p, px, layout_engine=ImageFont.Layout.RAQM)
             for p in (primary, fallback)}
    main = fonts[primary]
    ascent, descent = main.getmetrics()
    sh = (0, 0)
    lift = max(1, int(round(scale * 2)))
    if shadow is True:
        sh = (lift, lift)
    elif shadow == "emboss":
        sh = (0, lift)
    base = ascent + bw + PAD
    line_h = ascent + descent + 2 * bw + sh[1] + 2 * PAD

    glyphs = []
    missing = []
    for cp in cps:
        ch = chr(cp)
        path = primary if cov.has(primary, cp) else fallback if cov.has(fallback, cp) else None
        if path is None:
            missing.append(cp)
            continue
        f = fonts[path]
        adv = int(round(f.getlength(ch))) + (bw if bw else 0)
        if ch.isspace():
            glyphs.append((cp, None, 0, 0, adv))
            continue
        x0, y0, x1, y1 = f.getbbox(ch, anchor="ls", stroke_width=bw)
        w = x1 - x0 + sh[0] + 2 * PAD
        h = y1 - y0 + sh[1] + 2 * PAD
        if x1 <= x0 or y1 <= y0:
            glyphs.append((cp, None, 0, 0, adv))
            continue
        ox, oy = -x0 + PAD, -y0 + PAD
        under = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(under)
        if shadow is True:
            d.text((ox + sh[0], oy + sh[1]), ch, font=f, anchor="ls", fill=DARK + (110,),
                   stroke_width=bw, stroke_fill=DARK + (110,))
        elif shadow == "emboss":
            d.text((ox, oy + sh[1]), ch, font=f, anchor="ls", fill=(255, 255, 255, 150))
        top = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(top).text((ox, oy), ch, font=f, anchor="ls", fill=fill + (alpha,), stroke_width=bw,
                                 stroke_fill=(border_rgb + (255,)) if border_rgb else None)
        # Laid over its shadow as one picture over another: drawn straight onto
        # it, a stroke's soft edge takes the shadow's colour as if the shadow
        # were opaque, which greys whole strokes where the shadow is a stroke
        # wide (one pixel on a phone without retina screen).
        img = Image.alpha_composite(under, top)
        glyphs.append((cp, img, x0 - PAD, base + y0 - PAD, adv))

    drawn = [g for g in glyphs if g[1] is not None]
    width = PAGE * (2 if scale > 1 else 1)
    places, heights = _pack([g[1].size for g in drawn], width)
    pages = []
    for i, h in enumerate(heights):
        ph = 64
        while ph < h:
            ph *= 2
        pages.append(Image.new("RGBA", (width, min(ph, width)), (0, 0, 0, 0)))
    where = {}
    for g, (p, x, y) in zip(drawn, places):
        pages[p].paste(g[1], (x, y))
        where[g[0]] = (p, x, y, g[1].size[0], g[1].size[1])

    stem = name + ("-hd" if scale > 1 else "")
    page_files = [f"{stem}.png" if i == 0 else f"{stem}_{i}.png" for i in range(len(pages))]
    for img, fname in zip(pages, page_files):
        img.save(out_dir / fname, optimize=False, compress_level=6)

    kern = []
    ks = [c for c in KERN_SET if ord(c) in set(cps)]
    single = {c: main.getlength(c) for c in ks}
    for a in ks:
        for b in ks:
            k = int(round(main.getlength(a + b) - single[a] - single[b]))
            if k:
                kern.append((ord(a), ord(b), k))

    lines = [
        f'info face="{Path(primary).stem}" size={px} bold={1 if face != "regular" else 0} italic=0 '
        f'charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding={PAD},{PAD},{PAD},{PAD} '
        f'spacing={PAD},{PAD} outline={bw}',
        f"common lineHeight={line_h} base={base} scaleW={width} scaleH={pages[0].size[1]} "
        f"pages={len(pages)} packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0",
    ]
    for i, fname in enumerate(page_files):
        lines.append(f'page id={i} file="{fname}"')
    lines.append(f"chars count={len(glyphs)}")
    for cp, img, xo, yo, adv in glyphs:
        if img is None:
            lines.append(f"char id={cp} x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 "
                         f"xadvance={adv} page=0 chnl=15")
        else:
            p, x, y, w, h = where[cp]
            lines.append(f"char id={cp} x={x} y={y} width={w} height={h} xoffset={xo} "
                         f"yoffset={yo} xadvance={adv} page={p} chnl=15")
    lines.append(f"kernings count={len(kern)}")
    for a, b, k in kern:
        lines.append(f"kerning first={a} second={b} amount={k}")
    (out_dir / f"{stem}.fnt").write_text("\n".join(lines) + "\n", encoding="utf-8")
    return stem, missing


def _job(args):
    name, scale, cps, out = args
    return render_font(name, FONTS[name], scale, cps, Path(out))


def bake(ctx):
    cps = charset(ctx.assets)
    recipe = json.dumps({"fonts": FONTS, "cps": cps}, sort_keys=True)
    recipe += hashlib.sha256(Path(__file__).read_bytes()).hexdigest()
    jobs = []
    for name in FONTS:
        for scale in (1, 2):
            stem = name + ("-hd" if scale > 1 else "")
            key = f"font:{stem}"
            outs = [ctx.out / f"{stem}.fnt", ctx.out / f"{stem}.png"]
            if ctx.stale(key, outs, [], recipe):
                jobs.append((name, scale, cps, str(ctx.out)))
    if jobs:
        _res.register(__name__, globals())
        with _res.pool() as ex:
            for stem, missing in ex.map(_job, jobs):
                if missing:
                    print(f"fonts: {stem}: no glyph for " + " ".join(f"U+{c:04X}" for c in missing))
                ctx.done(f"font:{stem}", [], recipe)
    if jobs or not (ctx.build / "review" / "fonts" / "index.html").exists():
        review(ctx)


def review(ctx):
    """A page of every font's glyphs for review: build/review/fonts/."""
    import _bmfont
    folder = ctx.build / "review" / "fonts"
    folder.mkdir(parents=True, exist_ok=True)
    sample = ["Plandrel 3D  0123456789  Level 12 of 24  Solve (5)",
              "Größe Übung · Français: œuvre, château · ¿Qué? ¡Sí! · São João",
              "Русский: Съешь же ещё этих мягких французских булок — Ёё"]
    rows = []
    for name in FONTS:
        for stem in (name, name + "-hd"):
            fnt = _bmfont.load(ctx.out / f"{stem}.fnt")
            img = _bmfont.render(fnt, ctx.out, sample, background=(96, 78, 60, 255))
            img.save(folder / f"{stem}.png")
            rows.append(f'<h3>{stem}.fnt</h3><img src="{stem}.png">')
    (folder / "index.html").write_text(
        "<!doctype html><meta charset=utf-8><title>Fonts</title>"
        "<body style='background:#ddd'>" + "\n".join(rows) + "</body>", encoding="utf-8")
