#!/usr/bin/env python3
"""Regenerates the port's font data from installed Debian font packages.

Run from anywhere:   python3 tools/make_fonts.py
Needs the packages unifont, xfonts-base, xfonts-75dpi and pcf2bdf (the build
itself needs none of them). Writes, relative to the repository root:
  data/cp437-8x8.bdf, data/cp437-8x14.bdf, data/cp437-8x16.bdf
      code page 437 screen fonts, ENCODING = the code page code;
  src/pc/rom_font_data.cpp
      the same three fonts as C++ tables behind pc::rom_font(height);
  data/helvb.fon
      the bold Helvetica bitmap fonts, one complete BDF after another;
  data/LICENSE-cp437-fonts.txt, data/LICENSE-helvb.txt
      the licence texts of the source fonts, from the packages' copyright files.
Standard library only; external programs run with argument vectors.
"""

import gzip
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
UNIFONT_HEX = pathlib.Path("/usr/share/unifont/unifont.hex")
MISC_DIR = pathlib.Path("/usr/share/fonts/X11/misc")
DPI75_DIR = pathlib.Path("/usr/share/fonts/X11/75dpi")
DOC_DIR = pathlib.Path("/usr/share/doc")
HELV_SIZES = (8, 10, 12, 14, 18, 24)
WIDTH = 8
HEIGHTS = (8, 14, 16)
# Rows below the baseline, for the BDF metrics only.
DESCENT = {8: 1, 14: 3, 16: 2}

# Unicode of each code page 437 code; 0 and 0xFF are blanks.
CP437 = [0x0000,
         0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,
         0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
         0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
         0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]
CP437 += list(range(0x20, 0x7F)) + [0x2302]
CP437 += [
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0]
assert len(CP437) == 256
BLANKS = (0x00, 0x20, 0xFF)
# Symbols whose squeezed 16-line glyph reads better at 8 lines than the
# narrow native one.
SQUEEZE_AT_8 = range(0x01, 0x0E)

# Box drawing arms (up, down, left, right): 0 none, 1 single, 2 double.
BOX_ARMS = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0),
    0xB6: (2, 2, 1, 0), 0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0),
    0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0), 0xBB: (0, 2, 2, 0),
    0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1),
    0xC2: (0, 1, 1, 1), 0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1),
    0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2), 0xC7: (2, 2, 0, 1),
    0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2),
    0xCE: (2, 2, 2, 2), 0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1),
    0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1), 0xD3: (2, 0, 0, 1),
    0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0),
    0xDA: (0, 1, 0, 1)}
# Light shade, medium shade, dark shade: two alternating rows.
SHADES = {0xB0: (0x88, 0x22), 0xB1: (0xAA, 0x55), 0xB2: (0xEE, 0xBB)}


def run(argv):
    return subprocess.run(argv, check=True, capture_output=True).stdout


def pcf_to_bdf(path):
    """BDF text of a .pcf.gz font, through pcf2bdf."""
    with tempfile.TemporaryDirectory() as tmp:
        pcf = pathlib.Path(tmp) / "font.pcf"
        pcf.write_bytes(gzip.decompress(path.read_bytes()))
        out = pathlib.Path(tmp) / "font.bdf"
        run(["pcf2bdf", "-o", str(out), str(pcf)])
        return out.read_text(encoding="latin-1")


def parse_bdf(text):
    """Glyphs of a BDF font as {encoding: (bbx, rows)}, with its ascent."""
    glyphs = {}
    ascent = 0
    lines = iter(text.splitlines())
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] == "FONT_ASCENT":
            ascent = int(words[1])
        elif words[0] == "STARTCHAR":
            encoding, bbx, rows = -1, None, []
            for line in lines:
                words = line.split()
                if words[0] == "ENCODING":
                    encoding = int(words[1])
                elif words[0] == "BBX":
                    bbx = tuple(int(w) for w in words[1:5])
                elif words[0] == "BITMAP":
                    for line in lines:
                        if line.strip() == "ENDCHAR":
                            break
                        rows.append(int(line.strip(), 16))
                    break
            glyphs[encoding] = (bbx, rows)
    return glyphs, ascent


def place_bdf_glyph(glyph, ascent, height, top):
    """An 8-wide cell of `height` rows from a BDF glyph; `top` blank rows
    above the font's ascent line keep its baseline where the cell wants it."""
    (w, h, xoff, yoff), rows = glyph
    nbytes = (w + 7) // 8
    cell = [0] * height
    first = top + ascent - (h + yoff)
    for i, value in enumerate(rows):
        y = first + i
        if not 0 <= y < height:
            continue
        bits = value << (8 * (1 - nbytes)) if nbytes <= 1 else value >> (8 * (nbytes - 1))
        # Shift by the glyph's left offset; 8 pixels is the whole cell.
        bits = bits >> xoff if xoff >= 0 else bits << -xoff
        cell[y] = bits & 0xFF
    return cell


