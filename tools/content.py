"""What the level content is made of: the packs and their levels, the names
of every file a pack needs, and how each device profile finds a file in the
bundle. Shared by the bake steps and the tests."""
import json
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PACKS_FILE = ROOT / "assets" / "levels" / "packs.json"
NAMES_FILE = ROOT / "assets" / "levels" / "names.json"
KEYS_FILE = ROOT / "assets" / "strings" / "catalogue-keys.txt"
STAMPS = Path("/usr/share/tuxpaint/stamps")
LANGUAGES = ["en", "de", "fr", "it", "es", "pt", "ru"]
CUSTOM_PACK_IDS = (998, 999)

# The phone edition's pictures live in this folder of the bundle; on a phone
# profile the file lookup tries it before the bundle's top folder, so tablet
# and phone can ship pictures of the same name at their own sizes.
PHONE_FOLDER = "phone"

# Device profiles: window in points, content scale, phone or tablet, and
# whether the 568-point backgrounds apply.
PROFILES = {
    "tablet": {"window": (1024, 768), "scale": 1, "phone": False, "hd5": False},
    "tablet-retina": {"window": (1024, 768), "scale": 2, "phone": False, "hd5": False},
    "phone": {"window": (480, 320), "scale": 1, "phone": True, "hd5": False},
    "phone-retina": {"window": (480, 320), "scale": 2, "phone": True, "hd5": False},
    "phone-568": {"window": (568, 320), "scale": 2, "phone": True, "hd5": True},
}


def load_packs():
    return json.loads(PACKS_FILE.read_text())["packs"]


def stamp_source(stamp):
    """The stamp's drawing: its SVG when there is one, else its PNG."""
    for ext in (".svg", ".png"):
        path = STAMPS / (stamp + ext)
        if path.exists():
            return path
    raise FileNotFoundError(f"no stamp {stamp}")


def stamp_text(stamp):
    return STAMPS / (stamp + ".txt")


def level_name(pack, stamp):
    base = re.sub(r"[^a-z0-9]+", "_", stamp.rsplit("/", 1)[-1].lower()).strip("_")
    return f"{pack['theme']}_{base}"


def pack_files(pack):
    """Base names of the pack's pictures, as the catalogue names them."""
    theme = pack["theme"]
    return {
        "background": f"pack_background_{theme}",
        "card_background": f"pack_desk_{theme}",
        "thumbnail": f"pack_thumbnail_{theme}",
        "card": f"pack_card_{theme}",
        "icon": f"pack_icon_{theme}",
    }


def title_key(pack):
    return pack.get("title_key", f"levelpack_title_{pack['theme']}")


def levels(pack):
    return [level_name(pack, s) for s in pack["levels"]]


def picture_files(level):
    return [f"{level}-final.png", f"{level}-clean.png"]


def background_parts(base, profile):
    """The two files of a two-part background as a profile asks for them."""
    suffix = "-hd5" if PROFILES[profile]["hd5"] else ""
    return [f"{base}_01{suffix}.jpg", f"{base}_02{suffix}.jpg"]


def with_suffix(name, suffix):
    stem, dot, ext = name.rpartition(".")
    return f"{stem}{suffix}.{ext}" if dot else name + suffix


def resolve(bundle, name, profile):
    """The file a profile's engine loads for `name`, or None: on a retina
    screen a name without "-hd" is tried with "-hd" first; on a phone the
    phone folder is tried before the top folder."""
    info = PROFILES[profile]
    candidates = [name]
    if info["scale"] == 2 and "-hd" not in name.rsplit("/", 1)[-1]:
        candidates.insert(0, with_suffix(name, "-hd"))
    folders = [Path(bundle) / PHONE_FOLDER, Path(bundle)] if info["phone"] else [Path(bundle)]
    for candidate in candidates:
        for folder in folders:
            path = folder / candidate
            if path.exists():
                return path
    return None


# Leading articles dropped from the stamps' descriptions to make names.
_ARTICLES = {
    "en": ["a ", "an ", "the "],
    "de": ["ein ", "eine ", "der ", "die ", "das ", "noch ein "],
    "fr": ["un ", "une ", "le ", "la ", "les ", "l'", "l’"],
    "it": ["un ", "uno ", "una ", "un'", "il ", "lo ", "la ", "l'", "i "],
    "es": ["un ", "una ", "el ", "la ", "los ", "las "],
    "pt": ["um ", "uma ", "o ", "a "],
    "ru": [],
}
MAX_NAME = 26


def stamp_descriptions(stamp):
    """The stamp's own description in each of our languages ("en" is the
    first line), or nothing where it has none."""
    path = stamp_text(stamp)
    if not path.exists():
        return {}
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    found = {"en": lines[0].strip()} if lines else {}
    for line in lines[1:]:
        key, eq, value = line.partition("=")
        code = key.replace(".utf8", "").strip()
        if eq and code in LANGUAGES and value.strip() not in ("", "-"):
            found[code] = value.strip()
    return found


def name_from_description(text, lang):
    """A short display name from a description sentence, or None when the
    sentence does not make one."""
    first = re.split(r"(?<=[.!?])\s+", text.strip())[0]
    first = first.strip().rstrip(".!?¡¿ ").lstrip("¡¿ ").strip()
    lower = first.lower()
    for article in sorted(_ARTICLES[lang], key=len, reverse=True):
        if lower.startswith(article):
            first = first[len(article):]
            break
    if not first or len(first) > MAX_NAME or any(c in first for c in ",;:()\"«»"):
        return None
    return first[0].upper() + first[1:]


def level_display_names(pack, stamp, overrides):
    """The level's name in every language: our own where we gave one, else
    made from the stamp's description. Missing ones are left out."""
    level = level_name(pack, stamp)
    names = dict(overrides.get(level, {}))
    found = stamp_descriptions(stamp)
    for lang in LANGUAGES:
        if lang not in names and lang in found:
            made = name_from_description(found[lang], lang)
            if made:
                names[lang] = made
    return names


def load_name_overrides():
    return json.loads(NAMES_FILE.read_text()) if NAMES_FILE.exists() else {}


def load_catalogue_keys():
    """Localisation keys the content needs: {key: {lang: text}}."""
    keys = {}
    for line in KEYS_FILE.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        key, *texts = line.split("\t")
        keys[key] = dict(zip(LANGUAGES, texts))
    return keys
