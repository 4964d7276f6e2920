#!/usr/bin/env python3
"""Draws Vantrel's program icon and writes it as an .ico file.

The picture: a small application window with a magnifying glass over it, a
pulse line in the lens. Its own image is 106 x 128 pixels. Windows draws
icons in square slots, so the icon also holds the same shapes drawn square
at each size a slot takes; the tall picture stands centred on a square of
its height. Every image is 32 bits per pixel (straight alpha) and is stored
as PNG, which Windows reads in icons from Vista on: with its flat colours
and clear corners the picture takes less room so at every size than as the
classic bitmap with its AND mask, under half at 16 pixels and a fourteenth
at 128.

Shapes are signed distance functions in the tall image's pixels: a pixel's
coverage is how far its centre lies inside the edge, in pixels of the image
drawn, clamped to one pixel, which antialiases every edge through alpha
without supersampling.

Usage: make-icon.py OUTPUT.ico
       make-icon.py --square SIZE OUTPUT.bgra
The second form writes the square image of SIZE pixels alone as raw BGRA
rows, top row first, for the tests to compare the icon against.
"""

import math
import struct
import sys
import zlib

# The tall image, and the unit every shape below is given in.
WIDTH = 106
HEIGHT = 128
# Windows' square slots, from its app icon guidelines: the title bar, context menu and notification area at 100,
# 125, 150, 200, 250, 300 and 400 %, and the taskbar, search and Start at the same scales.
TITLE_BAR_SLOTS = (16, 20, 24, 32, 40, 48, 64)
TASKBAR_SLOTS = (24, 30, 36, 48, 60, 72, 96)
# A window's small and big icons, SM_CXSMICON and SM_CXICON: 16 and 32 pixels times each scale the display
# settings offer, 100 to 500 %.
DISPLAY_DPIS = (96, 120, 144, 168, 192, 216, 240, 288, 336, 384, 432, 480)
WINDOW_SLOTS = tuple(side * dpi // 96 for dpi in DISPLAY_DPIS for side in (16, 32))
# Every one of them drawn at its own size, and the largest Explorer shows. LoadIconWithScaleDown takes an exact
# size first; which image other loaders take for a size the icon lacks is not documented, and the tall one
# would come out squeezed.
SQUARE_SIZES = tuple(sorted(set(TITLE_BAR_SLOTS + TASKBAR_SLOTS + WINDOW_SLOTS + (256,))))


def clamp(value, low=0.0, high=1.0):
    return max(low, min(high, value))


def coverage(distance, pixel):
    """How much of a pixel `pixel` units wide an edge covers whose signed distance from its centre is `distance`."""
    return clamp(0.5 - distance / pixel)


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


def layers(x, y, pixel):
    """Yields (colour, alpha) from the back to the front for one pixel centre, for pixels `pixel` units wide."""

    def cover(distance):
        return coverage(distance, pixel)

    window = rounded_box(x, y, *WIN, WIN_RADIUS)
    yield FRAME_COLOUR, cover(window)
    inner = rounded_box(x, y, WIN[0] + 1.5, WIN[1] + 1.5, WIN[2] - 1.5, WIN[3] - 1.5, WIN_RADIUS - 1.5)
    yield BODY_COLOUR, cover(inner)
    title = max(inner, y - TITLE_BOTTOM)
    yield mix(TITLE_TOP_COLOUR, TITLE_BOTTOM_COLOUR, (y - WIN[1]) / (TITLE_BOTTOM - WIN[1])), cover(title)
    for i in range(3):
        yield (1.0, 1.0, 1.0), 0.9 * cover(circle(x, y, WIN[2] - 9.0 - 7.0 * i, (WIN[1] + TITLE_BOTTOM) / 2, 2.2))
    for left, top, right in TEXT_LINES:
        yield TEXT_COLOUR, cover(rounded_box(x, y, left, top, right, top + 4.0, 2.0))

    shadow = min(circle(x, y, LENS_X + 2.5, LENS_Y + 3.5, LENS_RADIUS),
                 segment(x, y, HANDLE_FROM[0] + 2.5, HANDLE_FROM[1] + 3.5, HANDLE_TO[0] + 1.5, HANDLE_TO[1] + 2.5, 6.5))
    yield (0.0, 0.0, 0.0), 0.28 * soft_coverage(shadow, 5.0)

    yield HANDLE_COLOUR, cover(segment(x, y, *HANDLE_FROM, *HANDLE_TO, 6.5))
    yield HANDLE_SHINE, 0.8 * cover(segment(x, y, HANDLE_FROM[0] - 1.5, HANDLE_FROM[1] + 1.0,
                                            HANDLE_TO[0] - 2.5, HANDLE_TO[1] - 1.5, 1.6))

    glass = circle(x, y, LENS_X, LENS_Y, LENS_RADIUS - RING_WIDTH / 2)
    yield GLASS_COLOUR, 0.85 * cover(glass)
    yield PULSE_COLOUR, cover(max(polyline(x, y, PULSE, 2.0), glass))
    highlight = max(abs(circle(x, y, LENS_X, LENS_Y, LENS_RADIUS - 9.5)) - 1.8,
                    (x - LENS_X) + (y - LENS_Y) + 6.0)
    yield (1.0, 1.0, 1.0), 0.75 * cover(max(highlight, (y - LENS_Y) - (x - LENS_X) - 20.0,
                                             (x - LENS_X) - (y - LENS_Y) - 20.0))

    ring = abs(circle(x, y, LENS_X, LENS_Y, LENS_RADIUS)) - RING_WIDTH / 2
    shade = ((x - LENS_X) + (y - LENS_Y)) / (2 * LENS_RADIUS) + 0.5
    yield mix(RING_LIGHT, RING_DARK, shade), cover(ring)


def composite(x, y, pixel):
    """Composites the layers 'over' each other at one point; returns straight-alpha RGBA in 0..1."""
    r = g = b = a = 0.0
    for (cr, cg, cb), alpha in layers(x, y, pixel):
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


def draw(width, height, left, top, pixel):
    """Rows of (r, g, b, a) bytes, top first: the picture from (left, top) on, in pixels `pixel` units wide."""
    return [[tuple(to_byte(c) for c in composite(left + (x + 0.5) * pixel, top + (y + 0.5) * pixel, pixel))
             for x in range(width)] for y in range(height)]


def tall_image():
    return draw(WIDTH, HEIGHT, 0.0, 0.0, 1.0)


def square_image(size):
    """The tall picture centred on a square of its height, drawn at `size` pixels: scaled, never stretched."""
    return draw(size, size, (WIDTH - HEIGHT) / 2, 0.0, HEIGHT / size)


def bgra(pixels):
    return b"".join(bytes((b, g, r, a)) for row in pixels for r, g, b, a in row)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(pixels):
    """An 8-bit RGBA PNG, every row unfiltered; zlib gives the same bytes for the same input and level."""
    width, height = len(pixels[0]), len(pixels)
    rows = b"".join(b"\0" + bytes(channel for p in row for channel in p) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(rows, 9))
            + png_chunk(b"IEND", b""))


def icon_bytes():
    """The tall image first, then the squares from the smallest."""
    images = [(WIDTH, HEIGHT, png_bytes(tall_image()))]
    images += [(size, size, png_bytes(square_image(size))) for size in SQUARE_SIZES]

    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for width, height, image in images:
        # A dimension of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(image for _, _, image in images)


def main(argv):
    if len(argv) == 2:
        data = icon_bytes()
    elif len(argv) == 4 and argv[1] == "--square":
        data = bgra(square_image(int(argv[2])))
    else:
        sys.exit("usage: make-icon.py OUTPUT.ico | make-icon.py --square SIZE OUTPUT.bgra")
    with open(argv[-1], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main(sys.argv)
