"""The layout table and the e-mail templates."""
import plistlib
import re
import unittest

from resource_env import BUNDLE

CARD_IDS = [1001] + list(range(1003, 1020))
LABEL_IDS = [1001, 1006, 1007, 1008, 1009, 1011, 1012, 1013, 1014, 1018, 1019]


class Layout(unittest.TestCase):
    def setUp(self):
        with open(BUNDLE / "UserInterface.plist", "rb") as fh:
            self.doc = plistlib.load(fh)
        self.elements = {}
        for scene, items in self.doc["Scenes"].items():
            for e in items:
                self.assertNotIn(e["id"], self.elements, f"id {e['id']} twice")
                self.elements[e["id"]] = e

    def test_every_card_element_is_there_in_full(self):
        self.assertEqual(sorted(self.elements), CARD_IDS)
        for i, e in self.elements.items():
            for key in ("position", "anchorPoint", "scale"):
                self.assertIsInstance(e[key]["x"], (int, float), f"{i} {key}")
                self.assertIsInstance(e[key]["y"], (int, float), f"{i} {key}")

    def test_titles_have_a_width_limit(self):
        for i in (1001, 1018, 1019):
            self.assertGreater(self.elements[i]["maxSize"]["width"], 0, i)

    def test_labels_stay_on_the_card(self):
        # cards are 720 x 450 with the origin at their centre
        for i in LABEL_IDS:
            p = self.elements[i]["position"]
            self.assertLessEqual(abs(p["x"]), 360, i)
            self.assertLessEqual(abs(p["y"]), 225, i)


class Mail(unittest.TestCase):
    def test_editor_mail_is_utf16_with_its_placeholders(self):
        data = (BUNDLE / "editor-email.html").read_bytes()
        self.assertIn(data[:2], (b"\xff\xfe", b"\xfe\xff"), "no byte-order mark")
        text = data.decode("utf-16")
        for p in ("[background-url]", "[button-url]", "[level-url]", "[message]"):
            self.assertIn(p, text)

    def test_recommendation_mail_follows_its_layout(self):
        text = (BUNDLE / "recommend-email.html").read_text(encoding="utf-8")
        self.assertNotIn("\n", text)
        self.assertTrue(text.startswith('<html><head></head><body bgcolor="#FFFFFF"><br><table cellpadding="5">'))
        self.assertIn('<img src="%appicon%" width="60" height="60">', text)
        self.assertIn("<h3>%message%</h3>", text)
        shots = re.findall(r'<a href="%applink%"><img src="%screen0(\d)%" width="240" '
                           r'height="%screen_height%"></a>', text)
        self.assertEqual(shots, ["1", "2", "3", "4", "5"])
        self.assertIn('</a> <a href="%applink%"><img src="%screen02%"', text)
        self.assertTrue(text.endswith("</body></html>"))


if __name__ == "__main__":
    unittest.main()
