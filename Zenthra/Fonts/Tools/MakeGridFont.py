#!/usr/bin/python3
"""Makes the in-game display's two grid fonts and its splash picture from the glyph font.

The in-game texts are drawn with a fixed advance of 10 pixels from one texture that holds a
16 x 16 grid of 16 x 16 pixel cells, character c in column c AND 15 and row c >> 4. This takes the
12 pixel glyphs of the glyph font (its font description and texture page) and places each in its
cell on a baseline 12 pixels down: "Grid_Arial.png" keeps each glyph's own left bearing,
"Grid_FixedWidth.png" centres each glyph in the 10 pixel advance. "Splash.png" is the backdrop
of the loading screen, a plain gradient. All are white where there is ink, with the coverage
as alpha (the splash is opaque).

Run by hand from the repository root; the output is committed:
    /usr/bin/python3 Zenthra/Fonts/Tools/MakeGridFont.py Zenthra/Fonts/Arial Zenthra/Games/Fraymark/Fonts
"""

import struct
import sys
import zlib
from pathlib import Path

CELL = 16
BASELINE = 12
ADVANCE = 10


def read_png_alpha(path):
    """The alpha channel of an 8-bit RGBA PNG without filters, as written by MakeGlyphFont.py."""
    data = Path(path).read_bytes()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "an 8-bit RGBA PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 4 * width
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0, "no filters"
        rows.append([line[1 + 4 * x + 3] for x in range(width)])
    return width, height, rows


def write_png(path, width, height, pixels):
    """An 8-bit RGBA PNG of rows of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                           + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def read_glyphs(descr):
    """Per character byte: (left, top, width, height, s1, t1) of its glyph."""
    lines = Path(descr).read_text().split("\n")
    table = []
    for line in lines[2:18]:
        table += [int(v) for v in line.split()]
    glyphs = [line.split() for line in lines if line.startswith("glyph ")]
    result = {}
    for c in range(256):
        g = glyphs[table[c]]
        left, top, _advance, width, height = int(g[2]), int(g[3]), float(g[4]), int(g[5]), int(g[6])
        result[c] = (left, top, width, height, float(g[8]), float(g[9]))
    return result


def make_grid(glyphs, page, centre):
    size, _, alpha = page
    grid = [[(255, 255, 255, 0)] * (16 * CELL) for _ in range(16 * CELL)]
    for c in range(32, 256):
        left, top, width, height, s1, t1 = glyphs[c]
        if width == 0 or height == 0:
            continue
        x0 = (ADVANCE - width) // 2 if centre else left
        y0 = BASELINE - top
        px, py = round(s1 * size), round(t1 * size)
        for y in range(height):
            for x in range(width):
                gx, gy = x0 + x, y0 + y
                if 0 <= gx < CELL and 0 <= gy < CELL:
                    grid[(c >> 4) * CELL + gy][(c & 15) * CELL + gx] = (255, 255, 255, alpha[py + y][px + x])
    return grid


def make_splash(width, height):
    rows = []
    for y in range(height):
        t = y / (height - 1)
        rows.append([(int(20 + 40 * t), int(30 + 50 * t), int(60 + 90 * t), 255)] * width)
    return rows


def main():
    font_dir, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    glyphs = read_glyphs(font_dir / "FontDescr_12.zfont")
    page = read_png_alpha(font_dir / "Glyphs12_0.png")
    out_dir.mkdir(parents=True, exist_ok=True)
    write_png(out_dir / "Grid_Arial.png", 16 * CELL, 16 * CELL, make_grid(glyphs, page, False))
    write_png(out_dir / "Grid_FixedWidth.png", 16 * CELL, 16 * CELL, make_grid(glyphs, page, True))
    write_png(out_dir / "Splash.png", 8, 64, make_splash(8, 64))


if __name__ == "__main__":
    main()
