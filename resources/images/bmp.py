"""Writes 24-bit bottom-up BMP files for the resource module's bitmaps, pixel by pixel."""
import struct


def write_bmp(name, width, height, pixel):
    """pixel(x, y) answers (r, g, b) for x from the left and y from the top."""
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
