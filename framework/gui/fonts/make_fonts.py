#!/usr/bin/env python3
"""Builds the editor fonts from Debian's font packages and writes them as a C++
source of byte arrays, with a header of the same name beside it that declares them.

    make_fonts.py <lato dir> <liberation dir> <output .cpp> [<folder for the .ttf files>]
    make_fonts.py --embed <namespace> <output .cpp> <name>=<font file>[@<code points>] ...

The second form embeds font files as shipped, each as the byte array <name> and
its size <name>Size in <namespace> (what orvane_embed_fonts in cmake/ runs); a font
given with "@" and code points in hexadecimal, separated by commas, is cut down to
those characters first.

Lato Regular and Bold are embedded as shipped. Lato Hairline is renamed to family
"Lato", style "Hairline", weight 250, the face the look-and-feel asks for.
The display family "Glyphora" is derived from Liberation Sans Narrow: renamed
(the font licence asks modified versions to drop the original name), cut down to
the characters the editors draw, set to 2048 units per em and given our vertical
metrics. Nothing is committed in binary form: the fonts are rebuilt from the
packages by the build.
"""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

DISPLAY_CODE_POINTS = (
    list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
    + [0x131, 0x2C6, 0x2C7, 0x2C9] + list(range(0x2D8, 0x2DE))
    + [0x37E, 0x1011, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
       0x2020, 0x2021, 0x2022, 0x2026, 0x2039, 0x203A, 0x2044, 0x20A3, 0x20A4, 0x20A7,
       0x20AC, 0x2116, 0x2122, 0x2202, 0x2206, 0x220F, 0x2211, 0x2212, 0x2215, 0x2219,
       0x221A, 0x221E, 0x222B, 0x2248, 0x2264, 0x2265, 0xF001, 0xF002, 0xFB01, 0xFB02])

# Characters the source font lacks, drawn with a glyph of similar shape.
STAND_INS = {0x1011: 0x221E, 0xF001: 0xFB01, 0xF002: 0xFB02}

UNITS_PER_EM = 2048
ASCENDER, DESCENDER, LINE_GAP = 1716, -418, 222

# Name IDs that describe the licence and origin; everything else is replaced.
KEPT_NAME_IDS = {0, 7, 8, 9, 11, 12, 13, 14}


def set_names(font, family, style, weight):
    name = font["name"]
    name.names = [r for r in name.names if r.nameID in KEPT_NAME_IDS]
    full = family if style == "Regular" else family + " " + style
    postscript = (family + "-" + style).replace(" ", "")
    for name_id, text in ((1, family), (2, style), (3, full + "; Orvane"), (4, full), (6, postscript),
                          (16, family), (17, style)):
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)
    font["OS/2"].usWeightClass = weight


def make_display(liberation_dir):
    font = TTFont(os.path.join(liberation_dir, "LiberationSansNarrow-Regular.ttf"))
    if font["head"].unitsPerEm != UNITS_PER_EM:
        from fontTools.ttLib.scaleUpem import scale_upem
        scale_upem(font, UNITS_PER_EM)

    cmap = font.getBestCmap()
    present = [c for c in DISPLAY_CODE_POINTS if c in cmap]
    stand_in_sources = [src for c, src in STAND_INS.items() if c not in cmap]
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=present + stand_in_sources)
    subsetter.subset(font)

    cmap = font.getBestCmap()
    for code, source in STAND_INS.items():
        if code in cmap:
            continue
        glyph = cmap[source]
        for table in font["cmap"].tables:
            if table.isUnicode():
                table.cmap[code] = glyph
    # Only the characters we ask for stay mapped.
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = {c: g for c, g in table.cmap.items() if c in DISPLAY_CODE_POINTS}

    hhea = font["hhea"]
    hhea.ascent, hhea.descent, hhea.lineGap = ASCENDER, DESCENDER, LINE_GAP
    os2 = font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ASCENDER, DESCENDER, LINE_GAP
    os2.usWinAscent, os2.usWinDescent = ASCENDER, -DESCENDER
    set_names(font, "Glyphora", "Regular", 400)
    return font


def make_hairline(lato_dir):
    font = TTFont(os.path.join(lato_dir, "Lato-Hairline.ttf"))
    set_names(font, "Lato", "Hairline", 250)
    return font


def to_bytes(font):
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def cpp_declaration(name):
    return "extern const unsigned char %s[];\nextern const int %sSize;" % (name, name)


def cpp_array(name, data):
    lines = ["const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 40):
        lines.append(",".join(str(b) for b in data[i:i + 40]) + ",")
    lines.append("};")
    lines.append("const int %sSize = %d;" % (name, len(data)))
    return "\n".join(lines)


def write_file(path, parts):
    with open(path + ".tmp", "w") as f:
        f.write("\n".join(parts) + "\n")
    os.replace(path + ".tmp", path)


def write_source(out_cpp, namespace, fonts):
    # The header is what the code that draws with the fonts includes, so the names it
    # uses are the ones written here, never a list kept by hand beside it.
    out_h = os.path.splitext(out_cpp)[0] + ".h"
    generated = "// Generated by make_fonts.py from Debian's font packages; do not edit."
    write_file(out_h, [generated, "#pragma once", "namespace %s {" % namespace]
               + [cpp_declaration(n) for n in fonts] + ["}"])
    write_file(out_cpp, [generated, '#include "%s"' % os.path.basename(out_h), "namespace %s {" % namespace]
               + [cpp_array(n, d) for n, d in fonts.items()] + ["}"])


def subset_to(data, code_points):
    font = TTFont(io.BytesIO(data))
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_legacy = True
    options.name_languages = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=code_points)
    subsetter.subset(font)
    return to_bytes(font)


def embed(namespace, out_cpp, pairs):
    fonts = {}
    for pair in pairs:
        name, source = pair.split("=", 1)
        path, _, characters = source.partition("@")
        data = open(path, "rb").read()
        if characters:
            data = subset_to(data, [int(c, 16) for c in characters.split(",")])
        fonts[name] = data
    write_source(out_cpp, namespace, fonts)


def main():
    if sys.argv[1] == "--embed":
        embed(sys.argv[2], sys.argv[3], sys.argv[4:])
        return
    lato_dir, liberation_dir, out_cpp = sys.argv[1:4]
    ttf_dir = sys.argv[4] if len(sys.argv) > 4 else None
    fonts = {
        "latoRegular": open(os.path.join(lato_dir, "Lato-Regular.ttf"), "rb").read(),
        "latoBold": open(os.path.join(lato_dir, "Lato-Bold.ttf"), "rb").read(),
        "latoHairline": to_bytes(make_hairline(lato_dir)),
        "glyphoraRegular": to_bytes(make_display(liberation_dir)),
    }
    write_source(out_cpp, "orvane::fontdata", fonts)
    if ttf_dir:
        os.makedirs(ttf_dir, exist_ok=True)
        for n, d in fonts.items():
            with open(os.path.join(ttf_dir, n + ".ttf"), "wb") as f:
                f.write(d)


if __name__ == "__main__":
    main()
