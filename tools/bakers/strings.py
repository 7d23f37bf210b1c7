"""String tables: assets/strings/<code>.strings -> <code>.lproj/Localizable.strings.

Every table must hold every key of the manifest, with the same format
specifiers as the English text, or the bake stops."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import _res  # noqa: E402

STEP = "strings"


def catalogue_keys(assets: Path):
    """Keys the level catalogue asks for (pack titles and the like): the
    list in catalogue-keys.txt (one a line; '#' starts a comment, anything
    after the key is ignored), else the title key of every pack in the
    catalogue source."""
    path = assets / "strings" / "catalogue-keys.txt"
    if not path.is_file():
        packs = assets / "levels" / "packs.json"
        if not packs.is_file():
            return []
        import json
        return [f"levelpack_title_{p['theme']}" for p in json.loads(packs.read_text())["packs"]]
    keys = []
    for raw in path.read_text(encoding="utf-8").splitlines():
        raw = raw.split("#", 1)[0].strip()
        if raw:
            keys.append(raw.split()[0].strip('"'))
    return keys


def check_tables(assets: Path):
    """Reads and checks all tables; returns {code: entries} or raises."""
    keys = _res.load_keys(assets)
    tables = {}
    problems = []
    for code in _res.LANGUAGES:
        src = assets / "strings" / f"{code}.strings"
        tables[code] = _res.parse_strings(src.read_text(encoding="utf-8"), str(src))
    wanted = list(keys) + [k for k in catalogue_keys(assets) if k not in keys]
    en = tables["en"]
    for k, text in keys.items():
        if en.get(k) != text:
            problems.append(f"en: \"{k}\" differs from the manifest's English text")
    for code, table in tables.items():
        for k in wanted:
            if k not in table:
                problems.append(f"{code}: missing \"{k}\"")
            elif k in en and _res.format_specifiers(table[k]) != _res.format_specifiers(en[k]):
                problems.append(f"{code}: \"{k}\" has other format specifiers than English")
        for k in table:
            if k not in wanted:
                problems.append(f"{code}: \"{k}\" is not a key the game uses")
    if problems:
        raise _res.StringsError("string tables:\n  " + "\n  ".join(problems))
    return tables


def bake(ctx):
    sources = [ctx.assets / "strings" / f"{c}.strings" for c in _res.LANGUAGES]
    sources += [ctx.assets / "manifest" / "keys.json", ctx.assets / "strings" / "catalogue-keys.txt",
                ctx.assets / "levels" / "packs.json",
                Path(__file__), Path(_res.__file__)]
    outs = [ctx.out / f"{c}.lproj" / "Localizable.strings" for c in _res.LANGUAGES]
    if not ctx.stale("strings", outs, sources):
        return
    tables = check_tables(ctx.assets)
    for code, table in tables.items():
        folder = ctx.out / f"{code}.lproj"
        folder.mkdir(parents=True, exist_ok=True)
        tmp = folder / "Localizable.strings.tmp"
        tmp.write_text(_res.write_strings(table, f"Plandrel 3D, {code}"), encoding="utf-8")
        tmp.replace(folder / "Localizable.strings")
    ctx.done("strings", sources)
