#!/usr/bin/env python3
"""Draws the drawing extension's eight content-type icons at 16 and 32 pixels.

One .ico per content kind, in the order of registry/drawings.reg's icon indexes: blocks,
xrefs, layers, linetypes, text styles, dimension styles, layouts, table styles. Each is a
rounded tile in the kind's colour with a white glyph drawn on a 16-unit grid.
Run it from this folder; its output is committed beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "resources", "images"))
from ico import outside_rounded_tile, write_ico  # noqa: E402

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
    if outside_rounded_tile(size, x, y):
        return CLEAR
    s = size / 16.0
    return WHITE if glyph(x / s, y / s) else colour


def main():
    for name, colour, glyph in KINDS:
        write_ico(name + ".ico", (16, 32),
                  lambda size, x, y, colour=colour, glyph=glyph: pixel(size, x, y, colour, glyph))


if __name__ == "__main__":
    main()
