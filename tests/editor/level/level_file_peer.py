#!/usr/bin/env python3
"""Python's plistlib as an independent peer for ".pdlevel" files. Usage:
  level_file_peer.py check IN NAME AUTHOR THEME SECONDS   IN is a level file with that level data
  level_file_peer.py write OUT NAME AUTHOR THEME SECONDS PNG   write a level file (no photo) as Foundation lays it out
Exits non-zero with a message on the first difference."""

import plistlib
import sys

KEYS = ['original_image.png', 'filtered_image.png', 'thumbnail_image.png', 'level_data.plist']
PNG = b'\x89PNG\r\n\x1a\n'


def fail(message):
    print('level_file_peer: ' + message, file=sys.stderr)
    sys.exit(1)


def expect(what, got, want):
    if type(got) is not type(want) or got != want:
        fail('%s: got %r, want %r' % (what, got, want))


def check(path, name, author, theme, seconds):
    with open(path, 'rb') as f:
        raw = f.read()
    if not raw.startswith(b'bplist00'):
        fail('not a binary property list')
    archive = plistlib.loads(raw)
    expect('$archiver', archive.get('$archiver'), 'NSKeyedArchiver')
    expect('$version', archive.get('$version'), 100000)
    objects = archive['$objects']
    expect('$null', objects[0], '$null')
    top = archive['$top']
    expect('top keys', sorted(top), sorted(KEYS))
    uids = [top[k].data for k in KEYS]
    if uids != sorted(uids):
        fail('keys not encoded in the order %r: %r' % (KEYS, uids))

    def obj(ref):
        if not isinstance(ref, plistlib.UID):
            fail('expected a UID, got %r' % (ref,))
        return objects[ref.data]

    def classname(o):
        cls = obj(o['$class'])
        if cls['$classes'][-1] != 'NSObject':
            fail('bad $classes %r' % (cls['$classes'],))
        return cls['$classname']

    def dictionary(o):
        if classname(o) not in ('NSDictionary', 'NSMutableDictionary'):
            fail('not a dictionary: %r' % (o,))
        return {obj(k): obj(v) for k, v in zip(o['NS.keys'], o['NS.objects'])}

    for key in KEYS[:3]:
        data = obj(top[key])
        if not isinstance(data, bytes) or not data.startswith(PNG):
            fail('%s is not PNG data' % key)
    outer = dictionary(obj(top['level_data.plist']))
    expect('level_data keys', sorted(outer), ['levelData'])
    level = dictionary(outer['levelData'])
    expect('levelData keys', sorted(level), ['authorName', 'date', 'levelName', 'theme'])
    expect('levelName', level['levelName'], name)
    expect('authorName', level['authorName'], author)
    expect('theme', level['theme'], theme)
    date = level['date']
    expect('date class', classname(date), 'NSDate')
    expect('date', date['NS.time'], seconds)


def write(path, name, author, theme, seconds, png_path):
    with open(png_path, 'rb') as f:
        png = f.read()
    objects = ['$null']

    def add(value):
        objects.append(value)
        return plistlib.UID(len(objects) - 1)

    classes = {}

    def cls(name):
        if name not in classes:
            classes[name] = add({'$classname': name, '$classes': [name, 'NSObject']})
        return classes[name]

    def dictionary(pairs):
        # Foundation puts the dictionary first, then its keys and values.
        uid = add(None)
        keys = [add(k) for k, _ in pairs]
        values = [v for _, v in pairs]
        objects[uid.data] = {'NS.keys': keys, 'NS.objects': values, '$class': cls('NSMutableDictionary')}
        return uid

    top = {}
    top['filtered_image.png'] = add(png)
    top['thumbnail_image.png'] = add(png)
    date = add({'NS.time': seconds, '$class': cls('NSDate')})
    level = dictionary([('levelName', add(name)), ('authorName', add(author)), ('date', date), ('theme', add(theme))])
    top['level_data.plist'] = dictionary([('levelData', level)])
    archive = {'$archiver': 'NSKeyedArchiver', '$version': 100000, '$top': top, '$objects': objects}
    with open(path, 'wb') as f:
        plistlib.dump(archive, f, fmt=plistlib.FMT_BINARY)


def main():
    mode = sys.argv[1]
    if mode == 'check':
        check(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), float(sys.argv[6]))
    elif mode == 'write':
        write(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), float(sys.argv[6]), sys.argv[7])
    else:
        fail('unknown mode ' + mode)


if __name__ == "__main__":
    main()
