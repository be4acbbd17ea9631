#!/usr/bin/env python3
"""Writes the bitmaps of the framework tests: solid 24-bit BMPs, one colour per button state,
so that a test can tell by one pixel which bitmap a button drew."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

def solid_bmp(path, width, height, rgb):
    row = bytes([rgb[2], rgb[1], rgb[0]]) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)

for name, colour in {"up": (0, 160, 0), "down": (200, 0, 0), "focus": (0, 0, 220),
                     "disabled": (128, 128, 128)}.items():
    solid_bmp(os.path.join(HERE, "images", name + ".bmp"), 24, 16, colour)
