#!/usr/bin/python3
"""Renders the glyph font of the engine's GUI windows from a TrueType font.

Writes, into the font's directory, the three font descriptions "FontDescr_12.zfont",
"FontDescr_24.zfont" and "FontDescr_48.zfont", their texture pages (white glyphs whose alpha is
the coverage, PNG) and one material script with a material per page. Bytes 0 to 255 of a text are
taken as Windows-1252 characters; bytes without a printable character show glyph 0, the font's
missing-glyph box. Kerning comes from the font's GPOS pair adjustments.

Run by hand from the repository root; the output is committed, so builds and tests never run
this. The packages it needs (Debian's python3-freetype, python3-fonttools and fonts-dejavu-core)
install with "scripts/install-deps.sh scripts/packages-fonts.txt". The output depends on nothing
but the font file and the FreeType and zlib versions, so running it again reproduces the committed files
byte for byte:
    /usr/bin/python3 Zenthra/Fonts/Tools/MakeGlyphFont.py \
        /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf Zenthra/Fonts/Arial Fonts/Arial
The font's licence travels with the rendered glyphs: see LICENSE.txt in the output directory.
"""

import struct
import sys
import zlib
from pathlib import Path

import freetype
from fontTools.ttLib import TTFont

SIZES = (12, 24, 48)
PAGE_SIZES = {12: 256, 24: 512, 48: 1024}   # square, power of two
GAP = 2                                     # empty pixels around each glyph against filter bleeding
KERNING_THRESHOLD = 0.05                    # pixels; smaller pair adjustments are left out


def character_of_byte(b):
    """The character that byte b stands for, or None when it has no printable one."""
    if b < 32 or b == 127:
        return None
    try:
        return bytes([b]).decode("cp1252")
    except UnicodeDecodeError:
        return None


