#!/usr/bin/env python3
"""Draws the two arrow icons of the film strip (25 x 25, transparent background).

Run from the repository root: python3 scripts/make_filmstrip_icons.py
Writes resources/FilmStripLeft.png and resources/FilmStripRight.png.
"""
import struct
import zlib

SIZE = 25
SAMPLES = 4  # per axis, for smooth edges
FILL = (64, 84, 140)
EDGE = (32, 44, 84)


def inside(px, py, tri):
    (x1, y1), (x2, y2), (x3, y3) = tri

    def side(ax, ay, bx, by):
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax)

    d1 = side(x1, y1, x2, y2)
    d2 = side(x2, y2, x3, y3)
    d3 = side(x3, y3, x1, y1)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def shrink(tri, by):
    cx = sum(p[0] for p in tri) / 3
    cy = sum(p[1] for p in tri) / 3
    return [(cx + (x - cx) * by, cy + (y - cy) * by) for x, y in tri]


def draw(tri):
    inner = shrink(tri, 0.78)
    rows = []
    for y in range(SIZE):
        row = bytearray([0])  # filter byte: none
        for x in range(SIZE):
            cover = core = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    if inside(px, py, tri):
                        cover += 1
                        if inside(px, py, inner):
                            core += 1
            n = SAMPLES * SAMPLES
            if cover == 0:
                row += bytes((0, 0, 0, 0))
                continue
            t = core / cover
            colour = [round(EDGE[i] * (1 - t) + FILL[i] * t) for i in range(3)]
            row += bytes(colour + [round(255 * cover / n)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


left = [(5.0, 12.5), (19.0, 4.0), (19.0, 21.0)]
right = [(20.0, 12.5), (6.0, 4.0), (6.0, 21.0)]
with open("resources/FilmStripLeft.png", "wb") as f:
    f.write(png(draw(left)))
with open("resources/FilmStripRight.png", "wb") as f:
    f.write(png(draw(right)))
