#!/usr/bin/env python3
"""Python's plistlib as an independent peer for our property lists and keyed
archives. Usage:
  plist_peer.py plain IN OUT xml|binary   check IN holds the sample graph, write it to OUT
  plist_peer.py archive IN OUT xml|binary check IN is the sample archive, write one of our own to OUT
  plist_peer.py echo IN OUT binary        read IN, write what was read to OUT
Exits non-zero with a message on the first difference."""

import datetime
import plistlib
import struct
import sys


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


EPOCH = datetime.datetime(2001, 1, 1)

SAMPLE = {
    'int': 42,
    'negative': -7,
    'big': 2 ** 40 + 3,
    'pi': 3.141592653589793,
    'float': f32(0.1),
    'yes': True,
    'no': False,
    'text': 'Plandrel \u00fc 3D \u2713 <&>',
    'empty': '',
    'data': bytes(range(256)),
    'date': datetime.datetime(2013, 5, 17, 8, 30, 15),
    'list': [1, 'two', 3.5, [True, {'deep': 'x'}]],
    'dict': {'a': {'b': {'c': []}}},
}

# The archive sample: a pack record holding two level records.
PACK_DATE = 390000000.25          # seconds since 2001, with a fraction
INFO_DATE = 400000000.5
MATRIX = [f32(0.1 * i - 0.75) for i in range(16)]


def fail(message):
    print('plist_peer: ' + message, file=sys.stderr)
    sys.exit(1)


def expect(what, got, want):
    if type(got) is not type(want) or got != want:
        fail('%s: got %r, want %r' % (what, got, want))


def check_plain(value):
    expect('root keys', sorted(value), sorted(SAMPLE))
    for key, want in SAMPLE.items():
        expect(key, value[key], want)


class Reader:
    def __init__(self, archive):
        expect('$archiver', archive.get('$archiver'), 'NSKeyedArchiver')
        expect('$version', archive.get('$version'), 100000)
        self.objects = archive['$objects']
        expect('$null', self.objects[0], '$null')
        self.top = archive['$top']

    def obj(self, ref):
        # XML has no UID type: there a UID is spelt {"CF$UID": n}.
        if isinstance(ref, dict) and list(ref) == ['CF$UID']:
            ref = plistlib.UID(ref['CF$UID'])
        if not isinstance(ref, plistlib.UID):
            fail('expected a UID, got %r' % (ref,))
        return self.objects[ref.data]

    def classname(self, o):
        cls = self.obj(o['$class'])
        if cls['$classes'][0] != cls['$classname'] or cls['$classes'][-1] != 'NSObject':
            fail('bad $classes %r' % (cls['$classes'],))
        return cls['$classname']

    def plain(self, ref):
        o = self.obj(ref)
        if not isinstance(o, dict):
            return o
        name = self.classname(o)
        if name in ('NSArray', 'NSMutableArray'):
            return [self.plain(r) for r in o['NS.objects']]
        if name in ('NSDictionary', 'NSMutableDictionary'):
            return {self.plain(k): self.plain(v) for k, v in zip(o['NS.keys'], o['NS.objects'])}
        if name == 'NSDate':
            return ('date', o['NS.time'])
        fail('unexpected class %s' % name)


def check_level(r, ref, level_id, completed, time, score):
    o = r.obj(ref)
    expect('level class', r.classname(o), 'TestLevel')
    expect('levelID', o['levelID'], level_id)
    expect('levelCompleted', o['levelCompleted'], completed)
    expect('completeTime', o['completeTime'], f32(time))
    expect('levelScore', o['levelScore'], score)


def check_archive(archive):
    r = Reader(archive)
    pack = r.obj(r.top['gameStateObject'])
    expect('pack class', r.classname(pack), 'TestPack')
    expect('packID', pack['packID'], 7)
    expect('name', r.obj(pack['name']), 'Medieval \u00e9')
    expect('sessionPlayTime', pack['sessionPlayTime'], f32(12.7))
    expect('unlocked', pack['isUnlocked'], True)
    expect('dollar key', pack['$$price'], 3)
    expect('created', r.plain(pack['created']), ('date', PACK_DATE))
    expect('thumbnail', r.obj(pack['thumbnail']), b'\x89PNG\r\n\x1a\n\x00\xff')
    expect('info', r.plain(pack['info']),
           {'levelName': 'Tower', 'theme': 3, 'date': ('date', INFO_DATE), 'tags': ['a', 'b']})
    expect('matrix', r.plain(pack['matrix']), MATRIX)
    expect('ids', r.plain(pack['ids']), [3, 1, 4, 1, 5])
    levels = r.obj(pack['levels'])
    expect('levels class', r.classname(levels), 'NSMutableArray')
    expect('level count', len(levels['NS.objects']), 2)
    check_level(r, levels['NS.objects'][0], 1, True, 8.5, 2 ** 33)
    check_level(r, levels['NS.objects'][1], 2, False, 300.0, 0)
    expect('missing', pack.get('missing'), None)


