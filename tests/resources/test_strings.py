"""The seven string tables hold every key the game uses, with the same
format specifiers as the English text, and texts that fit."""
import json
import re
import sys
import unittest

from resource_env import ASSETS, BUNDLE, LANGUAGES, SOURCE, keys

LINE = re.compile(r'^"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)";\s*$')
SPEC = re.compile(r"%(?:(\d+)\$)?[-+ #0]*\d*(?:\.\d+)?(?:l|ll|h|q|z)?([@dDiuUxXfeEgGcsSp%])")


def unescape(s):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), s)


def read_table(path):
    """Our own small reader of the shipped form: one entry a line, comments
    on lines of their own."""
    out = {}
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or (line.startswith("/*") and line.endswith("*/")):
            continue
        m = LINE.match(line)
        if not m:
            raise AssertionError(f"{path}:{n}: not an entry: {line}")
        k = unescape(m.group(1))
        if k in out:
            raise AssertionError(f"{path}:{n}: duplicate key {k}")
        out[k] = unescape(m.group(2))
    return out


def specifiers(s):
    out, nxt = [], 1
    for m in SPEC.finditer(s):
        if m.group(2) == "%":
            continue
        pos = int(m.group(1)) if m.group(1) else nxt
        if not m.group(1):
            nxt += 1
        out.append((pos, {"i": "d", "u": "d", "D": "d", "U": "d"}.get(m.group(2), m.group(2))))
    return sorted(out)


def catalogue_keys():
    """What the level catalogue looks up: its key list, else each pack's title key."""
    path = ASSETS / "strings" / "catalogue-keys.txt"
    if not path.is_file():
        packs = ASSETS / "levels" / "packs.json"
        if not packs.is_file():
            return []
        return [f"levelpack_title_{p['theme']}" for p in json.loads(packs.read_text())["packs"]]
    return [l.split("#")[0].split()[0].strip('"') for l in path.read_text().splitlines()
            if l.split("#")[0].strip()]


class StringTables(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys = keys()
        cls.tables = {lang: read_table(BUNDLE / f"{lang}.lproj" / "Localizable.strings")
                      for lang in LANGUAGES}

    def test_english_is_the_manifest_text(self):
        for k, text in self.keys.items():
            self.assertEqual(self.tables["en"].get(k), text, k)

    def test_every_key_in_every_language(self):
        wanted = list(self.keys) + catalogue_keys()
        for lang, table in self.tables.items():
            with self.subTest(lang=lang):
                self.assertEqual([k for k in wanted if k not in table], [])
                self.assertEqual([k for k, v in table.items() if not v.strip()], [], "empty texts")

    def test_format_specifiers_match_english(self):
        en = self.tables["en"]
        for lang, table in self.tables.items():
            for k, v in table.items():
                with self.subTest(lang=lang, key=k):
                    self.assertEqual(specifiers(v), specifiers(en[k]))

    def test_texts_fit(self):
        # Labels are shrunk to fit, but a text far longer than the English
        # one would not read; short labels get some slack.
        en = self.tables["en"]
        for lang, table in self.tables.items():
            for k, v in table.items():
                self.assertLessEqual(len(v), 1.8 * len(en[k]) + 12, f"{lang}: {k}: {v!r}")

    def test_the_specifier_reader_knows_positions(self):
        self.assertEqual(specifiers("%2$@ %1$d"), specifiers("%d then %@"))
        self.assertNotEqual(specifiers("%d of %d"), specifiers("%d"))
        self.assertNotEqual(specifiers("%@"), specifiers("%d"))
        self.assertEqual(specifiers("100%% done: %d"), [(1, "d")])


class StringsReader(unittest.TestCase):
    """The bake's reader of the source tables: errors name the line."""

    def setUp(self):
        sys.path.insert(0, str(SOURCE / "tools" / "bakers"))
        import _res
        self.res = _res

    def test_escapes_and_comments(self):
        t = self.res.parse_strings('/* c */ "a" = "x \\"y\\" \\\\ \\n";\n// line\n"b"="%1$@";')
        self.assertEqual(t, {"a": 'x "y" \\ \n', "b": "%1$@"})

    def test_round_trip(self):
        entries = {"k\"q": 'v "1" \\ \n\t end', "ru": "Русский"}
        self.assertEqual(self.res.parse_strings(self.res.write_strings(entries, "h")), entries)

    def test_bad_input_names_the_line(self):
        cases = ['"a" = "x"', '"a" "x";', '"a" = "x";\n"a" = "y";', '"a" = "x\\q";', '/* open']
        for text in cases:
            with self.subTest(text=text):
                with self.assertRaises(self.res.StringsError) as cm:
                    self.res.parse_strings(text, "t.strings")
                self.assertRegex(str(cm.exception), r"^t\.strings:\d+: ")


if __name__ == "__main__":
    unittest.main()
