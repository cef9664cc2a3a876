#!/usr/bin/python3
"""Writes samples/sample.ttf, the small Japanese TrueType font of mivo's tests.

Usage: make_sample_font.py [OUTPUT]   (default: samples/sample.ttf of the repository)

The font has one simple outline per character and a cmap with a Macintosh
(1, 0) format 0 subtable and a Windows (3, 1) format 4 subtable, and no
Unicode-platform subtable, so mivo converts the (3, 1) one. Glyph ids of
the katakana and kanji run against code order, so that their format 4
segments go through glyphIdArray instead of idDelta. The output is the
same bytes on every run (fixed timestamps).
"""

import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

FAMILY = "mivo Sample"
TIMESTAMP = 3786825600  # 2024-01-01 00:00:00 UTC, in seconds since 1904
UNITS_PER_EM = 1000


def code_ranges():
    """The characters, in glyph order, as lists of code points."""
    ascii_chars = list(range(0x20, 0x7F))
    jis_roman_extras = [0x00A5, 0x203E]  # yen sign, overline
    halfwidth_katakana = list(range(0xFF61, 0xFFA0))
    fullwidth_forms = list(range(0xFF01, 0xFF5F))
    punctuation = [0x3000, 0x3001, 0x3002, 0x3003, 0x300C, 0x300D, 0x30FB, 0x30FC]
    hiragana = list(range(0x3041, 0x3097))
    katakana = list(reversed(range(0x30A1, 0x30F7)))
    kanji = [0x8A9E, 0x4E09, 0x672C, 0x4E00, 0x65E5, 0x4E8C]  # 語 三 本 一 日 二
    return [ascii_chars, jis_roman_extras, halfwidth_katakana, fullwidth_forms,
            punctuation, hiragana, katakana, kanji]


def is_half_width(code):
    return code < 0x100 or code == 0x203E or 0xFF61 <= code <= 0xFF9F


def draw_glyph(index, width, blank):
    """A box whose size and inner hole depend on the glyph index."""
    pen = TTGlyphPen(None)
    if not blank:
        margin = 40 + (index % 5) * 10
        top = 300 + (index * 37) % 500
        left, right = margin, width - margin
        pen.moveTo((left, 0))
        pen.lineTo((left, top))
        pen.lineTo((right, top))
        pen.lineTo((right, 0))
        pen.closePath()
        if index % 2 == 0:
            inset = 30 + (index % 3) * 10
            pen.moveTo((left + inset, inset))
            pen.lineTo((right - inset, inset))
            pen.lineTo((right - inset, top - inset))
            pen.lineTo((left + inset, top - inset))
            pen.closePath()
    return pen.glyph()


def build_font():
    codes = [code for group in code_ranges() for code in group]
    names = [".notdef"] + ["uni%04X" % code for code in codes]
    cmap = {code: name for code, name in zip(codes, names[1:])}

    glyphs = {".notdef": draw_glyph(0, 500, False)}
    metrics = {".notdef": (500, 40)}
    for index, code in enumerate(codes, start=1):
        width = 500 if is_half_width(code) else 1000
        blank = code in (0x20, 0x3000)
        glyph = draw_glyph(index, width, blank)
        glyphs[names[index]] = glyph
        metrics[names[index]] = (width, 0 if blank else 40 + (index % 5) * 10)

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.updateHead(created=TIMESTAMP, modified=TIMESTAMP)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=880, descent=-120)
    builder.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": FAMILY + " Regular 1.000",
        "fullName": FAMILY + " Regular",
        "psName": "mivoSample-Regular",
        "version": "Version 1.000",
    })
    builder.setupOS2(sTypoAscender=880, sTypoDescender=-120, sTypoLineGap=0,
                     usWinAscent=880, usWinDescent=120, achVendID="NONE")
    builder.setupPost()

    # Replace the Unicode-platform and Windows subtables that the builder
    # made with the (1, 0) byte table and the (3, 1) format 4 table.
    mac_roman = CmapSubtable.newSubtable(0)
    mac_roman.platformID, mac_roman.platEncID, mac_roman.language = 1, 0, 0
    mac_roman.cmap = {code: cmap[code] for code in range(0x20, 0x7F)}
    windows = CmapSubtable.newSubtable(4)
    windows.platformID, windows.platEncID, windows.language = 3, 1, 0
    windows.cmap = dict(cmap)
    builder.font["cmap"].tables = [mac_roman, windows]
    return builder.font


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "samples", "sample.ttf")
    build_font().save(output)


if __name__ == "__main__":
    main()
