#!/usr/bin/env python3
"""Prints glyphs of a generated BDF font as ASCII art, side by side.

Usage: python3 tools/show_font.py data/cp437-8x16.bdf C9 CD BB BA C8 BC DB 82
(codes in hexadecimal; no codes prints the whole font, 16 to a row).
"""

import sys


def read_cells(path):
    cells, rows, encoding, in_bitmap = {}, [], None, False
    for line in open(path, encoding="latin-1"):
        word = line.split()[0] if line.split() else ""
        if word == "ENCODING":
            encoding = int(line.split()[1])
        elif word == "BITMAP":
            rows, in_bitmap = [], True
        elif word == "ENDCHAR":
            cells[encoding], in_bitmap = rows, False
        elif in_bitmap:
            rows.append(int(word, 16))
    return cells


def show(cells, codes):
    print("  ".join(f"{c:02X}".ljust(8) for c in codes))
    for y in range(len(cells[codes[0]])):
        print("  ".join("".join("#" if cells[c][y] & (0x80 >> x) else "."
                                for x in range(8)) for c in codes))
    print()


def main():
    cells = read_cells(sys.argv[1])
    codes = [int(a, 16) for a in sys.argv[2:]] or list(range(256))
    for i in range(0, len(codes), 16):
        show(cells, codes[i:i + 16])


if __name__ == "__main__":
    main()
