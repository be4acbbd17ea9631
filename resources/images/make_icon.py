#!/usr/bin/env python3
"""Draws the palette's icon (resource 210) at 16 and 32 pixels into palette.ico.

The icon is a rounded tile in slate blue holding a white window outline with a tree column
on the left and three item rows on the right: the palette's navigator and item list.
Run it from this folder; its output is committed beside it.
"""
import struct

TILE = (46, 94, 150, 255)
EDGE = (30, 62, 104, 255)
WHITE = (255, 255, 255, 255)
ACCENT = (250, 190, 60, 255)
CLEAR = (0, 0, 0, 0)


def pixel(size, x, y):
    """The colour of pixel (x, y), top-down, of the icon drawn at `size` pixels."""
    s = size / 16.0
    # The tile: a square with its corners cut by a radius of 2 (scaled).
    r = 2.0 * s
    cx = min(max(x + 0.5, r), size - r)
    cy = min(max(y + 0.5, r), size - r)
    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r:
        return CLEAR
    if x == 0 or y == 0 or x == size - 1 or y == size - 1:
        return EDGE
    # Window outline from 3 to 12 (scaled), a title bar row, the tree column and item rows.
    u, v = x / s, y / s
    left, top, right, bottom = 3, 3, 13, 13
    if left <= u < right and top <= v < bottom:
        on_border = u < left + 1 or u >= right - 1 or v < top + 1 or v >= bottom - 1
        if on_border or v < top + 2:
            return WHITE
        if 6 <= u < 7:
            return WHITE  # the splitter between the tree and the items
        if u < 6:
            return ACCENT if int(v) in (6, 8, 10) and u >= 4 else TILE
        if int(v) in (6, 8, 10) and 8 <= u < 12:
            return WHITE
    return TILE


def dib32(size):
    """An icon image: BITMAPINFOHEADER, 32-bit BGRA rows bottom-up, then the 1-bit AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows, mask = b"", b""
    mask_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        row_mask = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            rows += bytes((b, g, r, a))
            if a == 0:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row_mask)
    return header + rows + mask


def ico(sizes):
    images = [dib32(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    with open("palette.ico", "wb") as f:
        f.write(ico([16, 32]))


if __name__ == "__main__":
    main()
