"""Writes 32-bit .ico files (BGRA images with their AND masks) for the resource modules' icons,
pixel by pixel, and the rounded tile the icons are drawn on."""
import struct


def outside_rounded_tile(size, x, y, radius=2.0):
    """Whether pixel (x, y) of a `size`-pixel square lies in a corner cut by `radius` (given on a
    16-pixel grid, scaled)."""
    r = radius * size / 16.0
    cx = min(max(x + 0.5, r), size - r)
    cy = min(max(y + 0.5, r), size - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r


def dib32(size, pixel):
    """An icon image: BITMAPINFOHEADER, 32-bit BGRA rows bottom-up, then the 1-bit AND mask.
    pixel(size, x, y) answers (r, g, b, a) for x from the left and y from the top."""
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


def ico(sizes, pixel):
    """The bytes of an .ico holding the icon drawn by pixel(size, x, y) at each of `sizes`."""
    images = [dib32(n, pixel) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def write_ico(name, sizes, pixel):
    with open(name, "wb") as out:
        out.write(ico(sizes, pixel))
