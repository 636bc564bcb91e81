#!/usr/bin/env python3
"""Writes the seed corpora of fuzz_font and fuzz_script.

Font seeds: small BDF files of the shapes the reader takes (one font or
several, properties or only a font name, glyphs of several widths and
offsets, a default character, CR LF line ends) and ones it refuses (a box
changed after the bitmap, a row missing). Script seeds: every command, the
comment rules, timing lines and refused lines.

    python3 fuzz/display/make_seed_corpus.py fuzz/corpus
"""
import os
import sys


def glyph(name, code, rows, width, height, x=0, y=0, advance=None, extra=""):
    advance = width + 1 if advance is None else advance
    text = f"STARTCHAR {name}\nENCODING {code}\nDWIDTH {advance} 0\nBBX {width} {height} {x} {y}\n{extra}BITMAP\n"
    return text + "".join(r + "\n" for r in rows) + "ENDCHAR\n"


def font(glyphs, family="Seed", pixels=8, properties=True, box="8 8 0 -1", spacing="P"):
    name = f"-Seed-{family}-Medium-R-Normal--{pixels}-80-75-75-{spacing}-50-ISO8859-1"
    text = f"STARTFONT 2.1\nFONT {name}\nSIZE {pixels} 75 75\nFONTBOUNDINGBOX {box}\n"
    if properties:
        text += (f'STARTPROPERTIES 5\nFAMILY_NAME "{family}"\nPIXEL_SIZE {pixels}\n'
                 f"FONT_ASCENT {pixels - 1}\nFONT_DESCENT 1\nDEFAULT_CHAR 0\nENDPROPERTIES\n")
    text += f"CHARS {len(glyphs)}\n" + "".join(glyphs) + "ENDFONT\n"
    return text


A = glyph("A", 65, ["60", "90", "F0", "90", "90"], 4, 5)
DEFAULT = glyph("default", 0, ["80"], 1, 1)
SPACE = glyph("space", 32, [], 0, 0, advance=3)
WIDE = glyph("W", 87, ["FFFF", "8001", "8001", "FFFF"], 16, 4, -1, -1)
ODD = glyph("odd", 200, ["FE", "82", "FE"], 7, 3, 2, 3)
HIGH = glyph("high", 255, ["C0"] * 12, 2, 12, 0, -3)

FONTS = {
    "one_glyph": font([A]),
    "default_char": font([DEFAULT, SPACE, A]),
    "wide_and_offset": font([DEFAULT, WIDE, ODD, HIGH], family="Wide", pixels=12),
    "two_fonts": font([DEFAULT, A], pixels=6) + font([SPACE, WIDE], family="Other", pixels=16, spacing="M"),
    "name_only": font([A, ODD], properties=False),
    "comments_crlf": ("COMMENT seed\n" + font([DEFAULT, A])).replace("\n", "\r\n"),
    "quoted_family": font([A]).replace('FAMILY_NAME "Seed"', 'FAMILY_NAME "Se""ed, it\'s"'),
    "box_after_bitmap": font([A.replace("90\nENDCHAR", "90\nBBX 16 40 0 0\nENDCHAR")]),
    "second_bitmap": font([A.replace("90\nENDCHAR", "90\nBITMAP\n60\nENDCHAR")]),
    "row_missing": font([A.replace("F0\n", "", 1)]),
    "codes_out_of_range": font([glyph("big", 300, ["80"], 1, 1), glyph("none", -1, ["80"], 1, 1), A]),
}

SCRIPTS = {
    "every_command": "# every command\nkey Enter\ntype x^2+y^2<16\nwait 100\nmouse 10 -5\ncell 7 13\n"
                     "pixel 3 4\nasync 5\npress left\nrelease Right\nclick right Ctrl+Shift\n"
                     "click both\nsnapshot after\nkey Ctrl+P\n",
    "keys": "key Ctrl+Enter\nkey Shift+Tab\nkey F10\nkey Alt+A\nkey #\nkey +   # plus\nkey Ctrl++\nkey esc\n",
    "type_rest": "type x #1 \xc3\xa9 \xc3\xbc\ntype  two blanks\n\ntype\n",
    "timing": "wait 0\nwait 4294967295\nasync 0\nkey a\nasync 70000\nwait 5\nclick left\n",
    "crlf": "key Enter\r\ntype abc\r\nsnapshot s\r\n",
    "bad_line": "key a\n# fine\nkee Enter\nkey b\n",
    "bad_numbers": "mouse 99999999999 1\ncell 0 5\npixel -1 0\n",
}


def write(directory, name, text):
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "seed_" + name), "wb") as f:
        f.write(text.encode("latin-1"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus"
    for name, text in FONTS.items():
        write(os.path.join(root, "font"), name, text)
    for name, text in SCRIPTS.items():
        write(os.path.join(root, "script"), name, text)


if __name__ == "__main__":
    main()
