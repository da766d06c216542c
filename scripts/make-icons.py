#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the game's emblem, a blue banner with a gold star on its pole over a framed tile, as the
desktop icons (hicolor PNGs of 16 to 512 px and a scalable SVG) and as the window icon.

    python3 scripts/make-icons.py          (from the repository root; writes the files below)
    python3 scripts/make-icons.py --check  (exit code 1 when a written file differs from the drawing)

The PNGs are drawn here, with no image library: each shape is a polygon in a 64 x 64 box, filled
row by row with 4 samples a pixel down and exact coverage across.
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ICONS = os.path.join("packaging", "icons", "hicolor")
WINDOW_ICON = os.path.join("content", "Icons", "Banneret.png")
WINDOW_ICON_SIZE = 128
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
BOX = 64.0


def rounded_rect(x0, y0, x1, y1, r, steps=10):
    points = []
    for cx, cy, start in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(steps + 1):
            a = math.radians(start + 90.0 * i / steps)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def circle(cx, cy, r, steps=32):
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps)) for i in range(steps)]


def star(cx, cy, outer, inner):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + 36 * i)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


# The emblem, back to front: (colour, polygon in the 64 x 64 box).
SHAPES = [
    ("#c8a050", rounded_rect(2, 2, 62, 62, 12)),      # the gold frame
    ("#3b2e17", rounded_rect(5, 5, 59, 59, 9.5)),     # the tile
    ("#8a6236", [(15, 9), (19, 9), (19, 58), (15, 58)]),  # the pole
    ("#e8c34a", circle(17, 9, 4)),                    # its knob
    ("#2d5cb8", [(19, 13), (53, 13), (44, 25), (53, 37), (19, 37)]),  # the banner
    ("#f2d35b", star(32, 25, 8, 3.4)),                # the star on it
]


def svg():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for colour, points in SHAPES:
        path = " ".join(("M" if i == 0 else "L") + "%.2f %.2f" % p for i, p in enumerate(points)) + " Z"
        lines.append('  <path fill="%s" d="%s"/>' % (colour, path))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def coverage_row(points, y, size, row):
    """Adds to row (size floats) the part of each pixel the polygon covers on the sample line y."""
    crossings = []
    n = len(points)
    for i in range(n):
        (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
        if (ya <= y < yb) or (yb <= y < ya):
            crossings.append(xa + (y - ya) * (xb - xa) / (yb - ya))
    crossings.sort()
    for left, right in zip(crossings[0::2], crossings[1::2]):
        left, right = max(0.0, left), min(float(size), right)
        if right <= left:
            continue
        first, last = int(left), min(size - 1, int(right))
        if first == last:
            row[first] += right - left
            continue
        row[first] += first + 1 - left
        for x in range(first + 1, last):
            row[x] += 1.0
        if last < size:
            row[last] += right - last


def draw(size, samples=4):
    scale = size / BOX
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied RGBA
    for colour, shape in SHAPES:
        r, g, b = rgb(colour)
        points = [(x * scale, y * scale) for x, y in shape]
        for py in range(size):
            row = [0.0] * size
            for s in range(samples):
                coverage_row(points, py + (s + 0.5) / samples, size, row)
            for px in range(size):
                a = min(1.0, row[px] / samples)
                if a <= 0.0:
                    continue
                p = pixels[py * size + px]
                keep = 1.0 - a
                p[0], p[1], p[2], p[3] = r * a + p[0] * keep, g * a + p[1] * keep, b * a + p[2] * keep, a + p[3] * keep
    raw = bytearray()
    for py in range(size):
        raw.append(0)  # no filter
        for px in range(size):
            r, g, b, a = pixels[py * size + px]
            if a > 0.0:
                r, g, b = r / a, g / a, b / a
            raw.extend(int(round(v * 255)) for v in (r, g, b, a))
    return png(size, size, bytes(raw))


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def files():
    drawn = {os.path.join(ICONS, "scalable", "apps", "banneret.svg"): svg().encode()}
    for size in SIZES:
        drawn[os.path.join(ICONS, "%dx%d" % (size, size), "apps", "banneret.png")] = draw(size)
    drawn[WINDOW_ICON] = drawn[os.path.join(ICONS, "%dx%d" % (WINDOW_ICON_SIZE, WINDOW_ICON_SIZE), "apps", "banneret.png")]
    return drawn


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, data in files().items():
        path = os.path.join(ROOT, rel)
        if check:
            try:
                with open(path, "rb") as existing:
                    if existing.read() == data:
                        continue
            except OSError:
                pass
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    if stale:
        print("icons out of date (run scripts/make-icons.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
