#!/usr/bin/env python3
"""Draws the preview pane's two overlay icons into BMP files (16 by 16, 24-bit, bottom-up) on
white, the colour the preview draws them transparent with:

- bitmap 150 (bottom right of the preview): a blue arrow pointing up and right, the mark of
  a picture that stands for something else (a reference);
- bitmap 211 (bottom left): a small amber disc with a dark rim, the mark of a picture that
  is not current.

Run it from this folder; its output is committed beside it.
"""
from bmp import write_bmp

WHITE = (255, 255, 255)
BLUE = (40, 90, 170)
AMBER = (230, 160, 30)
DARK = (60, 50, 30)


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