class Writer:
    def __init__(self):
        self.objects = ['$null']
        self.classes = {}

    def add(self, value):
        self.objects.append(value)
        return plistlib.UID(len(self.objects) - 1)

    def cls(self, name, chain):
        if name not in self.classes:
            self.classes[name] = self.add({'$classname': name, '$classes': chain})
        return self.classes[name]

    def date(self, seconds):
        return self.add({'NS.time': seconds, '$class': self.cls('NSDate', ['NSDate', 'NSObject'])})

    def array(self, refs, name='NSArray'):
        chain = [name, 'NSArray', 'NSObject'] if name != 'NSArray' else ['NSArray', 'NSObject']
        return self.add({'NS.objects': refs, '$class': self.cls(name, chain)})

    def level(self, level_id, completed, time, score):
        return self.add({'levelID': level_id, 'levelCompleted': completed, 'completeTime': f32(time),
                         'levelScore': score, '$class': self.cls('TestLevel', ['TestLevel', 'NSObject'])})


def write_archive():
    w = Writer()
    levels = w.array([w.level(1, True, 8.5, 2 ** 33), w.level(2, False, 300.0, 0)], 'NSMutableArray')
    # NSMutableString and NSMutableData are stored as objects of their own.
    name = w.add({'NS.string': 'Medieval \u00e9',
                  '$class': w.cls('NSMutableString', ['NSMutableString', 'NSString', 'NSObject'])})
    thumb = w.add({'NS.data': b'\x89PNG\r\n\x1a\n\x00\xff',
                   '$class': w.cls('NSMutableData', ['NSMutableData', 'NSData', 'NSObject'])})
    keys = [w.add('levelName'), w.add('theme'), w.add('date'), w.add('tags')]
    values = [w.add('Tower'), w.add(3), w.date(INFO_DATE), w.array([w.add('a'), w.add('b')])]
    info = w.add({'NS.keys': keys, 'NS.objects': values,
                  '$class': w.cls('NSDictionary', ['NSDictionary', 'NSObject'])})
    matrix = w.array([w.add(v) for v in MATRIX])
    one = w.add(1)  # shared, as Foundation shares equal numbers
    ids = w.array([w.add(3), one, w.add(4), one, w.add(5)])
    pack = w.add({'packID': 7, 'name': name, 'sessionPlayTime': f32(12.7), 'isUnlocked': True, '$$price': 3,
                  'created': w.date(PACK_DATE), 'thumbnail': thumb, 'info': info, 'matrix': matrix, 'ids': ids,
                  'levels': levels, '$class': w.cls('TestPack', ['TestPack', 'NSObject'])})
    return {'$archiver': 'NSKeyedArchiver', '$version': 100000, '$top': {'gameStateObject': pack},
            '$objects': w.objects}


def spell_uids_for_xml(value):
    if isinstance(value, plistlib.UID):
        return {'CF$UID': value.data}
    if isinstance(value, dict):
        return {k: spell_uids_for_xml(v) for k, v in value.items()}
    if isinstance(value, list):
        return [spell_uids_for_xml(v) for v in value]
    return value


def main():
    if len(sys.argv) != 5:
        fail(__doc__)
    mode, source, target, form = sys.argv[1:]
    with open(source, 'rb') as f:
        value = plistlib.load(f)
    fmt = plistlib.FMT_XML if form == 'xml' else plistlib.FMT_BINARY
    if mode == 'plain':
        check_plain(value)
        out = SAMPLE
    elif mode == 'archive':
        check_archive(value)
        out = write_archive()
        if fmt == plistlib.FMT_XML:
            out = spell_uids_for_xml(out)
    elif mode == 'echo':
        out = value
    else:
        fail('unknown mode ' + mode)
    with open(target, 'wb') as f:
        plistlib.dump(out, f, fmt=fmt, sort_keys=False)


if __name__ == '__main__':
    main()
