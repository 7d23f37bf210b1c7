#!/usr/bin/env python3
"""Reads and rewrites keyed archives with the standard library only.

dump FILE
    Prints the object graph under the root key as JSON: records become
    {"$class": name, key: value, ...}, arrays lists, numbers numbers.
rewrite IN OUT xml|binary [KEY=JSON ...]
    Writes the archive again in the given format, after setting keys of the
    root record to the given JSON values ("-KEY" removes the key).
"""
import json
import plistlib
import sys

ROOT_KEY = "gameStateObject"


def uid_of(value):
    if isinstance(value, plistlib.UID):
        return value.data
    if isinstance(value, dict) and list(value.keys()) == ["CF$UID"]:
        return value["CF$UID"]
    return None


def resolve(objects, value, depth=0):
    if depth > 200:
        raise ValueError("archive nests too deep")
    ref = uid_of(value)
    if ref is not None:
        if ref == 0:
            return None
        return resolve(objects, objects[ref], depth + 1)
    if isinstance(value, dict):
        if "$class" in value:
            cls = objects[uid_of(value["$class"])]["$classname"]
            if "NS.objects" in value and "NS.keys" not in value:
                return [resolve(objects, v, depth + 1) for v in value["NS.objects"]]
            out = {"$class": cls}
            for key, item in value.items():
                if key != "$class":
                    out[key] = resolve(objects, item, depth + 1)
            return out
        return {k: resolve(objects, v, depth + 1) for k, v in value.items()}
    if isinstance(value, list):
        return [resolve(objects, v, depth + 1) for v in value]
    if isinstance(value, bytes):
        return value.hex()
    return value


def load(path):
    with open(path, "rb") as f:
        archive = plistlib.load(f)
    assert archive["$archiver"] == "NSKeyedArchiver", archive.get("$archiver")
    return archive


def uids_as_dicts(value):
    if isinstance(value, plistlib.UID):
        return {"CF$UID": value.data}
    if isinstance(value, dict):
        return {k: uids_as_dicts(v) for k, v in value.items()}
    if isinstance(value, list):
        return [uids_as_dicts(v) for v in value]
    return value


def main(argv):
    if argv[1] == "dump":
        archive = load(argv[2])
        objects = archive["$objects"]
        print(json.dumps(resolve(objects, archive["$top"][ROOT_KEY])))
        return 0
    if argv[1] == "rewrite":
        archive = load(argv[2])
        objects = archive["$objects"]
        root = objects[uid_of(archive["$top"][ROOT_KEY])]
        for assignment in argv[5:]:
            if assignment.startswith("-"):
                root.pop(assignment[1:], None)
                continue
            key, text = assignment.split("=", 1)
            root[key] = json.loads(text)
        with open(argv[3], "wb") as f:
            if argv[4] == "xml":
                plistlib.dump(uids_as_dicts(archive), f, fmt=plistlib.FMT_XML)
            else:
                plistlib.dump(archive, f, fmt=plistlib.FMT_BINARY)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
