#!/usr/bin/env python3
"""Draws the content frame's bitmaps into BMP files (24-bit, bottom-up):

- the four tabs' image strips, 16 and 32 pixels high, one square image per number, on magenta
  (0xFF00FF, the transparent colour the views load them with): folders 141/142 (44 images),
  open drawings 145/146 (6), custom 147/148 (1), history 157/156 (1);
- bitmap 212, the search-service button (181 by 22): a slate tile with a magnifier.

Each tab image is a small folder (folders tab), sheet (open drawings), box (custom) or clock
face (history) whose colour steps through a palette with the image number, so that images
are told apart. Run it from this folder; its output is committed beside it.
"""
from bmp import write_bmp

MAGENTA = (255, 0, 255)
PALETTE = [(46, 94, 150), (214, 150, 40), (60, 140, 80), (170, 60, 60), (110, 80, 160),
           (40, 140, 150), (120, 120, 120)]
WHITE = (255, 255, 255)
DARK = (30, 40, 60)


def folder(u, v, colour):
    if 2 <= u < 7 and 3 <= v < 5:
        return colour  # the tab of the folder
    if 2 <= u < 14 and 5 <= v < 13:
        return DARK if v == 12 or u in (2, 13) else colour
    return None


def sheet(u, v, colour):
    if 4 <= u < 12 and 2 <= v < 14:
        if u in (4, 11) or v in (2, 13):
            return DARK
        return WHITE if (v % 3) else colour
    return None


def box(u, v, colour):
    if 3 <= u < 13 and 4 <= v < 13:
        return DARK if u in (3, 12) or v in (4, 12) or v == 7 else colour
    return None


def clock(u, v, colour):
    d = (u - 7.5) ** 2 + (v - 7.5) ** 2
    if d <= 36:
        if d >= 25:
            return DARK
        if (u == 7 and 3 <= v <= 8) or (v == 8 and 7 <= u <= 11):
            return DARK
        return colour
    return None


def strip(name, count, size, shape):
    s = size / 16.0

    def pixel(x, y):
        number, xi = divmod(x, size)
        colour = PALETTE[number % len(PALETTE)]
        found = shape(int(xi / s), int(y / s), colour)
        return found if found else MAGENTA

    write_bmp(name, count * size, size, pixel)


def search_button(name):
    width, height = 181, 22

    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return DARK
        cx, cy = 11, 10
        d = (x - cx) ** 2 + (y - cy) ** 2
        if 16 <= d <= 30 or (x - cx == y - cy and 4 <= x - cx <= 8):
            return WHITE
        if 26 <= x < width - 8 and y in (8, 9, 13, 14) and (x // 6) % 4 != 3:
            return WHITE  # two lines standing for the service's name
        return PALETTE[0]

    write_bmp(name, width, height, pixel)


if __name__ == "__main__":
    for small, large, count, shape in ((141, 142, 44, folder), (145, 146, 6, sheet),
                                       (147, 148, 1, box), (157, 156, 1, clock)):
        strip("tab_%d.bmp" % small, count, 16, shape)
        strip("tab_%d.bmp" % large, count, 32, shape)
    search_button("search_service.bmp")
