#!/usr/bin/env python3
"""Draws Vantrel's program icon and writes it as an .ico file.

The picture: a small application window with a magnifying glass over it, a
pulse line in the lens. One image of 106 x 128 pixels, 32 bits per pixel
(BGRA, straight alpha), stored the classic way: a BITMAPINFOHEADER with the
height doubled, the colour rows bottom-up, then the 1-bit AND mask.

Shapes are signed distance functions: a pixel's coverage is how far its
centre lies inside the edge, clamped to one pixel, which antialiases every
edge through alpha without supersampling.

Usage: make-icon.py OUTPUT.ico
"""

import math
import struct
import sys

WIDTH = 106
HEIGHT = 128


def clamp(value, low=0.0, high=1.0):
    return max(low, min(high, value))


def coverage(distance):
    return clamp(0.5 - distance)


def soft_coverage(distance, blur):
    return clamp(0.5 - distance / blur)


def circle(x, y, cx, cy, radius):
    return math.hypot(x - cx, y - cy) - radius


def rounded_box(x, y, left, top, right, bottom, radius):
    half_w = (right - left) / 2
    half_h = (bottom - top) / 2
    qx = abs(x - (left + right) / 2) - (half_w - radius)
    qy = abs(y - (top + bottom) / 2) - (half_h - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment(x, y, ax, ay, bx, by, radius):
    dx, dy = bx - ax, by - ay
    t = clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) - radius


def polyline(x, y, points, radius):
    return min(segment(x, y, *a, *b, radius) for a, b in zip(points, points[1:]))


def mix(a, b, t):
    t = clamp(t)
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5))


# The window
WIN = (7.0, 8.0, 87.0, 76.0)
WIN_RADIUS = 7.0
TITLE_BOTTOM = 23.0
TITLE_TOP_COLOUR = rgb("#4A8BEA")
TITLE_BOTTOM_COLOUR = rgb("#2A63C4")
BODY_COLOUR = rgb("#F5F8FC")
FRAME_COLOUR = rgb("#1F3F73")
TEXT_COLOUR = rgb("#B7C3D4")
TEXT_LINES = ((16.0, 34.0, 62.0), (16.0, 44.0, 52.0), (16.0, 54.0, 58.0), (16.0, 64.0, 40.0))

# The magnifier
LENS_X, LENS_Y = 60.0, 78.0
LENS_RADIUS = 27.0
RING_WIDTH = 6.5
RING_LIGHT = rgb("#6B7689")
RING_DARK = rgb("#2E3440")
GLASS_COLOUR = rgb("#CDEBFF")
PULSE_COLOUR = rgb("#1FA35C")
PULSE = ((35.0, 80.0), (48.0, 80.0), (53.0, 68.0), (60.0, 94.0), (66.0, 74.0), (70.0, 80.0), (85.0, 80.0))
HANDLE_FROM = (80.0, 98.0)
HANDLE_TO = (97.0, 118.0)
HANDLE_COLOUR = rgb("#3B2F2A")
HANDLE_SHINE = rgb("#7A6558")


