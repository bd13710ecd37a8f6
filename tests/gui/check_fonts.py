#!/usr/bin/env python3
"""Reads the fonts embedded in the widget kit back with fontTools and checks their
names, weights, metrics and character map. Usage: check_fonts.py <orvane_gui_dump> <scratch dir>"""
import os
import subprocess
import sys

from fontTools.ttLib import TTFont

DISPLAY = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [0x131, 0x2C6, 0x2C7, 0x2C9]
           + list(range(0x2D8, 0x2DE))
           + [0x37E, 0x1011, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021,
              0x2022, 0x2026, 0x2039, 0x203A, 0x2044, 0x20A3, 0x20A4, 0x20A7, 0x20AC, 0x2116, 0x2122, 0x2202,
              0x2206, 0x220F, 0x2211, 0x2212, 0x2215, 0x2219, 0x221A, 0x221E, 0x222B, 0x2248, 0x2264, 0x2265,
              0xF001, 0xF002, 0xFB01, 0xFB02])

EXPECTED = {
    "Lato-Regular.ttf": ("Lato", "Regular", 400, 2000),
    "Lato-Bold.ttf": ("Lato", "Bold", 700, 2000),
    "Lato-Hairline.ttf": ("Lato", "Hairline", 250, 2000),
    "Glyphora-Regular.ttf": ("Glyphora", "Regular", 400, 2048),
}


def name(font, name_id):
    record = font["name"].getName(name_id, 3, 1, 0x409)
    return record.toUnicode() if record else None


def main():
    dump, folder = sys.argv[1], sys.argv[2]
    subprocess.run([dump, "fonts", folder], check=True)
    failures = []
    for file_name, (family, style, weight, upem) in EXPECTED.items():
        font = TTFont(os.path.join(folder, file_name))
        typographic_family = name(font, 16) or name(font, 1)
        typographic_style = name(font, 17) or name(font, 2)
        got = (typographic_family, typographic_style, font["OS/2"].usWeightClass, font["head"].unitsPerEm)
        if got != (family, style, weight, upem):
            failures.append("%s: %s, expected %s" % (file_name, got, (family, style, weight, upem)))
        if file_name.startswith("Glyphora"):
            if name(font, 1) != "Glyphora" or name(font, 2) != "Regular":
                failures.append("display family name table: %s / %s" % (name(font, 1), name(font, 2)))
            metrics = (font["hhea"].ascent, font["hhea"].descent, font["hhea"].lineGap,
                       font["OS/2"].sTypoAscender, font["OS/2"].sTypoDescender, font["OS/2"].sTypoLineGap,
                       font["OS/2"].usWinAscent, font["OS/2"].usWinDescent)
            if metrics != (1716, -418, 222, 1716, -418, 222, 1716, 418):
                failures.append("display metrics %s" % (metrics,))
            cmap = font.getBestCmap()
            missing = [hex(c) for c in DISPLAY if c not in cmap]
            extra = [hex(c) for c in cmap if c not in DISPLAY]
            if len(DISPLAY) != 241 or missing or extra:
                failures.append("display cmap: missing %s extra %s" % (missing, extra))
            glyphs = font.getGlyphSet()
            ratio = glyphs[cmap[ord("0")]].width / glyphs[cmap[ord("O")]].width
            if abs(ratio - 0.715) > 0.01:
                failures.append("digit width ratio %.3f" % ratio)
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
