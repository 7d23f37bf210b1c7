"""Pack art: the two-part backgrounds, thumbnails, cards and card icons,
drawn from the pack's colours and its own level drawings on a warm desk."""
import hashlib
from pathlib import Path

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

JPEG_QUALITY = 88
# The cream of a paper label stuck on a dark sheet.
LABEL_PAPER = (238, 230, 210)


def _rng(seed_text):
    """A random source fixed by a name, so every bake draws the same art."""
    digest = hashlib.sha256(seed_text.encode()).digest()
    return np.random.default_rng(int.from_bytes(digest[:8], "little"))


def _noise(shape, rng, scale):
    """Smooth value noise, 0..1."""
    h, w = shape
    small = rng.random((max(2, h // scale), max(2, w // scale))).astype(np.float32)
    img = Image.fromarray((small * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC)
    return np.asarray(img, np.float32) / 255.0


def wood(size, rng, base=(118, 74, 42)):
    """A warm wooden desk top: long grain across the width."""
    w, h = size
    grain = _noise((h, max(8, w // 40)), rng, 1)
    grain = np.asarray(Image.fromarray((grain * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC), np.float32) / 255
    rings = 0.5 + 0.5 * np.sin(np.linspace(0, 1, h)[:, None] * rng.uniform(60, 90) + grain * 9.0)
    fine = _noise((h, w), rng, 3)
    tone = 0.72 + 0.18 * rings + 0.1 * fine
    planks = (np.arange(h)[:, None] % max(24, h // 5)) < max(1, h // 300)
    tone = np.where(planks, tone * 0.55, tone)
    rgb = np.clip(np.array(base, np.float32)[None, None, :] * tone[..., None] * 1.25, 0, 255)
    return Image.fromarray(rgb.astype(np.uint8), "RGB")


def paper(size, colour, rng):
    w, h = size
    fibre = _noise((h, w), rng, 6) * 0.5 + _noise((h, w), rng, 40) * 0.5
    rgb = np.array(colour, np.float32)[None, None, :] * (0.94 + 0.08 * fibre[..., None])
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


def vignette(img, strength=0.45):
    w, h = img.size
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    r = np.sqrt(((x - w / 2) / (w / 2)) ** 2 + ((y - h / 2) / (h / 2)) ** 2) / 1.414
    factor = 1.0 - strength * np.clip(r, 0, 1) ** 2
    arr = np.asarray(img, np.float32) * factor[..., None]
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB")


def drawing(path, colour, size, alpha=1.0):
    """A level's line drawing in one colour, fitted into `size`."""
    lines = Image.open(path).getchannel("A")
    box = lines.getbbox() or (0, 0, lines.width, lines.height)
    lines = lines.crop(box)
    scale = min(size[0] / lines.width, size[1] / lines.height)
    lines = lines.resize((max(1, int(lines.width * scale)), max(1, int(lines.height * scale))), Image.LANCZOS)
    if alpha != 1.0:
        lines = lines.point(lambda a: int(a * alpha))
    layer = Image.new("RGBA", lines.size, tuple(colour) + (0,))
    layer.putalpha(lines)
    return layer


def _outline(mask, width):
    """The edge of a filled shape, `width` pixels wide, as line alpha."""
    inner = mask.filter(ImageFilter.MinFilter(2 * (width // 2) + 1))
    return ImageChops.subtract(mask, inner)


def emblem(kind, size=(1024, 768)):
    """The line drawing of a pack that has no levels of its own to show:
    a cloud with an arrow down into a tray for the downloaded levels, a
    framed picture with a pencil for the player's own. RGBA, lines in alpha."""
    w, h = size
    lw = max(4, w // 64)
    lines = Image.new("L", size, 0)
    draw = ImageDraw.Draw(lines)
    if kind == "downloaded":
        cloud = Image.new("L", size, 0)
        c = ImageDraw.Draw(cloud)
        for cx, cy, r in ((0.36, 0.40, 0.13), (0.50, 0.32, 0.17), (0.64, 0.40, 0.13)):
            c.ellipse([w * (cx - r), h * cy - w * r, w * (cx + r), h * cy + w * r], fill=255)
        c.rounded_rectangle([w * 0.24, h * 0.40, w * 0.76, h * 0.58], radius=int(h * 0.09), fill=255)
        lines = ImageChops.lighter(lines, _outline(cloud, lw))
        draw = ImageDraw.Draw(lines)
        # the arrow out of the cloud, down into an open tray
        draw.line([w * 0.5, h * 0.46, w * 0.5, h * 0.80], fill=255, width=lw)
        draw.line([w * 0.43, h * 0.71, w * 0.5, h * 0.80, w * 0.57, h * 0.71], fill=255, width=lw, joint="curve")
        draw.line([w * 0.30, h * 0.74, w * 0.30, h * 0.88, w * 0.70, h * 0.88, w * 0.70, h * 0.74],
                  fill=255, width=lw, joint="curve")
    else:
        # a framed picture: hills and a sun, with a pencil across its corner
        draw.rounded_rectangle([w * 0.22, h * 0.20, w * 0.70, h * 0.76], radius=int(h * 0.03), outline=255, width=lw)
        draw.line([w * 0.26, h * 0.70, w * 0.40, h * 0.46, w * 0.50, h * 0.60, w * 0.57, h * 0.50, w * 0.66, h * 0.70],
                  fill=255, width=lw, joint="curve")
        draw.ellipse([w * 0.54, h * 0.27, w * 0.62, h * 0.27 + w * 0.08], outline=255, width=lw)
        tip, back = (w * 0.60, h * 0.62), (w * 0.84, h * 0.16)
        dx, dy = back[0] - tip[0], back[1] - tip[1]
        n = (dx * dx + dy * dy) ** 0.5
        ox, oy = -dy / n * h * 0.04, dx / n * h * 0.04
        cone = 0.14
        bx, by = tip[0] + dx * cone, tip[1] + dy * cone
        draw.polygon([tip, (bx + ox, by + oy), (back[0] + ox, back[1] + oy), (back[0] - ox, back[1] - oy),
                      (bx - ox, by - oy)], outline=255, width=lw)
        draw.line([(bx + ox, by + oy), (bx - ox, by - oy)], fill=255, width=lw)
    img = Image.new("RGBA", size, (255, 255, 255, 0))
    img.putalpha(lines)
    return img


def shadowed(canvas, piece, at, blur, offset, opacity=110):
    shadow = Image.new("RGBA", piece.size, (0, 0, 0, 0))
    shadow.putalpha(piece.getchannel("A").point(lambda a: a * opacity // 255))
    shadow = shadow.filter(ImageFilter.GaussianBlur(blur))
    canvas.alpha_composite(shadow, (at[0] + offset, at[1] + offset))
    canvas.alpha_composite(piece, at)


def sheet_of_paper(size, colour, rng, angle):
    w, h = size
    sheet = paper(size, colour, rng).convert("RGBA")
    mask = Image.new("L", size, 255)
    sheet.putalpha(mask)
    return sheet.rotate(angle, resample=Image.BICUBIC, expand=True)


def scene_background(size, pack, pictures, seed):
    """Behind the pack's level grid: a desk with a sheet of the pack's paper on
    which a few of its drawings are sketched."""
    rng = _rng(seed)
    w, h = size
    img = wood(size, rng).convert("RGBA")
    # On the phone's wide screens the grid's title stands at the very top, so
    # the sheet reaches nearly to the edge there.
    tall = 0.97 if w / h > 1.4 else 0.86
    sheet = sheet_of_paper((int(w * 0.84), int(h * tall)), pack["paper"], rng, rng.uniform(-2.5, 2.5))
    shadowed(img, sheet, ((w - sheet.width) // 2, (h - sheet.height) // 2), w / 120, int(w / 160))
    dark = sum(pack["paper"]) < 300
    if dark:
        # The grid's grey title needs a light ground: a cream label on the dark sheet.
        phone = w / h > 1.4
        x0, x1 = (0.14, 0.72) if phone else (0.10, 0.70)
        y0, y1 = (0.0, 0.14) if phone else (0.075, 0.2)
        label = paper((int(w * (x1 - x0)), int(h * (y1 - y0))), LABEL_PAPER, rng).convert("RGBA")
        label.putalpha(rounded(label.size, max(4, label.height // 6), (255, 255, 255, 255)).getchannel("A"))
        shadowed(img, label, (int(w * x0), int(h * y0)), w / 200, int(w / 300))
    ink = tuple(int(c) for c in (pack["accent"] if not dark else pack["plandrel_color"]))
    picks = list(pictures)
    rng.shuffle(picks)
    for i, pic in enumerate(picks[:5]):
        s = int(h * rng.uniform(0.22, 0.34))
        art = drawing(pic, ink, (s, s), alpha=0.33)
        art = art.rotate(rng.uniform(-14, 14), resample=Image.BICUBIC, expand=True)
        x = int(w * (0.14 + 0.72 * (i + rng.uniform(0.1, 0.9)) / 5) - art.width / 2)
        y = int(h * rng.uniform(0.12, 0.7))
        img.alpha_composite(art, (max(0, min(w - art.width, x)), max(0, min(h - art.height, y))))
    return vignette(img.convert("RGB"), 0.35)


def play_background(size, pack, seed):
    """Behind the puzzle: a calm, dark drafting board in the pack's colour, so
    the light lines of the pieces stand out."""
    rng = _rng(seed)
    w, h = size
    dark = sum(pack["paper"]) < 300
    accent = np.array(pack["paper"] if dark else pack["accent"], np.float32)
    base = accent * (0.8 if dark else 0.32) + np.array([14, 12, 10], np.float32)
    y = np.linspace(0, 1, h, dtype=np.float32)[:, None, None]
    rgb = base[None, None, :] * (1.15 - 0.35 * y) * np.ones((1, w, 1), np.float32)
    rgb *= (0.96 + 0.06 * _noise((h, w), rng, 3))[..., None]
    img = Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    grid = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(grid)
    step = max(8, w // 32)
    line = tuple(int(min(255, c * 0.5 + 70)) for c in accent)
    for x in range(0, w, step):
        draw.line([(x, 0), (x, h)], fill=line + (40 if x % (step * 4) == 0 else 16,), width=max(1, w // 1024))
    for yy in range(0, h, step):
        draw.line([(0, yy), (w, yy)], fill=line + (40 if yy % (step * 4) == 0 else 16,), width=max(1, w // 1024))
    img.alpha_composite(grid)
    # A wooden frame at the edges: the board lies on the desk.
    frame = wood(size, rng, base=(104, 64, 36)).convert("RGBA")
    border = max(4, h // 48)
    mask = Image.new("L", size, 255)
    ImageDraw.Draw(mask).rectangle([border, border, w - border - 1, h - border - 1], fill=0)
    img.paste(frame, (0, 0), mask)
    return vignette(img.convert("RGB"), 0.5)


def save_background(img, base, folder, suffix, lower_height):
    """Splits a full-screen picture into its upper and lower parts."""
    w, h = img.size
    folder.mkdir(parents=True, exist_ok=True)
    upper = img.crop((0, 0, w, h - lower_height))
    lower = img.crop((0, h - lower_height, w, h))
    upper.save(folder / f"{base}_01{suffix}.jpg", quality=JPEG_QUALITY)
    lower.save(folder / f"{base}_02{suffix}.jpg", quality=JPEG_QUALITY)


def bake_background(job):
    """All sizes of one two-part background."""
    out = Path(job["out"])
    phone = out / job["phone_folder"]
    pack, base, kind = job["pack"], job["base"], job["kind"]

    def make(size):
        if kind == "scene":
            return scene_background(size, pack, job["pictures"], base + str(size))
        return play_background(size, pack, base + str(size))

    tablet = make((2048, 1536))
    save_background(tablet, base, out, "-hd", 512)
    save_background(tablet.resize((1024, 768), Image.LANCZOS), base, out, "", 256)
    phone_hd = make((960, 640))
    save_background(phone_hd, base, phone, "-hd", 128)
    save_background(phone_hd.resize((480, 320), Image.LANCZOS), base, phone, "", 64)
    save_background(make((1136, 640)), base, phone, "-hd5", 128)
    return base


def rounded(size, radius, fill):
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(img).rounded_rectangle([0, 0, size[0] - 1, size[1] - 1], radius, fill=fill)
    return img


def framed_picture(size, pack, picture, seed, margin=0.1):
    """A picture of the pack: a drawing on its paper inside a coloured frame
    (only the paper and frame without a drawing)."""
    rng = _rng(seed)
    w, h = size
    frame_w = max(3, w // 28)
    card = rounded(size, w // 14, tuple(pack["accent"]) + (255,))
    inner = paper((w - 2 * frame_w, h - 2 * frame_w), pack["paper"], rng).convert("RGBA")
    mask = rounded(inner.size, w // 18, (255, 255, 255, 255)).getchannel("A")
    dark = sum(pack["paper"]) < 300
    ink = tuple(pack["accent"]) if not dark else tuple(pack["plandrel_color"])
    if picture is not None:
        art = drawing(picture, ink, (int(inner.width * (1 - 2 * margin)), int(inner.height * (1 - 2 * margin))))
        inner.alpha_composite(art, ((inner.width - art.width) // 2, (inner.height - art.height) // 2))
    card.paste(inner, (frame_w, frame_w), mask)
    # A soft highlight across the top, like a glossy photo corner.
    gloss = Image.new("L", size, 0)
    ImageDraw.Draw(gloss).polygon([(0, 0), (w * 0.55, 0), (0, h * 0.45)], fill=34)
    white = Image.new("RGBA", size, (255, 255, 255, 0))
    white.putalpha(ImageChops.multiply(gloss, card.getchannel("A")))
    card.alpha_composite(white)
    return card


# The card's figures (progress, stars, score, time; see assets/ui/UserInterface.json)
# stand on a dark slate in the right half: their labels are white, tinted with
# the pack's light colour. Fractions of the card, left, top, right, bottom.
FIGURES_SLATE = (0.514, 0.273, 0.986, 0.749)


def slate_colour(accent, most=0.05):
    """The pack's accent darkened until white text on it reads at 7 : 1 or more."""
    def lum(rgb):
        lin = [(v / 255 / 12.92) if v / 255 <= 0.03928 else ((v / 255 + 0.055) / 1.055) ** 2.4 for v in rgb]
        return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    col = [float(v) for v in accent]
    while lum(col) > most:
        col = [v * 0.92 for v in col]
    return tuple(int(v) for v in col)


def figures_slate(inner, pack, offset):
    w, h = inner.size
    x0, y0, x1, y1 = FIGURES_SLATE
    ox, oy = offset
    box = [int(x0 * (w + 2 * ox)) - ox, int(y0 * (h + 2 * oy)) - oy,
           int(x1 * (w + 2 * ox)) - ox, int(y1 * (h + 2 * oy)) - oy]
    layer = Image.new("RGBA", inner.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    radius = max(4, (box[3] - box[1]) // 14)
    shadow = [box[0] + 2, box[1] + 4, box[2] + 2, box[3] + 4]
    d.rounded_rectangle(shadow, radius, fill=(0, 0, 0, 60))
    layer = layer.filter(ImageFilter.GaussianBlur(max(1, w // 300)))
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle(box, radius, fill=slate_colour(pack["accent"]) + (245,),
                        outline=tuple(pack["paper"]) + (150,), width=max(1, w // 400))
    inner.alpha_composite(layer)


def card_picture(size, pack, pictures, seed):
    """The pack's big card: paper with a header band for the title, room for
    the icon on the left and the figures on the right."""
    rng = _rng(seed)
    w, h = size
    border = max(4, w // 90)
    card = rounded(size, w // 24, tuple(int(c * 0.7) for c in pack["accent"]) + (255,))
    inner_size = (w - 2 * border, h - 2 * border)
    inner = paper(inner_size, pack["paper"], rng).convert("RGBA")
    band_h = int(h * 0.17)
    band = Image.new("RGBA", (inner_size[0], band_h), tuple(pack["accent"]) + (235,))
    inner.alpha_composite(band, (0, 0))
    dark = sum(pack["paper"]) < 300
    ink = tuple(pack["accent"]) if not dark else tuple(pack["plandrel_color"])
    for i, pic in enumerate(pictures[1:4]):
        art = drawing(pic, ink, (int(h * 0.22), int(h * 0.22)), alpha=0.25)
        inner.alpha_composite(art, (int(inner_size[0] * (0.56 + 0.14 * i)), int(h * 0.76)))
    figures_slate(inner, pack, (border, border))
    mask = rounded(inner_size, w // 28, (255, 255, 255, 255)).getchannel("A")
    card.paste(inner, (border, border), mask)
    return card


def bake_pictures(job):
    """Thumbnail, card and icon of one pack, for both editions."""
    out = Path(job["out"])
    phone = out / job["phone_folder"]
    phone.mkdir(parents=True, exist_ok=True)
    pack, files, pictures = job["pack"], job["files"], job["pictures"]
    made = {
        "thumbnail": framed_picture((320, 240), pack, pictures[0], files["thumbnail"]),
        # The level browsers lay a level's own picture on the empty card.
        "thumbnail_noimage": framed_picture((320, 240), pack, None, files["thumbnail"]),
        "icon": framed_picture((640, 480), pack, pictures[0], files["icon"], margin=0.08),
        "card": card_picture((1440, 900), pack, pictures, files["card"]),
    }
    for key, img in made.items():
        name = files[key]
        half = img.resize((img.width // 2, img.height // 2), Image.LANCZOS)
        quarter = img.resize((img.width // 4, img.height // 4), Image.LANCZOS)
        img.save(out / f"{name}-hd.png")       # retina tablet
        half.save(out / f"{name}.png")         # tablet
        half.save(phone / f"{name}-hd.png")    # retina phone
        quarter.save(phone / f"{name}.png")    # phone
    return pack["id"]
