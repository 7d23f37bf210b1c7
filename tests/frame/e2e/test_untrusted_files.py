"""The real game binary against files it does not control: FIFOs where files
belong, damaged saves and settings, temporary files left by a killed write."""
import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

BINARY = os.path.join(os.environ["PLANDREL_BINARY_DIR"], "plandrel3d")
BUNDLE = os.environ["PLANDREL_BUNDLE_DIR"]

# Files of the documents folder that are read at start-up, and kept aside when damaged.
KEPT_ASIDE = ["UserDefaults.plist", "GameService.plist", "CloudKeyValueStore.plist", "pd_gameState_132.dat"]
# A temporary file counts as stale after ten minutes without a change.
STALE_AGE = 600
# Start-up reads these once; a frozen read shows as a run far past this.
START_BUDGET_SECONDS = 60


class UntrustedFiles(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="pd3d-", dir="/tmp")
        self.data = os.path.join(self.root, "data")
        self.cloud = os.path.join(self.root, "cloud")
        os.makedirs(self.data)
        os.makedirs(self.cloud)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def run_game(self, *args):
        env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_VIDEODRIVER="offscreen",
                   PLANDREL_CLOUD_FOLDER=self.cloud)
        started = time.monotonic()
        result = subprocess.run([BINARY, "--bundle", BUNDLE, "--data-dir", self.data, "--headless",
                                 "--frames", "30", *args],
                                capture_output=True, text=True, timeout=START_BUDGET_SECONDS, env=env)
        return result, time.monotonic() - started

    def aside(self, name):
        return sorted(glob.glob(os.path.join(self.data, name + ".damaged-*")))

    def test_fifos_in_place_of_files_do_not_freeze_the_start(self):
        for name in KEPT_ASIDE:
            os.mkfifo(os.path.join(self.data, name))
        # The shared cloud folder is writable by other installations.
        os.mkfifo(os.path.join(self.cloud, "levelsProgress.plist"))
        result, _ = self.run_game()
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in KEPT_ASIDE:
            with self.subTest(name=name):
                self.assertIn("not a regular file", result.stderr)
                kept = self.aside(name)
                self.assertEqual(len(kept), 1, os.listdir(self.data))
                self.assertTrue(stat_is_fifo(kept[0]))

    def test_damaged_files_are_kept_aside_byte_for_byte(self):
        damaged = {}
        for i, name in enumerate(KEPT_ASIDE):
            damaged[name] = b"bplist00" + bytes([0xFF, i]) * 40 if i % 2 else b"<plist><dict><key>x</key>" + bytes([i])
            with open(os.path.join(self.data, name), "wb") as f:
                f.write(damaged[name])
        result, _ = self.run_game()
        self.assertEqual(result.returncode, 0, result.stderr)
        for name, content in damaged.items():
            with self.subTest(name=name):
                kept = self.aside(name)
                self.assertEqual(len(kept), 1, os.listdir(self.data))
                with open(kept[0], "rb") as f:
                    self.assertEqual(f.read(), content)
                self.assertRegex(os.path.basename(kept[0]), r"\.damaged-\d{8}-\d{6}$")
                self.assertIn(name, result.stderr)
        # The game went on with fresh ones, written where the old ones were.
        self.assertTrue(os.path.exists(os.path.join(self.data, "pd_gameState_132.dat")))

    def test_stale_temporary_files_of_killed_writes_are_swept(self):
        old = time.time() - 2 * STALE_AGE
        names = {
            os.path.join(self.data, ".UserDefaults.plist.tmp-4242-123456"): True,
            os.path.join(self.data, ".pd_gameState_132.dat.tmp-17-9"): True,
            os.path.join(self.cloud, ".levelsProgress.plist.tmp-99-1"): True,
            # A write running now in another installation, and files that are not ours.
            os.path.join(self.cloud, ".trophies.plist.tmp-98-2"): False,
            os.path.join(self.data, ".hidden-notes.tmp"): False,
            os.path.join(self.data, "notes.tmp-1-2"): False,
        }
        for path, stale in names.items():
            with open(path, "wb") as f:
                f.write(b"partial")
            if stale or "notes" in path:
                os.utime(path, (old, old))
        result, _ = self.run_game()
        self.assertEqual(result.returncode, 0, result.stderr)
        for path, stale in names.items():
            with self.subTest(path=path):
                self.assertEqual(os.path.exists(path), not stale)


def stat_is_fifo(path):
    import stat
    return stat.S_ISFIFO(os.lstat(path).st_mode)


if __name__ == "__main__":
    unittest.main()
