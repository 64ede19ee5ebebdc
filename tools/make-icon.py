#!/usr/bin/env python3
"""Draws the icon of m284: two points joined by a straight line.

Writes app/m284.ico with 16, 24, 32, 48 and 256 pixel images (32-bit BGRA;
the largest one as PNG, as Windows expects it). Needs only the standard
library. Usage: tools/make-icon.py [output]
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZES = (16, 24, 32, 48, 256)
SUPERSAMPLE = 4

# Colours as (red, green, blue).
PAPER = (192, 220, 192)     # the form's colour
FRAME = (64, 96, 64)
LINE = (24, 40, 120)
POINT = (200, 30, 30)


def coverage(size, x, y, shapes):
    """The colour and alpha of pixel (x, y), averaged over sub-samples."""
    acc = [0.0, 0.0, 0.0, 0.0]
    n = SUPERSAMPLE
    for sy in range(n):
        for sx in range(n):
            u = (x + (sx + 0.5) / n) / size
            v = (y + (sy + 0.5) / n) / size
            colour = None
            for test, c in shapes:
                if test(u, v):
                    colour = c
            if colour is not None:
                acc[0] += colour[0]
                acc[1] += colour[1]
                acc[2] += colour[2]
                acc[3] += 255
    count = n * n
    a = acc[3] / count
    if a == 0:
        return (0, 0, 0, 0)
    k = 255 / acc[3]
    return (round(acc[0] * k), round(acc[1] * k), round(acc[2] * k), round(a))


def shapes_for(size):
    """The drawing in unit coordinates, later shapes on top."""
    # Thicker strokes at small sizes so the picture stays legible.
    stroke = max(0.07, 1.6 / size)
    radius = max(0.13, 2.6 / size)
    p1 = (0.24, 0.76)
    p2 = (0.76, 0.24)
    corner = 0.16

    def rounded_square(u, v, inset):
        lo, hi = inset, 1 - inset
        r = corner - inset * 0.5
        cx = min(max(u, lo + r), hi - r)
        cy = min(max(v, lo + r), hi - r)
        return (u - cx) ** 2 + (v - cy) ** 2 <= r * r and lo <= u <= hi and lo <= v <= hi

    def segment(u, v):
        dx, dy = p2[0] - p1[0], p2[1] - p1[1]
        t = max(0.0, min(1.0, ((u - p1[0]) * dx + (v - p1[1]) * dy) / (dx * dx + dy * dy)))
        qx, qy = p1[0] + t * dx, p1[1] + t * dy
        return math.hypot(u - qx, v - qy) <= stroke / 2

    def dot(p):
        return lambda u, v: math.hypot(u - p[0], v - p[1]) <= radius

    frame = 1.0 / max(size, 16)
    return [
        (lambda u, v: rounded_square(u, v, 0.02), FRAME),
        (lambda u, v: rounded_square(u, v, 0.02 + max(frame, 0.04)), PAPER),
        (segment, LINE),
        (dot(p1), POINT),
        (dot(p2), POINT),
    ]


def render(size):
    shapes = shapes_for(size)
    return [[coverage(size, x, y, shapes) for x in range(size)] for y in range(size)]


def bmp_image(pixels):
    """An icon image as BITMAPINFOHEADER, bottom-up BGRA and the AND mask."""
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(xor) + bytes(mask)


def png_image(pixels):
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / 'app' / 'm284.ico'
    images = []
    for size in SIZES:
        pixels = render(size)
        images.append((size, png_image(pixels) if size >= 256 else bmp_image(pixels)))
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory = bytearray()
    for size, data in images:
        dim = 0 if size >= 256 else size
        directory += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out.write_bytes(header + bytes(directory) + b''.join(data for _, data in images))
    print(f'{out}: {len(images)} images')


if __name__ == '__main__':
    main()