def load_unifont():
    """Unifont's 8x16 glyphs as {codepoint: 16 rows}."""
    glyphs = {}
    for line in UNIFONT_HEX.read_text(encoding="ascii").splitlines():
        code, _, hexrows = line.partition(":")
        if len(hexrows) == 32:
            glyphs[int(code, 16)] = [int(hexrows[i:i + 2], 16) for i in range(0, 32, 2)]
    return glyphs


def shrink(rows, height):
    """A 16-row glyph squeezed to `height` rows, for codes without a native
    glyph: blank margin rows go first, then neighbouring rows are merged."""
    rows = list(rows)
    while len(rows) > height and rows[0] == 0 and rows[-1] == 0:
        rows = rows[1:-1]
    while len(rows) > height and rows[0] == 0:
        rows = rows[1:]
    while len(rows) > height and rows[-1] == 0:
        rows = rows[:-1]
    if len(rows) <= height:
        pad = height - len(rows)
        return [0] * (pad // 2) + rows + [0] * (pad - pad // 2)
    out = []
    for i in range(height):
        a = i * len(rows) // height
        b = max(a + 1, (i + 1) * len(rows) // height)
        value = 0
        for r in rows[a:b]:
            value |= r
        out.append(value)
    return out


def box_glyph(arms, height):
    """A box-drawing glyph drawn by rule so that its lines meet the cell edges
    at the same rows and columns in every glyph of the font."""
    up, down, left, right = arms
    cx, cy = 4, height // 2 - 1
    last_x, last_y = WIDTH - 1, height - 1
    vert = max(up, down)
    horiz = max(left, right)
    on = set()

    def hline(y, x0, x1):
        on.update((x, y) for x in range(min(x0, x1), max(x0, x1) + 1))

    def vline(x, y0, y1):
        on.update((x, y) for y in range(min(y0, y1), max(y0, y1) + 1))

    # Double arms: a road three pixels wide minus its middle channel; it
    # reaches past the centre when it meets another double road.
    channel = set()
    reach = 1 if vert == 2 else 0
    for style, edge, sign in ((left, 0, -1), (right, last_x, 1)):
        if style == 2:
            end = cx - sign * reach
            for y in (cy - 1, cy, cy + 1):
                hline(y, edge, end)
            channel.update((x, cy) for x in range(min(edge, cx), max(edge, cx) + 1))
    reach = 1 if horiz == 2 else 0
    for style, edge, sign in ((up, 0, -1), (down, last_y, 1)):
        if style == 2:
            end = cy - sign * reach
            for x in (cx - 1, cx, cx + 1):
                vline(x, edge, end)
            channel.update((cx, y) for y in range(min(edge, cy), max(edge, cy) + 1))
    on -= channel

    # Single arms run to the centre, or to the near or far line of a double
    # crossing when nothing continues them on the other side.
    def single_end(opposite, across_a, across_b, centre, sign):
        across = max(across_a, across_b)
        if across == 2 and opposite == 0:
            through = across_a and across_b
            return centre + (sign if through else -sign)
        return centre

    if left == 1:
        hline(cy, 0, single_end(right, up, down, cx, -1))
    if right == 1:
        hline(cy, last_x, single_end(left, up, down, cx, 1))
    if up == 1:
        vline(cx, 0, single_end(down, left, right, cy, -1))
    if down == 1:
        vline(cx, last_y, single_end(up, left, right, cy, 1))

    cell = [0] * height
    for x, y in on:
        cell[y] |= 0x80 >> x
    return cell


def rule_glyph(code, height):
    """Box drawing, shades and blocks, or None for other codes."""
    if code in BOX_ARMS:
        return box_glyph(BOX_ARMS[code], height)
    if code in SHADES:
        even, odd = SHADES[code]
        return [even if y % 2 == 0 else odd for y in range(height)]
    half = height // 2
    if code == 0xDB:
        return [0xFF] * height
    if code == 0xDC:
        return [0] * half + [0xFF] * (height - half)
    if code == 0xDD:
        return [0xF0] * height
    if code == 0xDE:
        return [0x0F] * height
    if code == 0xDF:
        return [0xFF] * half + [0] * (height - half)
    return None


def load_native(name, height, top, shift=0):
    """{codepoint: cell} from an X11 misc font, `top` rows added above it and
    every glyph moved `shift` pixels right."""
    glyphs, ascent = parse_bdf(pcf_to_bdf(MISC_DIR / f"{name}.pcf.gz"))
    return {code: [row >> shift for row in place_bdf_glyph(g, ascent, height, top)]
            for code, g in glyphs.items()}


def fit_to_cell(code, cell):
    """Glyphs that join their neighbours reach the cell edges: the integral
    halves stack, and the inverse bullet and circle stay solid around."""
    cell = list(cell)
    ink = [y for y, row in enumerate(cell) if row]
    if not ink:
        return cell
    first, last = ink[0], ink[-1]
    if code == 0xF4:
        cell[last + 1:] = [cell[last]] * (len(cell) - last - 1)
    elif code == 0xF5:
        cell[:first] = [cell[first]] * first
    elif code in (0x08, 0x0A):
        cell[:first] = [0xFF] * first
        cell[last + 1:] = [0xFF] * (len(cell) - last - 1)
    return cell


def build_fonts():
    """The three screen fonts as {height: [256 cells]}, and which source
    each cell came from."""
    unifont = load_unifont()
    # Native glyphs first, in order of preference, for each height.
    native = {
        8: [("clR8x8", load_native("clR8x8", 8, 0), True),
            ("5x8", load_native("5x8", 8, 0, shift=2), False)],
        14: [("8x13", load_native("8x13", 14, 1), False)],
        16: [],
    }
    fonts, origin = {}, {}
    for height in HEIGHTS:
        cells, where = [], []
        for code, uni in enumerate(CP437):
            cell, source = None, None
            if code in BLANKS:
                cell, source = [0] * height, "blank"
            if cell is None:
                cell = rule_glyph(code, height)
                source = "rule" if cell else None
            if cell is None and not (height == 8 and code in SQUEEZE_AT_8):
                for name, glyphs, ascii_only in native[height]:
                    if ascii_only and not 0x21 <= uni <= 0x7E:
                        continue
                    if uni in glyphs and any(glyphs[uni]):
                        cell, source = glyphs[uni], name
                        break
            if cell is None and uni in unifont:
                rows = unifont[uni]
                cell = rows if height == 16 else shrink(rows, height)
                source = "unifont" if height == 16 else "unifont, shrunk"
            if cell is None:
                sys.exit(f"no glyph for code {code:#04x} (U+{uni:04X}) at height {height}")
            cells.append(fit_to_cell(code, cell))
            where.append(source)
        fonts[height], origin[height] = cells, where
    return fonts, origin


def write_bdf(path, height, cells):
    descent = DESCENT[height]
    out = [
        "STARTFONT 2.1",
        f"FONT -velmora-cp437-medium-r-normal--{height}-{height * 10}-75-75-c-80-ibm-cp437",
        "COMMENT Generated by tools/make_fonts.py; see data/README.md.",
        f"SIZE {height} 75 75",
        f"FONTBOUNDINGBOX {WIDTH} {height} 0 {-descent}",
        "STARTPROPERTIES 8",
        'FAMILY_NAME "cp437"',
        'WEIGHT_NAME "Medium"',
        f"PIXEL_SIZE {height}",
        "SPACING \"C\"",
        'CHARSET_REGISTRY "IBM"',
        'CHARSET_ENCODING "CP437"',
        f"FONT_ASCENT {height - descent}",
        f"FONT_DESCENT {descent}",
        "ENDPROPERTIES",
        f"CHARS {len(cells)}",
    ]
    for code, cell in enumerate(cells):
        out += [f"STARTCHAR U+{CP437[code]:04X}", f"ENCODING {code}",
                f"SWIDTH {WIDTH * 72000 // (height * 75)} 0", f"DWIDTH {WIDTH} 0",
                f"BBX {WIDTH} {height} 0 {-descent}", "BITMAP"]
        out += [f"{row:02X}" for row in cell]
        out.append("ENDCHAR")
    out.append("ENDFONT")
    path.write_text("\n".join(out) + "\n", encoding="ascii")


def write_cpp(path, fonts):
    out = [
        "// Generated by tools/make_fonts.py; do not edit, run the tool again.",
        "// Code page 437 screen fonts, 8 pixels wide, one byte a scan line with",
        "// bit 7 leftmost, 256 glyphs in code order. Sources: GNU Unifont (8x16),",
        "// the X11 misc fonts clR8x8, 5x8 and 8x13; box drawing, shades and blocks",
        "// drawn by rule. Licences in data/LICENSE-cp437-fonts.txt.",
        "#include <cstdint>",
        "",
        "namespace pc {",
        "",
        "namespace {",
    ]
    for height in HEIGHTS:
        out.append("")
        out.append(f"constexpr uint8_t FONT_8X{height}[256 * {height}] = {{")
        for code, cell in enumerate(fonts[height]):
            rows = ", ".join(f"0x{row:02X}" for row in cell)
            out.append(f"    {rows},  // 0x{code:02X}")
        out.append("};")
    out += [
        "",
        "}  // namespace",
        "",
        "const uint8_t* rom_font(int height) {",
        "    if (height == 8) return FONT_8X8;",
        "    if (height == 14) return FONT_8X14;",
        "    return FONT_8X16;",
        "}",
        "",
        "}  // namespace pc",
    ]
    path.write_text("\n".join(out) + "\n", encoding="ascii")


def write_helvetica(path):
    """Every bold Helvetica size, each a complete BDF, one after another."""
    parts = []
    for size in HELV_SIZES:
        text = pcf_to_bdf(DPI75_DIR / f"helvB{size:02d}-ISO8859-1.pcf.gz")
        text = text.strip() + "\n"
        if not text.startswith("STARTFONT") or not text.rstrip().endswith("ENDFONT"):
            sys.exit(f"helvB{size:02d}: not a complete BDF font")
        pixel = [l for l in text.splitlines() if l.startswith("PIXEL_SIZE ")]
        family = [l for l in text.splitlines() if l.startswith("FAMILY_NAME ")]
        if pixel != [f"PIXEL_SIZE {size}"] or family != ['FAMILY_NAME "Helvetica"']:
            sys.exit(f"helvB{size:02d}: unexpected {pixel} {family}")
        parts.append(text)
    path.write_text("".join(parts), encoding="latin-1")
    check_font_file(path, len(HELV_SIZES))


def check_font_file(path, expected):
    """Each font in the file must be whole, so a reader can take them in turn."""
    fonts, inside, chars, glyphs = 0, False, 0, 0
    for line in path.read_text(encoding="latin-1").splitlines():
        word = line.split()[0] if line.split() else ""
        if word == "STARTFONT":
            if inside:
                sys.exit(f"{path}: STARTFONT inside a font")
            inside, chars, glyphs = True, 0, 0
        elif word == "CHARS":
            chars = int(line.split()[1])
        elif word == "STARTCHAR":
            glyphs += 1
        elif word == "ENDFONT":
            if not inside or chars != glyphs:
                sys.exit(f"{path}: font {fonts + 1} is not complete")
            inside, fonts = False, fonts + 1
    if inside or fonts != expected:
        sys.exit(f"{path}: {fonts} complete fonts, expected {expected}")


def copyright_sections(path, names):
    """The sections of a Debian copyright file that start with one of
    `names` (lines like "font-misc-misc/COPYING:"), up to the next section."""
    out, keep = [], False
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("font-") and line.endswith(":"):
            keep = line in names
        elif line.startswith("vim:"):
            keep = False
        if keep:
            out.append(line)
    return "\n".join(out).rstrip() + "\n"


def write_licences(data):
    helv = DOC_DIR / "xfonts-75dpi" / "copyright"
    (data / "LICENSE-helvb.txt").write_text(
        "helvb.fon is converted from the Helvetica Bold bitmap fonts (helvB*)\n"
        "of Debian's xfonts-75dpi package. Their notice, from\n"
        f"{helv}:\n\n" + copyright_sections(helv, ["font-adobe-75dpi:"]),
        encoding="utf-8")
    unifont = DOC_DIR / "unifont" / "copyright"
    base = DOC_DIR / "xfonts-base" / "copyright"
    (data / "LICENSE-cp437-fonts.txt").write_text(
        "The cp437-8x*.bdf screen fonts and src/pc/rom_font_data.cpp are built\n"
        "from GNU Unifont (Debian package unifont) and from the X11 misc fonts\n"
        "clR8x8 (font-schumacher-misc), 5x8 and 8x13 (font-misc-misc) of Debian's\n"
        "xfonts-base package; box drawing, shade and block glyphs are drawn by\n"
        "rule. The licences follow.\n\n"
        f"==== GNU Unifont, from {unifont} ====\n\n"
        + unifont.read_text(encoding="utf-8").rstrip() + "\n\n"
        f"==== X11 misc fonts, from {base} ====\n\n"
        + copyright_sections(base, ["font-misc-misc/COPYING:",
                                    "font-schumacher-misc/COPYING:"]),
        encoding="utf-8")


def main():
    fonts, origin = build_fonts()
    data = ROOT / "data"
    data.mkdir(exist_ok=True)
    for height in HEIGHTS:
        write_bdf(data / f"cp437-8x{height}.bdf", height, fonts[height])
    write_cpp(ROOT / "src" / "pc" / "rom_font_data.cpp", fonts)
    write_helvetica(data / "helvb.fon")
    write_licences(data)
    if "-v" in sys.argv:
        for height in HEIGHTS:
            for code, source in enumerate(origin[height]):
                print(f"{height:2d} 0x{code:02X} U+{CP437[code]:04X} {source}")


if __name__ == "__main__":
    main()
