#!/usr/bin/env python3
"""Draws the palette's icon (resource 210) at 16 and 32 pixels into palette.ico.

The icon is a rounded tile in slate blue holding a white window outline with a tree column
on the left and three item rows on the right: the palette's navigator and item list.
Run it from this folder; its output is committed beside it.
"""
from ico import outside_rounded_tile, write_ico

TILE = (46, 94, 150, 255)
EDGE = (30, 62, 104, 255)
WHITE = (255, 255, 255, 255)
ACCENT = (250, 190, 60, 255)
CLEAR = (0, 0, 0, 0)


def pixel(size, x, y):
    """The colour of pixel (x, y), top-down, of the icon drawn at `size` pixels."""
    if outside_rounded_tile(size, x, y):
        return CLEAR
    if x == 0 or y == 0 or x == size - 1 or y == size - 1:
        return EDGE
    # Window outline from 3 to 12 (scaled), a title bar row, the tree column and item rows.
    s = size / 16.0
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


def main():
    write_ico("palette.ico", [16, 32], pixel)


if __name__ == "__main__":
    main()
