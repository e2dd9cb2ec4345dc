#!/usr/bin/env python3
"""Writes the small seed bitmaps of fuzz/corpus/bmp_fuzz/: one per layout the
reader takes (each depth, top-down, core header, bit fields, RLE4, RLE8)."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "bmp_fuzz")


def bmp(width, height, bits, pixels, palette=(), compression=0, header=40, masks=()):
    if header == 12:
        dib = struct.pack("<IHHHH", 12, width, height, 1, bits)
        table = b"".join(struct.pack("<BBB", c & 255, (c >> 8) & 255, c >> 16) for c in palette)
    else:
        dib = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression,
                          len(pixels), 3780, 3780, len(palette), 0)
        if header > 40:
            dib += b"".join(struct.pack("<I", m) for m in masks).ljust(header - 40, b"\0")
        elif masks:
            dib += b"".join(struct.pack("<I", m) for m in masks)
        table = b"".join(struct.pack("<I", c) for c in palette)
    off = 14 + len(dib) + len(table)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + dib + table + pixels


def rows(data, stride):
    return b"".join(r.ljust(stride, b"\0") for r in data)


SEEDS = {
    "1bit.bmp": bmp(9, 2, 1, rows([b"\xa5\x80", b"\x5a\x00"], 4), (0x000000, 0xFFFFFF)),
    "4bit.bmp": bmp(5, 3, 4, rows([b"\x01\x23\x40", b"\x32\x10\x00", b"\x11\x22\x30"], 4),
                    (0, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080)),
    "8bit.bmp": bmp(4, 2, 8, rows([b"\x00\x01\x02\x03", b"\x03\x02\x01\x00"], 4),
                    (0x000000, 0xFF00FF, 0x808080, 0xFFFF00)),
    "rle8.bmp": bmp(4, 3, 8, bytes([2, 1, 1, 2, 1, 3, 0, 0, 0, 2, 2, 0, 2, 3, 0, 0,
                                    0, 4, 3, 2, 1, 0, 0, 1]), (0, 0xFF0000, 0x00FF00, 0x0000FF), 1),
    "rle4.bmp": bmp(7, 2, 4, bytes([3, 0x12, 0, 3, 0x32, 0x10, 1, 0x20, 0, 0, 7, 0x31, 0, 1]),
                    (0, 0xFF0000, 0x00FF00, 0x0000FF), 2),
    "565.bmp": bmp(2, 2, 16, rows([b"\x00\xf8\xe0\x07", b"\x1f\x00\xff\xff"], 4), (), 3, 40,
                   (0xF800, 0x07E0, 0x001F)),
    "555.bmp": bmp(3, 1, 16, rows([b"\x00\x7c\xe0\x03\x1f\x00"], 8)),
    "24top.bmp": bmp(2, -2, 24, rows([b"\x00\x00\xff\x00\xff\x00", b"\xff\x00\x00\xff\xff\xff"], 8)),
    "32v5.bmp": bmp(2, 1, 32, b"\x7f\x30\x20\x10\x00\x01\x02\x03", (), 3, 124,
                    (0xFF000000, 0x00FF0000, 0x0000FF00)),
    "core.bmp": bmp(3, 2, 8, rows([b"\x00\x01\x02", b"\x02\x01\x00"], 4), (0x101010, 0xA0A0A0, 0xFFFFFF),
                    header=12),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
