#!/usr/bin/env python3
"""Writes the small images of the resource test script. The files are committed; run this
only to change them, and change the pixels the tests expect with them."""
import struct
import zlib


def bmp24(width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b) with y = 0 the top row."""
    row_size = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    return file_header + header + rows


def png_rgba(width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def ico_dib32(size, rgba):
    """An icon image as a DIB: 32-bit BGRA colour rows (bottom-up) and a 1-bit AND mask."""
    r, g, b, a = rgba
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytes((b, g, r, a)) * (size * size)
    mask_row = (size + 31) // 32 * 4
    return header + colour + b"\0" * (mask_row * size)


def ico(entries, kind=1):
    """entries: (width, height, planes or hot spot x, bit count or hot spot y, image bytes)."""
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for width, height, field1, field2, data in entries:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, field1, field2, len(data),
                           offset)
        offset += len(data)
    return out + b"".join(data for *_, data in entries)


BITMAP24 = [[(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)],
            [(0, 0, 0), (10, 20, 30), (200, 100, 50), (255, 255, 0)],
            [(255, 0, 255), (0, 255, 255), (128, 128, 128), (1, 2, 3)]]
PICTURE = [[(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)],
           [(10, 20, 30, 255), (40, 50, 60, 255), (70, 80, 90, 255)]]
STRIP_COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]


def strip_pixel(x, y):
    inside = 4 <= x % 16 < 12 and 4 <= y < 12
    return STRIP_COLOURS[x // 16] if inside else (255, 0, 255)


def main():
    with open("bitmap24.bmp", "wb") as f:
        f.write(bmp24(4, 3, lambda x, y: BITMAP24[y][x]))
    with open("picture.png", "wb") as f:
        f.write(png_rgba(3, 2, lambda x, y: PICTURE[y][x]))
    with open("strip.bmp", "wb") as f:
        f.write(bmp24(48, 16, strip_pixel))
    with open("frames.bmp", "wb") as f:
        f.write(bmp24(32, 8, lambda x, y: (60 * (x // 8),) * 3))
    with open("palette.ico", "wb") as f:
        f.write(ico([(16, 16, 1, 32, ico_dib32(16, (0, 0, 255, 255))),
                     (32, 32, 1, 32, png_rgba(32, 32, lambda x, y: (0, 255, 0, 255)))]))
    with open("pointer.cur", "wb") as f:
        f.write(ico([(32, 32, 5, 7, ico_dib32(32, (255, 255, 0, 255)))], kind=2))


if __name__ == "__main__":
    main()
