"""The real game binary, headless, shares a level from start to end:
Create, a photo dropped on the window, the test play solved, Share, the
name form typed, the save, the upload to a storage stand-in that checks
every signature (moto_server), the short link from the short-link stand-in,
and then the link sent by e-mail, as a feed post (after the social login
that the game's URL scheme completes) and as a microblog post, each landing
in the outbox of the player's data folder. Screenshots of the form and the
social step land in build/review/screens/."""
import base64
import email
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.environ["PLANDREL_SOURCE_DIR"], "tests", "review"))
from game_robot import Game, search  # noqa: E402

SOURCE_DIR = os.environ["PLANDREL_SOURCE_DIR"]
BINARY_DIR = os.environ["PLANDREL_BINARY_DIR"]
PHOTO = os.path.join(SOURCE_DIR, "tests", "editor", "steps", "photos", "photo_4x3.jpg")
SETUP = os.path.join(SOURCE_DIR, "tests", "platform", "net", "storage_setup.py")
LINKS = os.path.join(SOURCE_DIR, "scripts", "sharing", "shortlink_standin.py")
SCREENS = os.path.join(BINARY_DIR, "review", "screens")
HEIGHT = 768
BUCKET = "pd-robot-levels"
LINKS_USER, LINKS_PASSWORD = "robot", "R0botLinks7"
APP_ID = "123456789012345"
# Workers (the photo, the line art, the save, the upload) run in wall time.
PATIENCE_SECONDS = 90


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return True
        except OSError:
            time.sleep(0.1)
    return False


