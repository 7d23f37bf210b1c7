#!/usr/bin/env python3
"""Writes the small pictures, sheets and fonts the engine tests read.

Run once after changing it; the outputs are committed. Pure Python apart
from the JPEG, which ImageMagick's convert makes from a PNG."""
import os
import plistlib
import struct
import subprocess
import zlib


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


WHITE, CLEAR = (255, 255, 255, 255), (0, 0, 0, 0)

# Font: page 0 holds 'A' (6x8 at 0,0) and 'B' (4x8 at 8,0); page 1 holds 'C' (5x8 at 0,0).
png("testfont.png", 32, 16, lambda x, y: WHITE if (y < 8 and (x < 6 or 8 <= x < 12)) else CLEAR)
png("testfont_1.png", 16, 16, lambda x, y: WHITE if (y < 8 and x < 5) else CLEAR)
with open("testfont.fnt", "w") as f:
    f.write('info face="Test Sans" size=10 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
            'padding=0,0,0,0 spacing=1,1\n')
    f.write("common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=2 packed=0\n")
    f.write('page id=0 file="testfont.png"\n')
    f.write('page id=1 file="testfont_1.png"\n')
    f.write("chars count=4\n")
    f.write("char id=32   x=0  y=0  width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n")
    f.write("char id=65   x=0  y=0  width=6 height=8 xoffset=1 yoffset=2 xadvance=8 page=0 chnl=15\n")
    f.write("char id=66   x=8  y=0  width=4 height=8 xoffset=0 yoffset=2 xadvance=5 page=0 chnl=15\n")
    f.write("char id=67   x=0  y=0  width=5 height=8 xoffset=0 yoffset=2 xadvance=6 page=1 chnl=15\n")
    f.write("kernings count=1\n")
    f.write("kerning first=65 second=66 amount=-1\n")


# Sheet 32x32: "red.png" 8x4 at (0,0); "turned.png" shown 8x4 (left half green,
# right half blue), stored a quarter turn clockwise as 4x8 at (8,0);
# "trimmed.png" 4x4 white at (16,0), trimmed out of a 10x8 picture.
def sheet_pixel(x, y):
    if x < 8 and y < 4:
        return (255, 0, 0, 255)
    if 8 <= x < 12 and y < 8:
        return (0, 255, 0, 255) if y < 4 else (0, 0, 255, 255)
    if 16 <= x < 20 and y < 4:
        return WHITE
    return CLEAR


png("testsheet.png", 32, 32, sheet_pixel)
sheet = {
    "frames": {
        "red.png": {"frame": "{{0,0},{8,4}}", "offset": "{0,0}", "rotated": False,
                    "sourceColorRect": "{{0,0},{8,4}}", "sourceSize": "{8,4}"},
        "turned.png": {"frame": "{{8,0},{8,4}}", "offset": "{0,0}", "rotated": True,
                       "sourceColorRect": "{{0,0},{8,4}}", "sourceSize": "{8,4}"},
        "trimmed.png": {"frame": "{{16,0},{4,4}}", "offset": "{2,-1}", "rotated": False,
                        "sourceColorRect": "{{5,3},{4,4}}", "sourceSize": "{10,8}"},
    },
    "metadata": {"format": 2, "textureFileName": "testsheet.png", "size": "{32,32}"},
}
with open("testsheet.plist", "wb") as f:
    plistlib.dump(sheet, f, fmt=plistlib.FMT_XML)
with open("testsheet_binary.plist", "wb") as f:
    plistlib.dump(sheet, f, fmt=plistlib.FMT_BINARY)

# Pictures: a half-transparent square and an opaque photo.
png("halfred.png", 4, 4, lambda x, y: (255, 0, 0, 128))
png("quadrants.png", 4, 4, lambda x, y: ((255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255),
                                          (255, 255, 255, 255))[(x >= 2) + 2 * (y >= 2)])
png("photo_src.png", 16, 8, lambda x, y: (200, 40, 40, 255) if x < 8 else (40, 40, 200, 255))
subprocess.run(["convert", "photo_src.png", "-quality", "95", "photo.jpg"], check=True)
os.remove("photo_src.png")
png("checker-hd.png", 4, 4, lambda x, y: WHITE if (x + y) % 2 == 0 else (0, 0, 0, 255))
png("checker.png", 2, 2, lambda x, y: WHITE if (x + y) % 2 == 0 else (0, 0, 0, 255))
