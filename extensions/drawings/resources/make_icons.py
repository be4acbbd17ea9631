#!/usr/bin/env python3
"""Draws the drawing extension's eight content-type icons at 16 and 32 pixels.

One .ico per content kind, in the order of registry/drawings.reg's icon indexes: blocks,
xrefs, layers, linetypes, text styles, dimension styles, layouts, table styles. Each is a
rounded tile in the kind's colour with a white glyph drawn on a 16-unit grid.
Run it from this folder; its output is committed beside it.
"""
import struct

WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def block(u, v):  # a square with its insertion point
    edge = 4 <= u < 12 and 4 <= v < 12 and (u < 5 or u >= 11 or v < 5 or v >= 11)
    return edge or (3 <= u < 6 and 10 <= v < 13)


def xref(u, v):  # a sheet with a link arrow
    sheet = 4 <= u < 11 and 3 <= v < 13 and (u < 5 or u >= 10 or v < 4 or v >= 12)
    arrow = (7 <= v < 8 and 7 <= u < 13) or (u - 10 == abs(v - 7.5) - 0.5 and u >= 10)
    return sheet or arrow


def layers(u, v):  # three stacked sheets
    return any(top <= v < top + 2 and 3 + (top - 3) // 2 <= u < 13 - (top - 3) // 2
               for top in (3, 7, 11))


def linetypes(u, v):  # a dashed and a dash-dot line
    return (5 <= v < 7 and int(u) % 4 < 3 and 2 <= u < 14) or \
           (9 <= v < 11 and int(u) % 6 in (0, 1, 2, 4) and 2 <= u < 14)


def text_styles(u, v):  # a letter T
    return (3 <= v < 5 and 3 <= u < 13) or (7 <= u < 9 and 3 <= v < 13)


def dim_styles(u, v):  # a dimension line between two extension lines
    return (3 <= u < 4 or 12 <= u < 13) and 3 <= v < 13 or (7 <= v < 8 and 3 <= u < 13) or \
           (abs(v - 7.5) < (u - 3) and u < 6 and abs(v - 7.5) < 2) or \
           (abs(v - 7.5) < (13 - u) and u >= 10 and abs(v - 7.5) < 2)


def layouts(u, v):  # a sheet with a title block
    frame = 2 <= u < 14 and 3 <= v < 13 and (u < 3 or u >= 13 or v < 4 or v >= 12)
    return frame or (9 <= u < 13 and 9 <= v < 12)


def table_styles(u, v):  # a grid
    inside = 3 <= u < 13 and 3 <= v < 13
    return inside and (u < 4 or u >= 12 or v < 4 or v >= 12 or 7 <= u < 8 or int(v) in (6, 9))


KINDS = [
    ("blocks", (46, 110, 170, 255), block),
    ("xrefs", (120, 90, 160, 255), xref),
    ("layers", (40, 140, 90, 255), layers),
    ("linetypes", (170, 110, 40, 255), linetypes),
    ("text_styles", (170, 60, 60, 255), text_styles),
    ("dimension_styles", (60, 130, 140, 255), dim_styles),
    ("layouts", (90, 100, 120, 255), layouts),
    ("table_styles", (150, 120, 50, 255), table_styles),
]


def pixel(size, x, y, colour, glyph):
    s = size / 16.0
    r = 2.0 * s
    cx = min(max(x + 0.5, r), size - r)
    cy = min(max(y + 0.5, r), size - r)
    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r:
        return CLEAR
    return WHITE if glyph(x / s, y / s) else colour


def dib32(size, colour, glyph):
    """An icon image: BITMAPINFOHEADER, 32-bit BGRA rows bottom-up, then the 1-bit AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows, mask = b"", b""
    mask_stride = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        row_mask = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = pixel(size, x, y, colour, glyph)
            rows += bytes((b, g, r, a))
            if a == 0:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row_mask)
    return header + rows + mask


def ico(colour, glyph, sizes=(16, 32)):
    images = [dib32(n, colour, glyph) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    for name, colour, glyph in KINDS:
        with open(name + ".ico", "wb") as f:
            f.write(ico(colour, glyph))


if __name__ == "__main__":
    main()