def layers(x, y):
    """Yields (colour, alpha) from the back to the front for one pixel centre."""
    window = rounded_box(x, y, *WIN, WIN_RADIUS)
    yield FRAME_COLOUR, coverage(window)
    inner = rounded_box(x, y, WIN[0] + 1.5, WIN[1] + 1.5, WIN[2] - 1.5, WIN[3] - 1.5, WIN_RADIUS - 1.5)
    yield BODY_COLOUR, coverage(inner)
    title = max(inner, y - TITLE_BOTTOM)
    yield mix(TITLE_TOP_COLOUR, TITLE_BOTTOM_COLOUR, (y - WIN[1]) / (TITLE_BOTTOM - WIN[1])), coverage(title)
    for i in range(3):
        yield (1.0, 1.0, 1.0), 0.9 * coverage(circle(x, y, WIN[2] - 9.0 - 7.0 * i, (WIN[1] + TITLE_BOTTOM) / 2, 2.2))
    for left, top, right in TEXT_LINES:
        yield TEXT_COLOUR, coverage(rounded_box(x, y, left, top, right, top + 4.0, 2.0))

    shadow = min(circle(x, y, LENS_X + 2.5, LENS_Y + 3.5, LENS_RADIUS),
                 segment(x, y, HANDLE_FROM[0] + 2.5, HANDLE_FROM[1] + 3.5, HANDLE_TO[0] + 1.5, HANDLE_TO[1] + 2.5, 6.5))
    yield (0.0, 0.0, 0.0), 0.28 * soft_coverage(shadow, 5.0)

    yield HANDLE_COLOUR, coverage(segment(x, y, *HANDLE_FROM, *HANDLE_TO, 6.5))
    yield HANDLE_SHINE, 0.8 * coverage(segment(x, y, HANDLE_FROM[0] - 1.5, HANDLE_FROM[1] + 1.0,
                                               HANDLE_TO[0] - 2.5, HANDLE_TO[1] - 1.5, 1.6))

    glass = circle(x, y, LENS_X, LENS_Y, LENS_RADIUS - RING_WIDTH / 2)
    yield GLASS_COLOUR, 0.85 * coverage(glass)
    yield PULSE_COLOUR, coverage(max(polyline(x, y, PULSE, 2.0), glass))
    highlight = max(abs(circle(x, y, LENS_X, LENS_Y, LENS_RADIUS - 9.5)) - 1.8,
                    (x - LENS_X) + (y - LENS_Y) + 6.0)
    yield (1.0, 1.0, 1.0), 0.75 * coverage(max(highlight, (y - LENS_Y) - (x - LENS_X) - 20.0,
                                                (x - LENS_X) - (y - LENS_Y) - 20.0))

    ring = abs(circle(x, y, LENS_X, LENS_Y, LENS_RADIUS)) - RING_WIDTH / 2
    shade = ((x - LENS_X) + (y - LENS_Y)) / (2 * LENS_RADIUS) + 0.5
    yield mix(RING_LIGHT, RING_DARK, shade), coverage(ring)


def pixel(x, y):
    """Composites the layers 'over' each other; returns straight-alpha RGBA in 0..1."""
    r = g = b = a = 0.0
    for (cr, cg, cb), alpha in layers(x + 0.5, y + 0.5):
        if alpha <= 0.0:
            continue
        r = cr * alpha + r * (1 - alpha)
        g = cg * alpha + g * (1 - alpha)
        b = cb * alpha + b * (1 - alpha)
        a = alpha + a * (1 - alpha)
    if a == 0.0:
        return 0.0, 0.0, 0.0, 0.0
    return r / a, g / a, b / a, a


def to_byte(value):
    return int(round(clamp(value) * 255))


def icon_bytes():
    pixels = [[tuple(to_byte(c) for c in pixel(x, y)) for x in range(WIDTH)] for y in range(HEIGHT)]

    colour_rows = bytearray()
    mask_rows = bytearray()
    mask_stride = (WIDTH + 31) // 32 * 4
    for row in reversed(pixels):
        mask = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            colour_rows += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        mask_rows += mask

    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, 2 * HEIGHT, 1, 32, 0,
                              len(colour_rows) + len(mask_rows), 0, 0, 0, 0)
    image = info_header + colour_rows + mask_rows

    directory = struct.pack("<HHH", 0, 1, 1)
    directory_header_size = 6 + 16
    entry = struct.pack("<BBBBHHII", WIDTH, HEIGHT, 0, 0, 1, 32, len(image), directory_header_size)
    return directory + entry + image


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: make-icon.py OUTPUT.ico")
    with open(argv[1], "wb") as out:
        out.write(icon_bytes())


if __name__ == "__main__":
    main(sys.argv)
