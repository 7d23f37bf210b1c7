#!/usr/bin/env python3
"""Reads or writes the unsent-achievement archive with Python's plistlib.

read IN OUT: checks IN is a keyed archive whose root is a dictionary of
GKAchievement records and writes them to OUT as JSON {id: percent}.
write JSON OUT: writes such an archive of the JSON {id: percent} to OUT.
"""
import json
import plistlib
import sys
from plistlib import UID


def read(path, out):
    with open(path, "rb") as f:
        root = plistlib.load(f)
    assert root["$archiver"] == "NSKeyedArchiver", root.get("$archiver")
    objects = root["$objects"]
    assert objects[0] == "$null"
    top = objects[root["$top"]["root"].data]
    cls = objects[top["$class"].data]
    assert cls["$classname"] in ("NSDictionary", "NSMutableDictionary"), cls
    result = {}
    for k, v in zip(top["NS.keys"], top["NS.objects"]):
        key = objects[k.data]
        record = objects[v.data]
        assert objects[record["$class"].data]["$classname"] == "GKAchievement"
        assert objects[record["identifier"].data] == key
        result[key] = record["percentComplete"]
    with open(out, "w") as f:
        json.dump(result, f)


def write(text, out):
    records = json.loads(text)
    objects = ["$null", None,
               {"$classname": "NSDictionary", "$classes": ["NSDictionary", "NSObject"]},
               {"$classname": "GKAchievement", "$classes": ["GKAchievement", "NSObject"]}]
    keys, values = [], []
    for ident, percent in records.items():
        objects.append(ident)
        key = UID(len(objects) - 1)
        objects.append({"$class": UID(3), "identifier": key, "percentComplete": float(percent)})
        keys.append(key)
        values.append(UID(len(objects) - 1))
    objects[1] = {"$class": UID(2), "NS.keys": keys, "NS.objects": values}
    archive = {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": UID(1)}, "$objects": objects}
    with open(out, "wb") as f:
        plistlib.dump(archive, f, fmt=plistlib.FMT_BINARY)


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2], sys.argv[3])
    else:
        write(sys.argv[2], sys.argv[3])
