#!/usr/bin/env python3
"""Draws the three preset background pictures of the tablet frame (1280x800 PNG) into
resources/themes: soft bokeh on blue, hills at dusk, and bands of light over a night sky.
Only the standard library: each pixel is computed, rows are written with the Up filter."""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 1280, 800


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def write_png(path, pixel):
    rows = bytearray()
    previous = bytes(WIDTH * 3)
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            row.extend(int(max(0, min(255, c))) for c in pixel(x, y))
        rows.append(2)  # Up filter: smooth pictures compress well
        rows.extend((row[i] - previous[i]) & 0xFF for i in range(len(row)))
        previous = bytes(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def bokeh(x, y):
    base = mix((22, 58, 112), (40, 150, 160), (x / WIDTH * 0.6 + y / HEIGHT * 0.4))
    for cx, cy, r, a in ((260, 200, 150, 0.18), (900, 560, 220, 0.14), (1080, 160, 90, 0.22),
                         (520, 640, 120, 0.12), (700, 300, 60, 0.25)):
        d = math.hypot(x - cx, y - cy) / r
        if d < 1.0:
            base = mix(base, (235, 245, 255), a * (1.0 - d * d))
    return base


def dusk(x, y):
    color = mix((250, 170, 110), (120, 80, 150), y / HEIGHT * 1.4)
    for level, amplitude, period, shade in ((0.55, 40, 410, (95, 70, 120)), (0.68, 30, 260, (70, 50, 95)),
                                            (0.80, 22, 180, (45, 34, 70))):
        ridge = HEIGHT * level + amplitude * math.sin(x / period * 2 * math.pi + level * 9)
        if y > ridge:
            color = mix(shade, (30, 24, 50), (y - ridge) / HEIGHT)
    sun = math.hypot(x - 940, y - 380) / 70
    if sun < 1.0:
        color = mix(color, (255, 230, 170), 1.0 - sun * sun)
    return color


def aurora(x, y):
    color = mix((10, 18, 40), (20, 40, 70), y / HEIGHT)
    for centre, width, tint in ((0.30, 70, (80, 230, 170)), (0.45, 50, (90, 170, 240))):
        band = HEIGHT * centre + 60 * math.sin(x / 230.0 + centre * 7) + 25 * math.sin(x / 71.0)
        glow = math.exp(-((y - band) / width) ** 2)
        color = mix(color, tint, glow * 0.55)
    return color


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "themes")
    for name, pixel in (("default_bg.png", bokeh), ("pic2.png", dusk), ("pic3.png", aurora)):
        write_png(os.path.join(folder, name), pixel)


if __name__ == "__main__":
    main()