def write_png(path, width, height, alpha_rows):
    """An 8-bit RGBA PNG: white, with the coverage as alpha."""
    raw = bytearray()
    for row in alpha_rows:
        raw.append(0)   # no filter
        for a in row:
            raw += bytes((255, 255, 255, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                           + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


class GposKerning:
    """Horizontal pair adjustments of the font's "kern" feature, in font units."""

    def __init__(self, font):
        self.subtables = []   # per lookup, its pair positioning subtables
        gpos = font["GPOS"].table if "GPOS" in font else None
        if gpos is None or gpos.FeatureList is None:
            return
        indices = sorted({i for rec in gpos.FeatureList.FeatureRecord if rec.FeatureTag == "kern"
                          for i in rec.Feature.LookupListIndex})
        for index in indices:
            lookup = gpos.LookupList.Lookup[index]
            tables = []
            for sub in lookup.SubTable:
                if lookup.LookupType == 9:
                    sub = sub.ExtSubTable
                if sub.LookupType == 2:
                    tables.append(sub)
            self.subtables.append(tables)

    @staticmethod
    def _lookup_pair(sub, first, second):
        """(applies, x advance) of one subtable for the glyph names first and second."""
        if first not in sub.Coverage.glyphs:
            return False, 0
        if sub.Format == 1:
            pair_set = sub.PairSet[sub.Coverage.glyphs.index(first)]
            for rec in pair_set.PairValueRecord:
                if rec.SecondGlyph == second:
                    return True, (getattr(rec.Value1, "XAdvance", 0) or 0) if rec.Value1 else 0
            return False, 0
        class1 = sub.ClassDef1.classDefs.get(first, 0)
        class2 = sub.ClassDef2.classDefs.get(second, 0)
        value = sub.Class1Record[class1].Class2Record[class2].Value1
        return True, (getattr(value, "XAdvance", 0) or 0) if value else 0

    def get(self, first, second):
        total = 0
        for tables in self.subtables:
            for sub in tables:
                applies, value = self._lookup_pair(sub, first, second)
                if applies:
                    total += value
                    break
        return total


class PagePackerT:
    """Places glyph bitmaps on square pages in shelves, opening a new page when one is full."""

    def __init__(self, size):
        self.size = size
        self.pages = []   # rows of alpha values per page
        self._new_page()

    def _new_page(self):
        self.pages.append([[0] * self.size for _ in range(self.size)])
        self.x, self.y, self.shelf = GAP, GAP, 0

    def place(self, width, height, rows):
        if width + 2 * GAP > self.size or height + 2 * GAP > self.size:
            raise ValueError("glyph larger than a page")
        if self.x + width + GAP > self.size:
            self.x, self.y, self.shelf = GAP, self.y + self.shelf + GAP, 0
        if self.y + height + GAP > self.size:
            self._new_page()
        page, x, y = len(self.pages) - 1, self.x, self.y
        for j in range(height):
            self.pages[page][y + j][x:x + width] = rows[j]
        self.x += width + GAP
        self.shelf = max(self.shelf, height)
        return page, x, y


def render_size(face, kerning, glyph_names, size, out_dir, mat_prefix):
    face.set_pixel_sizes(0, size)

    # Glyph 0 is the missing-glyph box; then one glyph per distinct font glyph, in byte order.
    font_glyphs = [0]
    char_to_glyph = []
    first_byte = {0: None}
    for b in range(256):
        ch = character_of_byte(b)
        index = face.get_char_index(ch) if ch else 0
        if index not in first_byte:
            first_byte[index] = b
            font_glyphs.append(index)
        char_to_glyph.append(font_glyphs.index(index))

    packer = PagePackerT(PAGE_SIZES[size])
    records = []
    for index in font_glyphs:
        face.load_glyph(index, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_NORMAL)
        slot = face.glyph
        bitmap = slot.bitmap
        rows = [list(bitmap.buffer[j * bitmap.pitch:j * bitmap.pitch + bitmap.width]) for j in range(bitmap.rows)]
        page, x, y = packer.place(bitmap.width, bitmap.rows, rows)
        records.append((first_byte[index], slot.bitmap_left, slot.bitmap_top, slot.advance.x / 64.0,
                        bitmap.width, bitmap.rows, page, x, y))

    page_size = packer.size
    page_names = []
    for page, alpha_rows in enumerate(packer.pages):
        file_name = f"Glyphs{size}_{page}.png"
        write_png(out_dir / file_name, page_size, page_size, alpha_rows)
        page_names.append((f"{mat_prefix}/Glyphs{size}_{page}", file_name))

    scale = size / face.units_per_EM
    lines = [f"global {face.size.ascender / 64.0:g} {face.size.descender / 64.0:g} {face.size.height / 64.0:g}", ""]
    for row in range(16):
        lines.append(" ".join(f"{g:3d}" for g in char_to_glyph[row * 16:row * 16 + 16]))
    lines.append("")
    lines += [f"matname {name}" for name, _ in page_names]
    lines.append("")
    for (byte, left, top, advance, width, height, page, x, y) in records:
        s1, t1 = x / page_size, y / page_size
        s2, t2 = (x + width) / page_size, (y + height) / page_size
        label = "-" if byte is None else str(byte)
        lines.append(f"glyph {label} {left} {top} {advance:g} {width} {height} {page} {s1:.6f} {t1:.6f} {s2:.6f} {t2:.6f}")
    lines.append("")
    for i, first in enumerate(font_glyphs):
        if i == 0:
            continue   # glyph 0 never kerns
        for j, second in enumerate(font_glyphs):
            if j == 0:
                continue
            value = kerning.get(glyph_names[first], glyph_names[second]) * scale
            if abs(value) >= KERNING_THRESHOLD:
                lines.append(f"k {i} {j} {value:.2f}")
    (out_dir / f"FontDescr_{size}.zfont").write_text("\n".join(lines) + "\n")
    return page_names


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    font_file, out_dir, mat_prefix = argv[1], Path(argv[2]), argv[3]
    out_dir.mkdir(parents=True, exist_ok=True)

    face = freetype.Face(font_file)
    font = TTFont(font_file)
    kerning = GposKerning(font)
    glyph_names = font.getGlyphOrder()

    materials = []
    for size in SIZES:
        materials += render_size(face, kerning, glyph_names, size, out_dir, mat_prefix)

    script = ["// The texture pages of the glyph font, made by Fonts/Tools/MakeGlyphFont.py.", ""]
    for name, file_name in materials:
        script += [name, "{",
                   f"    diffusemap {file_name}, minFilter linear, magFilter linear, wrapS clampToEdge, wrapT clampToEdge, noScaleDown, noCompression",
                   "    blendFunc src_alpha one_minus_src_alpha",
                   "    ambientMask d",
                   "    twoSided",
                   "    noShadows",
                   "}", ""]
    (out_dir / "Glyphs.zmat").write_text("\n".join(script))


if __name__ == "__main__":
    main(sys.argv)
