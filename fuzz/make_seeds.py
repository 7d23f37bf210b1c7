#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/ from the test fixtures and small
hand-made inputs. Run again after a format changes; the outputs are committed.

    fuzz/make_seeds.py [--game-files DIR]

DIR holds files a real game run wrote (pd_gameState_132.dat, UserDefaults.plist,
GameService.plist, pd_achievements_004.archive); they seed the archive and
property-list targets.
"""
import argparse
import pathlib
import plistlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def put(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("utf-8"))


def xml_uids(value):
    """XML has no UID type: an archive spells one {"CF$UID": n}."""
    if isinstance(value, plistlib.UID):
        return {"CF$UID": value.data}
    if isinstance(value, dict):
        return {k: xml_uids(v) for k, v in value.items()}
    if isinstance(value, list):
        return [xml_uids(v) for v in value]
    return value


def xml(value):
    return plistlib.dumps(xml_uids(value), fmt=plistlib.FMT_XML)


def both_forms(target, stem, value):
    put(target, stem + ".xml.plist", xml(value))
    put(target, stem + ".bin.plist", plistlib.dumps(value, fmt=plistlib.FMT_BINARY))


def keyed_archive(top_uid_objects, root_key="root"):
    return {"$archiver": "NSKeyedArchiver", "$version": 100000,
            "$top": {root_key: plistlib.UID(1)}, "$objects": top_uid_objects}


def achievement_archive():
    U = plistlib.UID
    objects = ["$null",
               {"$class": U(7), "NS.keys": [U(2)], "NS.objects": [U(3)]},
               "Plandrel3DHD_FirstSteps",
               {"$class": U(5), "identifier": U(2), "percentComplete": 100.0, "lastReportedDate": U(4)},
               {"$class": U(6), "NS.time": 789000000.0},
               {"$classname": "GKAchievement", "$classes": ["GKAchievement", "NSObject"]},
               {"$classname": "NSDate", "$classes": ["NSDate", "NSObject"]},
               {"$classname": "NSMutableDictionary", "$classes": ["NSMutableDictionary", "NSDictionary", "NSObject"]}]
    return keyed_archive(objects)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game-files", type=pathlib.Path)
    args = parser.parse_args()

    plain = {"name": "Plandrel", "count": 3, "ratio": 0.5, "on": True, "when": plistlib.datetime.datetime(2020, 1, 2),
             "bytes": b"\x00\x01\x02", "list": [1, "two", [3.0, {"four": 4}]], "empty": {}}
    both_forms("plist_reader", "mixed", plain)
    both_forms("plist_reader", "uids", {"$top": {"root": plistlib.UID(1)}, "$objects": ["$null", plistlib.UID(0)]})
    put("plist_reader", "nested.xml.plist",
        plistlib.dumps({"a": [[[[{"b": [[["deep"]]]}]]]]}, fmt=plistlib.FMT_XML))

    put("achievement_archive", "one.bin", plistlib.dumps(achievement_archive(), fmt=plistlib.FMT_BINARY))
    put("achievement_archive", "one.xml", xml(achievement_archive()))

    for n in (1, 4):
        src = ROOT / "tests" / "play" / "data" / f"planes_0{n}.plist"
        put("plane_layout", src.name, src.read_bytes())
        put("plane_layout", f"planes_0{n}.bin.plist",
            plistlib.dumps(plistlib.loads(src.read_bytes()), fmt=plistlib.FMT_BINARY))

    catalogue = ROOT / "tests" / "progress" / "data" / "LevelsPacks.plist"
    put("catalogue", "LevelsPacks.plist", catalogue.read_bytes())
    put("catalogue", "LevelsPacks.bin.plist", plistlib.dumps(plistlib.loads(catalogue.read_bytes()), fmt=plistlib.FMT_BINARY))

    data = ROOT / "tests" / "engine" / "render" / "data"
    for name in ("testsheet.plist", "testsheet_binary.plist"):
        put("sprite_sheet", name, (data / name).read_bytes())
    put("bitmap_font", "testfont.fnt", (data / "testfont.fnt").read_bytes())
    for name in ("checker.png", "quadrants.png", "photo.jpg"):
        put("image", name, (data / name).read_bytes())

    # A level file as Foundation lays it out, written by the tests' independent peer.
    with tempfile.TemporaryDirectory() as scratch:
        out = pathlib.Path(scratch) / "level-1.pdlevel"
        subprocess.run([sys.executable, ROOT / "tests" / "editor" / "level" / "level_file_peer.py", "write", out, "Bridge",
                        "Player", "3", "789000000", data / "checker.png"], check=True)
        put("level_file", "level-1.pdlevel", out.read_bytes())

    for name in ("turned6.jpg", "turned8.png", "upright.png"):
        put("picture", name, (ROOT / "tests" / "platform" / "picker" / "data" / name).read_bytes())

    for lang in ("en", "de", "ru"):
        lines = (ROOT / "assets" / "strings" / f"{lang}.strings").read_text(encoding="utf-8").splitlines()[:30]
        put("strings_table", f"{lang}.strings", "\n".join(lines) + "\n")
    put("strings_table", "escapes.strings", '/* c */ "a\\"b" = "x\\n\\t\\\\y"; // tail\n"k" = "%1$@ %2$d";\n')

    for i, (local, english) in enumerate([("Lösen (%d)", "Solve (%d)"), ("%2$@ von %1$@", "%1$@ of %2$@"),
                                           ("Zeit %.2f s", "Time %.2f s"), ("100%% fertig", "100%% done"),
                                           ("%02d:%02d", "%02d:%02d"), ("%@", "%d")]):
        put("localized_format", f"pair{i}", local + "\0" + english)

    put("script_line", "spin.script", "# spin\ndown 0 612 384\ndown 1 412 384\nwait 1\nmove 0 512 284\n"
        "move 1 512 484\nup 0 512 284\nup 1 512 484\ntap 10 20\nalert 1\ntext hello world\nkey Return\n"
        "event resign\nopen pd3dlevel://h/b/a.pdlevel\nscreenshot /tmp/x.png\ndump\ncancel 1\nquit\n")

    put("settings_file", "settings.json", '{"cloud.folder": "/tmp/c", "gameService.signIn": "ok", '
        '"store.offline": true, "rating.probeURL": "http://x", "n": 3, "f": 1.5, "nested": {"a": [1]}}')

    # A cloud record: the first byte picks the key, the rest is its value.
    levels = {"levelPacks": [{"levelPackNumber": 0, "levelPackId": 1, "levels": [
        {"levelID": 1, "levelNumber": 0, "blocked": False, "completed": True, "completedAdvanced": False,
         "completedInPro": False, "cheated": False, "score": 3100, "completeTime": 42.5, "completedCounter": 2}]}]}
    records = [levels,
               {"advModeUnlocked": True, "proModeUnlocked": False, "proHintDisplayed": True,
                "modesHintDisplayed": False, "currentMode": 2},
               {"facebook": True, "tutorial": False, "medieval": True},
               {"FirstSteps": True, "PlayTwice": False},
               {"musicMute": True, "soundMute": 0.0, "rotationKoeff": 0.02, "rotationSpeed": 1.25, "currentLang": "it"},
               "Saturday, 26 December 2026 22:00:00"]
    for i, value in enumerate(records):
        put("cloud_records", f"key{i}.bin", bytes([i]) + plistlib.dumps(value, fmt=plistlib.FMT_BINARY))
        put("cloud_records", f"key{i}.xml", bytes([i]) + plistlib.dumps(value, fmt=plistlib.FMT_XML))

    if args.game_files:
        # The saved game only in its binary form: as XML it is ten times the size.
        for name, targets in {"pd_gameState_132.dat": ["game_state_archive"],
                              "pd_achievements_004.archive": ["achievement_archive"],
                              "UserDefaults.plist": ["plist_reader"],
                              "GameService.plist": ["plist_reader"]}.items():
            src = args.game_files / name
            if not src.exists():
                continue
            for target in targets:
                put(target, name, src.read_bytes())


if __name__ == "__main__":
    main()
