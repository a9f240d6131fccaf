#!/usr/bin/env python3
"""Draws the toolbar and menu icons of the main window (24 x 24, transparent background).

Run from the repository root: python3 scripts/make_toolbar_icons.py
Writes the PNG files into resources/Toolbar/.
"""
import math
import struct
import zlib

SIZE = 24
SAMPLES = 4  # per axis, for smooth edges


def seg_dist(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy or 1)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def inside_poly(px, py, pts):
    sign = 0
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        s = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
        if s != 0:
            if sign == 0:
                sign = 1 if s > 0 else -1
            elif (s > 0) != (sign > 0):
                return False
    return True


def hit(shape, px, py):
    kind = shape[0]
    if kind == "rect":
        _, x0, y0, x1, y1, _c = shape
        return x0 <= px <= x1 and y0 <= py <= y1
    if kind == "circle":
        _, cx, cy, r, _c = shape
        return math.hypot(px - cx, py - cy) <= r
    if kind == "ring":
        _, cx, cy, r, w, _c = shape
        return abs(math.hypot(px - cx, py - cy) - r) <= w / 2
    if kind == "line":
        _, x0, y0, x1, y1, w, _c = shape
        return seg_dist(px, py, x0, y0, x1, y1) <= w / 2
    if kind == "poly":
        return inside_poly(px, py, shape[1])
    raise ValueError(kind)


def draw(shapes):
    rows = []
    n = SAMPLES * SAMPLES
    for y in range(SIZE):
        row = bytearray([0])  # filter byte: none
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    colour = None
                    for shape in shapes:  # later shapes paint over earlier ones
                        if hit(shape, px, py):
                            colour = shape[-1]
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            if acc[3] == 0:
                row += bytes((0, 0, 0, 0))
            else:
                row += bytes([round(acc[i] / acc[3]) for i in range(3)] + [round(255 * acc[3] / n)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


INK = (40, 48, 70)
PAPER = (252, 252, 248)
GREEN = (40, 150, 60)
RED = (200, 40, 40)
BLUE = (40, 90, 190)
YELLOW = (235, 190, 60)
GREY = (120, 124, 130)
WHITE = (255, 255, 255)


def page(x0, y0, x1, y1):
    return [("rect", x0, y0, x1, y1, INK), ("rect", x0 + 1, y0 + 1, x1 - 1, y1 - 1, PAPER),
            ("line", x0 + 3, y0 + 5, x1 - 3, y0 + 5, 1, GREY),
            ("line", x0 + 3, y0 + 8, x1 - 3, y0 + 8, 1, GREY)]


def plus(cx, cy):
    return [("circle", cx, cy, 5, GREEN), ("line", cx - 3, cy, cx + 3, cy, 2, WHITE),
            ("line", cx, cy - 3, cx, cy + 3, 2, WHITE)]


def badge(colour, strokes):
    return [("rect", 2, 2, 22, 22, colour)] + [("line", *s, 2.2, WHITE) for s in strokes]


ICONS = {
    "ToolbarNewPage.png": page(3, 2, 17, 21) + plus(17, 17),
    "ToolbarNewCopyPage.png": page(2, 1, 14, 16) + page(7, 5, 19, 21) + plus(18, 18),
    "ToolbarNewFile.png": page(5, 2, 19, 22),
    "ToolbarOpen.png": [("rect", 2, 5, 10, 9, YELLOW), ("rect", 2, 7, 22, 20, (200, 150, 40)),
                        ("poly", [(5, 11), (23, 11), (20, 20), (2, 20)], YELLOW)],
    "ToolbarSave.png": [("rect", 3, 3, 21, 21, BLUE), ("rect", 7, 3, 17, 9, WHITE),
                        ("rect", 6, 13, 18, 21, PAPER), ("rect", 13, 4, 15, 8, BLUE)],
    "ToolbarPrint.png": page(6, 2, 18, 12) + [("rect", 2, 10, 22, 18, GREY),
                                               ("rect", 6, 15, 18, 22, PAPER),
                                               ("circle", 19, 12.5, 1, GREEN)],
    "ToolbarCopy.png": page(2, 2, 14, 17) + page(9, 7, 21, 22),
    "ToolbarCut.png": [("line", 7, 3, 15, 16, 2, INK), ("line", 17, 3, 9, 16, 2, INK),
                       ("ring", 7, 18, 3, 2, RED), ("ring", 17, 18, 3, 2, RED)],
    "ToolbarPaste.png": [("rect", 3, 4, 19, 22, (170, 120, 60)), ("rect", 7, 2, 15, 6, GREY)]
                        + page(9, 9, 21, 22),
    "GreenTick.png": [("line", 3, 13, 9, 19, 4, GREEN), ("line", 9, 19, 21, 5, 4, GREEN)],
    "RedCross.png": [("line", 4, 4, 20, 20, 4, RED), ("line", 20, 4, 4, 20, 4, RED)],
    "BlueLink.png": [("ring", 8, 14, 5, 2.5, BLUE), ("ring", 16, 10, 5, 2.5, BLUE)],
    "wordWin.png": badge((43, 87, 154), [(5, 7, 8, 17), (8, 17, 12, 9), (12, 9, 16, 17),
                                         (16, 17, 19, 7)]),
    "powerpointWin.png": badge((208, 71, 38), [(8, 6, 8, 18), (8, 6, 13, 6), (8, 13, 13, 13),
                                               (13, 6, 16, 9.5), (16, 9.5, 13, 13)]),
    "oneNoteWin.png": badge((119, 25, 170), [(7, 18, 7, 6), (7, 6, 17, 18), (17, 18, 17, 6)]),
    "pagesMac.png": badge((240, 150, 30), [(7, 18, 17, 6), (6, 19, 9, 18)]),
    "keynoteMac.png": badge((30, 120, 220), [(6, 8, 18, 8), (12, 8, 12, 18), (8, 18, 16, 18)]),
    "libreOffice.png": badge((24, 160, 90), [(8, 6, 8, 18), (8, 18, 16, 18)]),
    "mathML.png": badge((90, 90, 90), [(4, 13, 7, 12), (7, 12, 10, 18), (10, 18, 13, 6),
                                      (13, 6, 20, 6)]),
    "latex.png": badge((0, 100, 100), [(5, 7, 13, 7), (9, 7, 9, 18), (13, 10, 19, 18),
                                       (19, 10, 13, 18)]),
    "ToolbarHelp.png": [("circle", 12, 12, 10, BLUE), ("circle", 12, 7, 1.6, WHITE),
                        ("line", 12, 11, 12, 18, 3, WHITE)],
}

for name, shapes in ICONS.items():
    with open("resources/Toolbar/" + name, "wb") as f:
        f.write(png(draw(shapes)))