class SharingRobot(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="pd3d-share-", dir="/tmp")
        self.children = []
        self.log = open(os.path.join(self.tmp, "game.err"), "w")
        self.start_storage()
        self.start_links()
        self.data = os.path.join(self.tmp, "data")
        env = dict(XDG_CONFIG_HOME=os.path.join(self.tmp, "config"),
                   PLANDREL_STORAGE_ENDPOINT=self.endpoint, PLANDREL_STORAGE_REGION="us-east-1",
                   PLANDREL_STORAGE_BUCKET=BUCKET, PLANDREL_STORAGE_ACCESS_KEY_ID=self.key_id,
                   PLANDREL_STORAGE_SECRET_KEY=self.secret, PLANDREL_SITE_ADDRESS=self.site,
                   PLANDREL_SHORT_LINK_USER=LINKS_USER, PLANDREL_SHORT_LINK_PASSWORD=LINKS_PASSWORD,
                   PLANDREL_SOCIAL_APP_ID=APP_ID,
                   PLANDREL_SOCIAL_PICTURE_ADDRESS="https://plandrel3d.example/img/share.png",
                   PLANDREL_MICROBLOG_CONSUMER_KEY="Ab3dEf6hIj9kLm2nOp5qRs",
                   PLANDREL_MICROBLOG_CONSUMER_SECRET="Zy8xWv7uTs6rQp5oNm4lKj3iHg2fEd1cBa0ZyXwVuTs",
                   PLANDREL_PICKER_FOLDER=os.path.join(self.tmp, "Pictures"),
                   PLANDREL_ALBUM_FOLDER=os.path.join(self.tmp, "album"), PLANDREL_MAIL_OUTBOX=None)
        os.makedirs(env["PLANDREL_PICKER_FOLDER"])
        os.makedirs(SCREENS, exist_ok=True)
        self.game = Game(self.data, device="tablet", language="en", seed=3, env=env, stderr=self.log)

    def tearDown(self):
        self.game.quit()
        for child in self.children:
            child.terminate()
            child.wait(timeout=20)
        self.log.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # ---- the two stand-ins ----
    def start_storage(self):
        port = free_port()
        env = dict(os.environ, INITIAL_NO_AUTH_ACTION_COUNT="4")
        self.children.append(subprocess.Popen(["moto_server", "-H", "127.0.0.1", "-p", str(port)], env=env,
                                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.assertTrue(wait_for_port(port), "moto_server did not listen")
        self.endpoint = "http://127.0.0.1:%d" % port
        # The four free calls: the bucket and a user with a key; from here on every request is signed.
        out = subprocess.run(["python3", SETUP, self.endpoint, BUCKET, "--user"], check=True,
                             capture_output=True, text=True).stdout.split()
        self.key_id, self.secret = out[0], out[1]

    def start_links(self):
        proc = subprocess.Popen(["python3", LINKS, LINKS_USER, LINKS_PASSWORD], stdout=subprocess.PIPE, text=True)
        self.children.append(proc)
        self.site = "http://127.0.0.1:%s" % proc.stdout.readline().strip()

    def storage(self, key_id=None, secret=None):
        import boto3
        return boto3.client("s3", endpoint_url=self.endpoint, region_name="us-east-1",
                            aws_access_key_id=key_id or self.key_id, aws_secret_access_key=secret or self.secret)

    # ---- helpers ----
    def until(self, test, what):
        deadline = time.time() + PATIENCE_SECONDS
        while time.time() < deadline:
            self.game.send("wait 5")
            dump = self.game.dump()
            if test(dump):
                return dump
            time.sleep(0.01)
        self.log.flush()
        with open(os.path.join(self.tmp, "game.err")) as f:
            self.fail("waited in vain for %s; the game said:\n%s" % (what, f.read()[-3000:]))

    @staticmethod
    def manager(dump):
        return search(dump["root"], lambda n: n.get("class") == "PDEditorStepsManager")

    def on_step(self, tag):
        def test(dump):
            m = self.manager(dump)
            return m is not None and m["state"]["currentStepTag"] == tag and not m["state"]["changing"]
        return test

    def step_node(self, dump, tag):
        return next(c for c in self.manager(dump)["children"] if c["tag"] == tag)

    @staticmethod
    def visible(node, cls=None, tag=None):
        return search(node, lambda n: n.get("visible") and (cls is None or n.get("class") == cls)
                    and (tag is None or n.get("tag") == tag))

    def tap(self, node):
        self.assertIsNotNone(node)
        self.game.send("tap %d %d" % self.game.point_of(node))

    def menu_item(self, dump, step, tag, menu_tag=5):
        """A button of a step's menu by its own tag (its parts carry small tags too)."""
        menu = next(c for c in self.step_node(dump, step)["children"] if c["tag"] == menu_tag)
        return next(c for c in menu["children"] if c["tag"] == tag)

    def social_button(self, dump, tag):
        return self.menu_item(dump, 108, tag)

    def outbox(self, prefix="", suffix=""):
        folder = os.path.join(self.data, "outbox")
        if not os.path.isdir(folder):
            return []
        return sorted(os.path.join(folder, n) for n in os.listdir(folder)
                      if n.startswith(prefix) and n.endswith(suffix))

    # ---- the walk ----
    def test_a_saved_level_is_uploaded_and_its_short_link_goes_out_three_ways(self):
        g = self.game
        g.send("wait 120")
        self.tap(search(g.dump()["root"], lambda n: n.get("class") == "PDEditorButton"))
        self.until(self.on_step(101), "the image step")
        g.send("wait 30")
        g.send("drop " + PHOTO)
        self.until(self.on_step(102), "the photo's test play")
        # The auto-solve button takes presses once the level has been played a while.
        solve = lambda d: self.visible(self.step_node(d, 102), "PDEditorCompleteLevelButton", 106)
        dump = self.until(lambda d: solve(d) and solve(d)["state"]["enabled"] and 0 < self.game.point_of(solve(d))[1] < HEIGHT,
                          "the auto-solve button")
        self.tap(solve(dump))
        self.until(lambda d: self.visible(self.step_node(d, 102), "PDEditorStepNavigationButton", 102),
                   "the test play's next button")
        g.send("wait 60")
        self.tap(self.visible(self.step_node(g.dump(), 102), "PDEditorStepNavigationButton", 102))
        self.until(self.on_step(103), "the actions")
        g.send("wait 40")

        # Share: the form titled for sharing, empty for a level never saved.
        self.tap(self.menu_item(g.dump(), 103, 2))
        dump = self.until(lambda d: d["alerts"] and d["alerts"][0].get("fields"), "the sharing form")
        form = dump["alerts"][0]
        self.assertEqual(form["title"], "Share level")
        self.assertEqual([f["text"] for f in form["fields"]], ["", ""])
        g.send("text Lake at dusk")
        g.send("key Tab")
        g.send("text Robot")
        g.send("wait 10")
        g.send("screenshot " + os.path.join(SCREENS, "share-01-form.png"))
        g.send("key Return")

        # Not saved yet: the save comes first, then the upload, then the social step.
        self.until(self.on_step(104), "the save on the way")
        dump = self.until(self.on_step(108), "the social step after the upload")
        editor = search(dump["root"], lambda n: n.get("class") == "PDEditor")["state"]
        self.assertEqual((editor["levelName"], editor["authorName"]), ("Lake at dusk", "Robot"))
        self.assertFalse(editor["levelWasEdited"], "saved on the way")
        self.assertTrue(os.path.isdir(os.path.join(self.data, "CustomLevels")))
        link = editor["levelSharingLink"]
        self.assertTrue(link.startswith(self.site + "/"), link)
        g.send("wait 40")
        g.send("screenshot " + os.path.join(SCREENS, "share-02-social.png"))
        social = self.step_node(g.dump(), 108)
        self.assertEqual(social["state"]["ticked"], {"email": False, "feed": False, "microblog": False})
        self.assertFalse(self.menu_item(g.dump(), 108, 8)["visible"], "no done button before a share")

        # The upload landed, signed: the short link leads to the level link of the stored object.
        objects = self.storage().list_objects_v2(Bucket=BUCKET).get("Contents", [])
        self.assertEqual(len(objects), 1)
        key = objects[0]["Key"]
        self.assertTrue(key.startswith("uploaded-levels/") and key.endswith(".pdlevel"), key)
        stored = self.storage().get_object(Bucket=BUCKET, Key=key)["Body"].read()
        self.assertGreater(len(stored), 100)
        with self.assertRaises(Exception, msg="a wrong key is refused: signatures are checked"):
            self.storage(secret="x" * 40).get_object(Bucket=BUCKET, Key=key)
        long_address = urllib.request.urlopen(self.site + "/last").read().decode()
        level_link = urllib.parse.parse_qs(urllib.parse.urlparse(long_address).query)["level"][0]
        self.assertEqual(level_link, "pd3dlevel://127.0.0.1:%s/%s/%s" % (self.endpoint.rsplit(":", 1)[1], BUCKET, key))

        # E-mail: the outbox holds an HTML mail with the link checked and in place.
        self.tap(self.social_button(g.dump(), 1))
        dump = self.until(lambda d: self.step_node(d, 108)["state"]["ticked"]["email"], "the mail's tick")
        mails = self.outbox(suffix=".eml")
        self.assertEqual(len(mails), 1)
        with open(mails[0], "rb") as f:
            message = email.message_from_bytes(f.read())
        self.assertEqual(message.get_content_type(), "text/html")
        html = message.get_payload(decode=True).decode("utf-8")
        self.assertIn('href="%s"' % link, html)
        self.assertNotIn("[level-url]", html)
        self.assertTrue(self.menu_item(dump, 108, 8)["visible"], "done after the first share")

        # Feed: the post waits for the login, which returns through the game's URL scheme.
        self.tap(self.social_button(g.dump(), 2))
        g.send("wait 10")
        self.assertFalse(self.step_node(g.dump(), 108)["state"]["ticked"]["feed"])
        # "#" opens a comment in a script line: the query form carries the token.
        g.send("open fb%s://authorize?access_token=R0B0T&expires_in=3600" % APP_ID)
        self.until(lambda d: self.step_node(d, 108)["state"]["ticked"]["feed"], "the feed post's tick")
        feeds = self.outbox(prefix="feed-")
        self.assertEqual(len(feeds), 1)
        with open(feeds[0]) as f:
            post = json.load(f)["parameters"]
        self.assertEqual((post["link"], post["caption"]), (link, link))
        self.assertEqual(post["picture"], "https://plandrel3d.example/img/share.png")

        # Microblog: the text carries the link.
        self.tap(self.social_button(g.dump(), 3))
        dump = self.until(lambda d: self.step_node(d, 108)["state"]["ticked"]["microblog"], "the microblog tick")
        tweets = self.outbox(prefix="microblog-")
        self.assertEqual(len(tweets), 1)
        with open(tweets[0]) as f:
            tweet = json.load(f)
        self.assertIn(link, tweet["text"])
        self.assertNotIn("Zy8xWv7uTs6rQp5oNm4lKj3iHg2fEd1cBa0ZyXwVuTs", json.dumps(tweet))
        g.send("wait 40")
        g.send("screenshot " + os.path.join(SCREENS, "share-03-shared.png"))

        # Done: back to the actions.
        g.send("wait 40")
        self.tap(self.menu_item(g.dump(), 108, 8))
        self.until(self.on_step(103), "the actions after done")
        self.assertEqual(self.game.quit(), 0)

        with open(os.path.join(self.data, "analytics.jsonl")) as f:
            events = [json.loads(line) for line in f if line.strip()]
        media = [e["parameters"]["media"] for e in events if e["name"] == "Editor - Level shared"]
        self.assertEqual(media, ["Email", "Facebook", "Twitter"])
        with open(os.path.join(self.tmp, "game.err")) as f:
            err = f.read()
        for secret in (self.secret, LINKS_PASSWORD, "Zy8xWv7uTs6rQp5oNm4lKj3iHg2fEd1cBa0ZyXwVuTs"):
            self.assertNotIn(secret, err)


if __name__ == "__main__":
    unittest.main()
