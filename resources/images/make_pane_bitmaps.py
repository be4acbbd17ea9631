#!/usr/bin/env python3
"""Draws the preview pane's two overlay icons into BMP files (16 by 16, 24-bit, bottom-up) on
white, the colour the preview draws them transparent with:

- bitmap 150 (bottom right of the preview): a blue arrow pointing up and right, the mark of
  a picture that stands for something else (a reference);
- bitmap 211 (bottom left): a small amber disc with a dark rim, the mark of a picture that
  is not current.

Run it from this folder; its output is committed beside it.
"""
import struct

WHITE = (255, 255, 255)
BLUE = (40, 90, 170)
AMBER = (230, 160, 30)
DARK = (60, 50, 30)


def write_bmp(name, width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - width * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as out:
        out.write(header + info + data)


def arrow(x, y):
    # The shaft: a thick diagonal from the bottom left to the top right.
    if 2 <= x <= 12 and 3 <= y <= 13 and abs((x + y) - 15) <= 1:
        return BLUE
    # The head: the top right corner.
    if 8 <= x <= 13 and 2 <= y <= 7 and (y == 2 or x == 13):
        return BLUE
    if 9 <= x <= 13 and 2 <= y <= 3 or 12 <= x <= 13 and 2 <= y <= 6:
        return BLUE
    return WHITE


def disc(x, y):
    d = (x - 7.5) ** 2 + (y - 7.5) ** 2
    if d <= 20:
        return AMBER
    if d <= 30:
        return DARK
    return WHITE


write_bmp("pane_overlay_150.bmp", 16, 16, arrow)
write_bmp("pane_overlay_211.bmp", 16, 16, disc)
