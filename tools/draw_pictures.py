#!/usr/bin/env python3
"""Draws the program's pictures into resources/ as 16-colour PNG files.

Six 16 x 16 toolbar and menu pictures (apply static, create, save, delete, DHCP,
show configuration), each with a highlighted variant, and the application icon in
16 to 256 pixels and as a scalable drawing (SVG). Every picture uses only the 16 standard VGA colours plus a
transparent background. The highlighted variant brightens the dark colours, so a
toolbar button lights up while the pointer is over it.

Run it after changing a drawing: python3 tools/draw_pictures.py
"""
import math
import os
import struct
import zlib

# The 16 standard colours; index 16 is the transparent background.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)
CLEAR = 16

# Highlighted pictures: every dark colour becomes its bright counterpart.
BRIGHTER = {MAROON: RED, GREEN: LIME, OLIVE: YELLOW, NAVY: BLUE, PURPLE: FUCHSIA, TEAL: AQUA, GRAY: SILVER}


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def set(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def get(self, x, y):
        if 0 <= x < self.size and 0 <= y < self.size:
            return self.pixels[y][x]
        return CLEAR

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(width):
                for dy in range(width):
                    self.set(x + dx, y + dy, colour)

    def triangle(self, a, b, c, colour):
        """Fills the triangle with corners a, b and c (pixel centres inside it)."""
        def side(p, q, r):
            return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
        for y in range(self.size):
            for x in range(self.size):
                point = (x + 0.5, y + 0.5)
                d1, d2, d3 = side(a, b, point), side(b, c, point), side(c, a, point)
                if (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0):
                    self.set(x, y, colour)

    def outline(self, colour=K):
        """Draws a one-pixel outline around everything drawn so far."""
        edge = []
        for y in range(self.size):
            for x in range(self.size):
                if self.pixels[y][x] != CLEAR:
                    continue
                if any(self.get(x + dx, y + dy) not in (CLEAR, colour) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    edge.append((x, y))
        for x, y in edge:
            self.set(x, y, colour)

    def art(self, rows, colours, x0=0, y0=0):
        """Copies a drawing given as text; '.' leaves the pixel as it is."""
        for dy, row in enumerate(rows):
            for dx, char in enumerate(row):
                if char != '.':
                    self.set(x0 + dx, y0 + dy, colours[char])

    def brightened(self):
        copy = Canvas(self.size)
        copy.pixels = [[BRIGHTER.get(c, c) for c in row] for row in self.pixels]
        return copy


# ---- the drawings ----

def monitor(c, screen):
    """A small monitor on a stand, 16 x 16, its screen filled with `screen`."""
    c.rect(1, 1, 14, 11, SILVER)
    c.frame(1, 1, 14, 11, K)
    c.rect(3, 3, 12, 9, screen)
    c.frame(2, 2, 13, 10, GRAY)
    c.rect(6, 12, 9, 12, GRAY)
    c.rect(4, 13, 11, 14, SILVER)
    c.frame(4, 13, 11, 14, K)
    c.set(5, 12, K)
    c.set(10, 12, K)


def apply_static():
    c = Canvas(16)
    monitor(c, NAVY)
    # A check mark on the screen: this configuration is set.
    for x, y in ((4, 6), (5, 7), (6, 8), (7, 7), (8, 6), (9, 5), (10, 4), (11, 3)):
        c.set(x, y, GREEN)
        c.set(x, y - 1, GREEN)
    return c


def create():
    c = Canvas(16)
    c.art([
        "..kkkkkkkk......",
        "..kwwwwwwkk.....",
        "..kwwwwwwkwk....",
        "..kwwwwwwkkkk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kwwwwwwwwwk...",
        "..kkkkkkkkkkk...",
    ], {'k': K, 'w': WHITE}, 0, 2)
    # A star in the corner: something new.
    c.art([
        "...k...",
        "..kok..",
        "kkkokkk",
        "kooooook",
        ".kooook",
        "..kook.",
        ".kokkok",
        ".kk..kk",
    ], {'k': K, 'o': OLIVE}, 8, 0)
    c.set(15, 3, CLEAR)
    c.set(14, 3, K)
    return c


def save():
    c = Canvas(16)
    c.art([
        ".kkkkkkkkkkkkkk.",
        ".knwwwwwwwwwwnk.",
        ".knwwwwwwwwwwnk.",
        ".knwddddddddwnk.",
        ".knwwwwwwwwwwnk.",
        ".knwddddddddwnk.",
        ".knwwwwwwwwwwnk.",
        ".knnnnnnnnnnnnk.",
        ".knnsssssssnnnk.",
        ".knnssknssssnnk.",
        ".knnssknssssnnk.",
        ".knnssknssssnnk.",
        ".knnsssssssnnnk.",
        ".kkkkkkkkkkkkkk.",
    ], {'k': K, 'n': NAVY, 'w': WHITE, 'd': GRAY, 's': SILVER}, 0, 1)
    return c


def delete():
    c = Canvas(16)
    for i in range(3, 13):
        c.line(i, i, i, i, MAROON, 2)
        c.line(i, 15 - i - 1, i, 15 - i - 1, MAROON, 2)
    c.outline()
    return c


def dhcp():
    c = Canvas(16)
    # A circling arrow: the address comes by itself.
    centre = 8.0
    for y in range(16):
        for x in range(16):
            r = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
            angle = math.degrees(math.atan2(centre - y - 0.5, x + 0.5 - centre)) % 360
            if 3.4 <= r <= 5.6 and not 15 <= angle <= 90:
                c.set(x, y, TEAL)
    c.triangle((7.0, -0.5), (7.0, 7.0), (11.5, 3.3), TEAL)
    c.outline()
    return c


def show_config():
    c = Canvas(16)
    c.art([
        "kkkkkkkkkk....",
        "kwwwwwwwwk....",
        "kwkkkkkwwk....",
        "kwwwwwwwwk....",
        "kwkkkkwwwk....",
        "kwwwwwwwwk....",
        "kwkkkkkwwk....",
        "kwwwwwwwwk....",
        "kwkkkwwwwk....",
        "kwwwwwwwwk....",
        "kwwwwwwwwk....",
        "kkkkkkkkkk....",
    ], {'k': K, 'w': WHITE}, 0, 0)
    # A magnifying glass over the list: look at the current values.
    c.art([
        "..kkk...",
        ".kssak..",
        "kssaask.",
        "ksaassk.",
        "ksssssk.",
        ".ksssk..",
        "..kkkpk.",
        "......pp",
        ".......p",
    ], {'k': K, 's': SILVER, 'a': TEAL, 'p': PURPLE}, 7, 6)
    c.set(15, 15, PURPLE)
    c.set(14, 15, PURPLE)
    return c


def app_icon(size):
    """A monitor with two arrows going opposite ways: switching between configurations."""
    c = Canvas(size)
    s = size / 16.0

    def sc(v):
        return int(round(v * s))

    c.rect(sc(0.5), sc(1), sc(15.5) - 1, sc(12) - 1, SILVER)
    c.frame(sc(0.5), sc(1), sc(15.5) - 1, sc(12) - 1, K)
    c.rect(sc(2), sc(2.5), sc(14) - 1, sc(10.5) - 1, NAVY)
    c.rect(sc(6.5), sc(12), sc(9.5) - 1, sc(13) - 1, GRAY)
    c.rect(sc(4), sc(13), sc(12) - 1, sc(15) - 1, SILVER)
    c.frame(sc(4), sc(13), sc(12) - 1, sc(15) - 1, K)
    thickness = max(1, sc(1))
    arrow = max(2, sc(2))
    # Upper arrow to the right, in yellow; lower arrow to the left, in aqua.
    y1, y2 = sc(5), sc(8)
    x0, x1 = sc(3.5), sc(12.5)
    for colour, y, tip, back in ((YELLOW, y1, x1, x0), (AQUA, y2, x0, x1)):
        c.rect(min(tip, back), y, max(tip, back), y + thickness - 1, colour)
        direction = 1 if tip > back else -1
        for i in range(arrow + 1):
            for t in range(thickness):
                c.set(tip - direction * (arrow - i), y - arrow + i + t, colour)
                c.set(tip - direction * (arrow - i), y + thickness - 1 + arrow - i - t, colour)
    return c


def app_icon_svg():
    """The application icon as a scalable drawing, on the same 16 x 16 grid as app_icon."""
    def rgb(colour):
        return "#%02x%02x%02x" % PALETTE[colour]

    def arrow(colour, y, tip, back):
        d = 1 if tip > back else -1
        return ('  <path d="M %g %g H %g" stroke="%s" stroke-width="1"/>\n'
                '  <path d="M %g %g L %g %g L %g %g" stroke="%s" stroke-width="1" fill="none"/>\n'
                % (back, y + 0.5, tip, rgb(colour), tip - 2 * d, y - 1.5, tip, y + 0.5, tip - 2 * d, y + 2.5,
                   rgb(colour)))

    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 16 16">\n'
            '  <rect x="0.625" y="1.125" width="14.75" height="10.75" fill="%s" stroke="%s" stroke-width="0.25"/>\n'
            '  <rect x="2" y="2.5" width="12" height="8" fill="%s"/>\n'
            '  <rect x="6.5" y="12" width="3" height="1" fill="%s"/>\n'
            '  <rect x="4.125" y="13.125" width="7.75" height="1.75" fill="%s" stroke="%s" stroke-width="0.25"/>\n'
            % (rgb(SILVER), rgb(K), rgb(NAVY), rgb(GRAY), rgb(SILVER), rgb(K))
            + arrow(YELLOW, 5, 12.5, 3.5) + arrow(AQUA, 8, 3.5, 12.5) + '</svg>\n')


# ---- PNG output ----

def png(canvas):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", canvas.size, canvas.size, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(rgb) for rgb in PALETTE) + bytes((255, 255, 255))
    alpha = bytes([255] * 16 + [0])
    raw = b"".join(b"\x00" + bytes(row) for row in canvas.pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) + chunk(b"tRNS", alpha) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, canvas):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png(canvas))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    pictures = {
        "apply_static": apply_static, "create": create, "save": save,
        "delete": delete, "dhcp": dhcp, "show_config": show_config,
    }
    for name, draw in pictures.items():
        canvas = draw()
        write(os.path.join(root, "pictures", name + ".png"), canvas)
        write(os.path.join(root, "pictures", name + "_hot.png"), canvas.brightened())
    # The window uses 16, 32 and 48; the desktop's menus and launchers take all of them.
    for size in (256, 128, 64, 48, 32, 24, 22, 16):
        write(os.path.join(root, "icon", "tavolin_%d.png" % size), app_icon(size))
    with open(os.path.join(root, "icon", "tavolin.svg"), "w") as out:
        out.write(app_icon_svg())


if __name__ == "__main__":
    main()
