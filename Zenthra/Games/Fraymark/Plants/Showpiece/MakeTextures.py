#!/usr/bin/env python3
"""Writes the textures of the Showpiece trees into this directory: Bark.png (brown with dark
grooves) and Leaf.png (a green leaf on a transparent ground). The output is the same on every run."""
import os
import sys
import struct
import zlib

HERE = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))   # where to write


def png(name, size, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def bark(x, y):
    groove = x % 5 == 0 or (x + y // 3) % 7 == 0
    return (60, 42, 28, 255) if groove else (110, 80, 52, 255)


def leaf(x, y):
    # An ellipse around the texture's centre, a lighter vein down its middle.
    u, v = (x - 7.5) / 5.0, (y - 7.5) / 7.5
    if u * u + v * v > 1.0:
        return (0, 0, 0, 0)
    return (120, 190, 80, 255) if x in (7, 8) else (60, 140, 50, 255)


png("Bark.png", 16, bark)
png("Leaf.png", 16, leaf)
