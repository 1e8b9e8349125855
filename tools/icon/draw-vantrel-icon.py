#!/usr/bin/env python3
"""Draws Vantrel's icon and writes it as a Windows .ico (16, 32 and 48 pixels, 32-bit with alpha).

The picture: a blue card holding three lines of code, and a yellow tick over them, for a code
chosen and sent. Everything is drawn here from plain shapes; run it again after a change:
    tools/icon/draw-vantrel-icon.py browser/Vantrel.ico
"""
import struct
import sys

SUPERSAMPLE = 4
CARD = (0x24, 0x56, 0xA6)
CARD_EDGE = (0x12, 0x2E, 0x5E)
CODE = (0xE8, 0xF0, 0xFF)
TICK = (0xFF, 0xC8, 0x1E)
TICK_EDGE = (0x8A, 0x5A, 0x00)


def inside_rounded_square(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def distance_to_segment(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return ((x - px) ** 2 + (y - py) ** 2) ** 0.5


def colour_at(u, v):
    """The colour at (u, v) in a 1 x 1 square, or None where the icon is transparent."""
    tick = [(0.42, 0.52), (0.58, 0.70), (0.90, 0.22)]
    near_tick = min(distance_to_segment(u, v, *tick[0], *tick[1]), distance_to_segment(u, v, *tick[1], *tick[2]))
    if near_tick < 0.075:
        return TICK
    if near_tick < 0.115:
        return TICK_EDGE
    if inside_rounded_square(u, v, 0.06, 0.10, 0.82, 0.94, 0.12):
        if not inside_rounded_square(u, v, 0.10, 0.14, 0.78, 0.90, 0.09):
            return CARD_EDGE
        for row, length in ((0.34, 0.42), (0.54, 0.30), (0.74, 0.48)):
            if abs(v - row) < 0.045 and 0.18 <= u <= 0.18 + length:
                return CODE
        return CARD
    return None


def draw(size):
    """Rows of (b, g, r, a) from the bottom row up, as an icon's bitmap holds them."""
    rows = []
    n = size * SUPERSAMPLE
    for y in range(size - 1, -1, -1):
        row = []
        for x in range(size):
            r = g = b = a = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    c = colour_at((x * SUPERSAMPLE + sx + 0.5) / n, (y * SUPERSAMPLE + sy + 0.5) / n)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            samples = SUPERSAMPLE * SUPERSAMPLE
            if a:
                row.append((b // a, g // a, r // a, 255 * a // samples))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def icon_image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(p) for row in draw(size) for p in row)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def main(path):
    sizes = (16, 32, 48)
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
