#!/usr/bin/env python3
"""Writes the fuzz targets' seed images: small bmp, tga and png files made by hand here, and jpg
files from MakeJpegSeeds.cpp (compiled against the system's libjpeg). Each format's files go to
the folder of its name beside this script. The pictures are deterministic, so running the script
again gives the same bytes.

    python3 MakeSeeds.py
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def picture(w, h, seed=1):
    """w x h RGBA pixels: gradients with a little noise, so neither runs nor filters are trivial."""
    state = seed
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            noise = (state >> 16) & 0x0F
            r = (x * 255 // max(w - 1, 1)) ^ noise
            g = (y * 255 // max(h - 1, 1))
            b = ((x + y) * 16 + noise) & 0xFF
            a = 255 if (x + y) % 5 else (x * 40) & 0xFF
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def write(folder, name, data):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


# ---- bmp: the loader reads 24-bit bottom-up files; the other forms are there to be refused.

def bmp(w, h, bits=24, top_down=False, palette=None, compression=0, pixels=None):
    rows = picture(w, h, seed=w * 31 + h)
    if bits == 24:
        row_bytes = 3 * w + w % 4
    else:
        row_bytes = ((w * bits + 31) // 32) * 4
    body = b""
    if pixels is not None:
        body = pixels
    else:
        order = rows if top_down else list(reversed(rows))
        for row in order:
            line = bytearray()
            for i, (r, g, b, a) in enumerate(row):
                if bits == 24:
                    line += bytes((b, g, r))
                elif bits == 32:
                    line += bytes((b, g, r, a))
                else:
                    line.append((r ^ g) % len(palette))
            line += b"\0" * (row_bytes - len(line))
            body += bytes(line)
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in (palette or []))
    offset = 54 + len(pal)
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", offset + len(body), 0, 0, offset, 40,
                         w, -h if top_down else h, 1, bits, compression, len(body), 2835, 2835,
                         len(palette or []), 0)
    return header + pal + body


def bmp_seeds():
    for w, h in [(1, 1), (2, 3), (3, 2), (4, 4), (5, 7), (16, 9), (33, 5)]:
        write("Bmp", f"rgb24-{w}x{h}.bmp", bmp(w, h))
    write("Bmp", "rgb24-top-down-4x3.bmp", bmp(4, 3, top_down=True))
    write("Bmp", "rgba32-4x4.bmp", bmp(4, 4, bits=32))
    gray = [(i * 17, i * 17, i * 17) for i in range(16)]
    write("Bmp", "palette8-6x4.bmp", bmp(6, 4, bits=8, palette=gray))
    # A run of 3, two literal pixels, end of line, end of bitmap.
    rle = bytes((3, 1, 0, 2, 4, 5, 0, 0, 0, 1))
    write("Bmp", "rle8-3x1.bmp", bmp(3, 1, bits=8, palette=gray, compression=1, pixels=rle))


# ---- tga: true-colour types 2 and 10 at 24 and 32 bits are read; 8-bit and colour-mapped ones
# are refused.

def tga_pixels(rows, depth, right_to_left, top_down):
    order = rows if top_down else list(reversed(rows))
    out = []
    for row in order:
        row = list(reversed(row)) if right_to_left else row
        line = []
        for (r, g, b, a) in row:
            if depth == 32:
                line.append(bytes((b, g, r, a)))
            elif depth == 24:
                line.append(bytes((b, g, r)))
            else:
                line.append(bytes(((r + g + b) // 3,)))
        out.append(line)
    return out


def tga_rle_row(line):
    """Packets of one row: runs where pixels repeat, literal packets elsewhere."""
    out = bytearray()
    i = 0
    while i < len(line):
        run = 1
        while i + run < len(line) and run < 128 and line[i + run] == line[i]:
            run += 1
        if run > 1:
            out.append(0x80 | (run - 1))
            out += line[i]
            i += run
            continue
        start = i
        while i < len(line) and i - start < 128 and (i + 1 >= len(line) or line[i + 1] != line[i]):
            i += 1
        out.append(i - start - 1)
        out += b"".join(line[start:i])
    return bytes(out)


def tga(w, h, depth=24, rle=False, right_to_left=False, top_down=False, image_id=b"", flat=False,
        image_type=None):
    rows = picture(w, h, seed=w * 7 + h)
    if flat:   # long runs, for the run packets
        rows = [[(x // 6 * 40 & 0xFF, y * 30 & 0xFF, 90, 255) for x in range(w)] for y in range(h)]
    lines = tga_pixels(rows, depth, right_to_left, top_down)
    if rle:
        body = b"".join(tga_rle_row(line) for line in lines)
    else:
        body = b"".join(b"".join(line) for line in lines)
    if image_type is None:
        image_type = (10 if rle else 2) if depth != 8 else (11 if rle else 3)
    descriptor = (8 if depth == 32 else 0) | (0x10 if right_to_left else 0) | (0x20 if top_down else 0)
    header = struct.pack("<BBBHHBHHHHBB", len(image_id), 0, image_type, 0, 0, 0, 0, 0, w, h,
                         depth, descriptor)
    footer = b"\0" * 8 + b"TRUEVISION-XFILE.\0"
    return header + image_id + body + (footer if image_id else b"")


def tga_seeds():
    write("Tga", "rgb24-bottom-up.tga", tga(5, 3))
    write("Tga", "rgb24-top-down.tga", tga(5, 3, top_down=True))
    write("Tga", "rgb24-right-to-left.tga", tga(4, 4, right_to_left=True))
    write("Tga", "rgba32-bottom-up.tga", tga(6, 4, depth=32))
    write("Tga", "rgba32-top-down.tga", tga(6, 4, depth=32, top_down=True))
    write("Tga", "rgba32-mirrored-top-down.tga", tga(3, 5, depth=32, right_to_left=True, top_down=True))
    write("Tga", "rgb24-with-id.tga", tga(2, 2, image_id=b"made here"))
    write("Tga", "rle24-bottom-up.tga", tga(20, 4, rle=True, flat=True))
    write("Tga", "rle24-top-down-noisy.tga", tga(7, 5, rle=True, top_down=True))
    write("Tga", "rle32-top-down.tga", tga(20, 3, depth=32, rle=True, flat=True, top_down=True))
    write("Tga", "rle32-mirrored.tga", tga(9, 3, depth=32, rle=True, flat=True, right_to_left=True))
    write("Tga", "rle24-wide-runs.tga", tga(300, 2, rle=True, flat=True))
    write("Tga", "gray8.tga", tga(4, 3, depth=8))
    write("Tga", "gray8-rle.tga", tga(8, 2, depth=8, rle=True, flat=True))


# ---- png: every colour type and bit depth, interlaced or not, with each row filter.

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, prev, bpp):
    out = bytearray((kind,))
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i] if prev else 0
        c = prev[i - bpp] if prev and i >= bpp else 0
        pred = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
        out.append((x - pred) & 0xFF)
    return out


def pack_row(samples, depth):
    """Samples of one row at the bit depth, packed big-endian as png stores them."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out = bytearray()
    per_byte = 8 // depth
    for i in range(0, len(samples), per_byte):
        byte = 0
        for j in range(per_byte):
            s = samples[i + j] if i + j < len(samples) else 0
            byte |= s << (8 - depth * (j + 1))
        out.append(byte)
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(w, h, colour, depth, interlace=False, trns=None, palette_size=0, split_idat=False, extra=b""):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    top = (1 << depth) - 1
    rows = picture(w, h, seed=colour * 100 + depth)

    def samples(px, x, y):
        r, g, b, a = px
        if colour == 3:
            return [(x + 3 * y) % palette_size]
        scale = lambda v: v * top // 255 if depth <= 8 else v * 257 ^ (x * 13 + y)
        gray = (r * 3 + g * 6 + b) // 10
        return {0: [scale(gray)], 2: [scale(r), scale(g), scale(b)], 4: [scale(gray), scale(a)],
                6: [scale(r), scale(g), scale(b), scale(a)]}[colour]

    bpp = max(1, channels * depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    raw = bytearray()
    row_number = 0
    for (x0, y0, dx, dy) in passes:
        prev = None
        for y in range(y0, h, dy):
            xs = range(x0, w, dx)
            if not len(xs):
                continue
            line = pack_row([s for x in xs for s in samples(rows[y][x], x, y)], depth)
            raw += filter_row(row_number % 5, line, prev, bpp)
            prev = line
            row_number += 1

    ihdr = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, 1 if interlace else 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra
    if colour == 3:
        out += chunk(b"PLTE", b"".join(bytes(((i * 37) & 0xFF, (i * 91) & 0xFF, (255 - i * 11) & 0xFF))
                                        for i in range(palette_size)))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    data = zlib.compress(bytes(raw), 9)
    if split_idat:
        half = len(data) // 2
        out += chunk(b"IDAT", data[:half]) + chunk(b"IDAT", data[half:])
    else:
        out += chunk(b"IDAT", data)
    return out + chunk(b"IEND", b"")


def png_seeds():
    text = chunk(b"tEXt", b"Comment\0made here") + chunk(b"gAMA", struct.pack(">I", 45455))
    write("Png", "gray1.png", png(13, 5, 0, 1))
    write("Png", "gray4-interlaced.png", png(9, 9, 0, 4, interlace=True))
    write("Png", "gray8-trns.png", png(8, 6, 0, 8, trns=struct.pack(">H", 40)))
    write("Png", "gray16.png", png(6, 5, 0, 16, extra=text))
    write("Png", "gray-alpha8.png", png(7, 5, 4, 8))
    write("Png", "gray-alpha16-interlaced.png", png(5, 6, 4, 16, interlace=True))
    write("Png", "rgb8.png", png(10, 7, 2, 8, extra=text))
    write("Png", "rgb8-interlaced.png", png(11, 9, 2, 8, interlace=True))
    write("Png", "rgb16-trns.png", png(5, 4, 2, 16, trns=struct.pack(">HHH", 1, 2, 3)))
    write("Png", "rgba8.png", png(9, 6, 6, 8, split_idat=True))
    write("Png", "rgba8-interlaced.png", png(8, 8, 6, 8, interlace=True))
    write("Png", "rgba16.png", png(3, 3, 6, 16))
    write("Png", "palette2.png", png(10, 4, 3, 2, palette_size=4))
    write("Png", "palette8.png", png(9, 6, 3, 8, palette_size=20))
    write("Png", "palette8-trns-interlaced.png",
          png(9, 9, 3, 8, interlace=True, palette_size=12, trns=bytes(range(0, 240, 40))))
    write("Png", "palette4-trns.png", png(7, 3, 3, 4, palette_size=16, trns=b"\x00\x80"))


# ---- jpg: written by libjpeg through MakeJpegSeeds.cpp.

def jpeg_seeds():
    source = os.path.join(HERE, "MakeJpegSeeds.cpp")
    with tempfile.TemporaryDirectory() as tmp:
        program = os.path.join(tmp, "MakeJpegSeeds")
        subprocess.run([os.environ.get("CXX", "c++"), "-std=c++20", "-O1", source, "-o", program, "-ljpeg"],
                       check=True)
        folder = os.path.join(HERE, "Jpeg")
        os.makedirs(folder, exist_ok=True)
        subprocess.run([program, folder], check=True)


if __name__ == "__main__":
    bmp_seeds()
    tga_seeds()
    png_seeds()
    if "--no-jpeg" not in sys.argv:
        jpeg_seeds()
