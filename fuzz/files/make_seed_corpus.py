#!/usr/bin/env python3
"""Writes the seed corpora of fuzz_pcx and fuzz_relation_file.

PCX seeds: small files of every layout the reader takes (one plane of 1, 2
and 8 bits, several planes of 1 bit, with and without the 256-colour palette
after the image) and damaged ones (cut short, runs across lines, runs of 0,
impossible sizes). Relation seeds: whole records, records breaking their
limits, and files of the wrong size.

    python3 fuzz/files/make_seed_corpus.py fuzz/corpus
"""
import math
import os
import struct
import sys


def rle(data):
    out = bytearray()
    i = 0
    while i < len(data):
        count = 1
        while count < 63 and i + count < len(data) and data[i + count] == data[i]:
            count += 1
        if count > 1 or data[i] >= 0xC0:
            out.append(0xC0 | count)
        out.append(data[i])
        i += count
    return bytes(out)


def header(bits=1, planes=1, x_max=15, y_max=3, bpl=2, version=5, encoding=1, manufacturer=10,
           palette=b"\0\0\0\xff\xff\xff", x_min=0, y_min=0):
    h = bytearray(128)
    h[0:4] = bytes([manufacturer, version, encoding, bits])
    h[4:16] = struct.pack("<6H", x_min, y_min, x_max, y_max, 80, 80)
    h[16:16 + len(palette)] = palette
    h[65] = planes
    h[66:74] = struct.pack("<4H", bpl, 1, 640, 480)
    return bytes(h)


def pcx(lines, **fields):
    return header(**fields) + b"".join(rle(bytes(line)) for line in lines)


def trailer(marker=12):
    return bytes([marker]) + bytes(v for i in range(256) for v in (i, 255 - i, i // 2))


ONE_BIT = [[0xF0, 0x0F], [0x0F, 0xF0], [0xFF, 0x00], [0x00, 0xFF]]
PLANES = [[0x80, 0, 0x40, 0, 0x20, 0, 0x10, 0], [0xFF, 0, 0, 0, 0xFF, 0, 0, 0]]


def pcx_seeds():
    good = pcx(ONE_BIT)
    eight = pcx([[1, 2, 200, 255], [0, 0, 7, 9]], bits=8, x_max=3, y_max=1, bpl=4)
    planes = pcx(PLANES, planes=4, x_max=7, y_max=1)
    return {
        "one_bit": good,
        "one_bit_version_2_black_palette": pcx(ONE_BIT, version=2, palette=b""),
        "one_bit_version_3": pcx(ONE_BIT, version=3),
        "one_bit_with_trailer": good + trailer(),
        "two_bit": pcx([[0x1B, 0xE4], [0xFF, 0x00]], bits=2, x_max=7, y_max=1),
        "eight_bit_trailer": eight + trailer(),
        "eight_bit_no_trailer": eight,
        "eight_bit_wrong_marker": eight + trailer(13),
        "eight_bit_trailer_cut": (eight + trailer())[:-100],
        "four_planes": planes,
        "four_planes_with_trailer": planes + trailer(),
        "four_planes_odd_width": pcx([[0xFF, 0x80, 0xEE, 0, 0x55, 0x80, 0, 0x80, 0xAA, 0, 0x80, 0]],
                                     planes=4, x_max=8, y_max=0, bpl=3),
        "three_planes": pcx([[0x80, 0, 0x40, 0, 0x20, 0]], planes=3, x_max=7, y_max=0),
        "eight_planes": pcx([[0x80, 0] * 8], planes=8, x_max=7, y_max=0),
        "cut_mid_run": header() + bytes([0xC1, 0xF0, 0x0F, 0xC5]),
        "cut_after_count": header() + bytes([0xC1, 0xF0, 0x0F, 0x0F, 0xC1]),
        "run_across_lines": header() + bytes([0xC3, 0xF0, 0x0F, 0xC1, 0xFF, 0x00, 0x00, 0xC1, 0xFF]),
        "run_of_zero": header() + bytes([0xC0, 0x55]) + rle(bytes(sum(ONE_BIT, []))),
        "huge_in_200_bytes": (header(x_max=65535, y_max=65535, bpl=8192) + rle(bytes(sum(ONE_BIT, []))))
        .ljust(200, b"\0"),
        "corner_not_zero": pcx(ONE_BIT, x_min=100, x_max=115, y_min=50, y_max=53),
        "bytes_per_line_small": header(bpl=1) + rle(bytes([0xF0, 0x0F, 0xFF, 0x00])),
        "bytes_per_line_odd": pcx([[0xF0, 0x0F, 0xAA]] * 2, bpl=3, y_max=1),
        "bytes_per_line_huge": pcx(ONE_BIT, bpl=65535),
        "bytes_per_line_zero": pcx(ONE_BIT, bpl=0),
        "x_max_below_x_min": pcx(ONE_BIT, x_min=20),
        "bits_3": pcx(ONE_BIT, bits=3),
        "planes_16": pcx(ONE_BIT, planes=16),
        "encoding_0": pcx(ONE_BIT, encoding=0),
        "wrong_manufacturer": pcx(ONE_BIT, manufacturer=0),
        "empty": b"",
        "one_byte": b"\x0a",
        "header_127_bytes": good[:127],
    }


def relation(count=2, h=0, v=1, text=b"x^2+y^2<16", flags=1, area=(-10.0, -7.5, 10.0, 7.5), names=None,
             signature=b"R\0"):
    r = bytearray(signature)
    r += struct.pack("<4d", *area)
    r += bytes([8, 6, 2, count, h, v])
    r += text.ljust(202, b"\0")[:202]
    r += struct.pack("<H", flags)
    names = names or [b"x", b"y"]
    for i in range(10):
        name = names[i] if i < len(names) else b""
        r += name.ljust(20, b"\0")[:20] + struct.pack("<d", 0.5 * i)
    assert len(r) == 524
    return bytes(r)


def relation_seeds():
    good = relation()
    return {
        "circle": good,
        "rpn_three_variables": relation(3, 2, 0, b"x 2 ^ a * y -", 7, names=[b"a", b"y", b"x"]),
        "count_above_ten": relation(count=200),
        "indexes_off_the_table": relation(h=10, v=255),
        "text_unterminated": relation(text=b"x" * 202),
        "name_unterminated": relation(names=[b"n" * 20, b"y"]),
        "odd_doubles": relation(area=(math.nan, math.inf, -math.inf, 5e-324)),
        "all_zero": bytes(524),
        "all_ff": b"\xff" * 524,
        "r_then_ff": b"R" + b"\xff" * 523,
        "short_523": good[:523],
        "long_525": good + b"\xaa",
        "empty": b"",
    }


def write(directory, seeds):
    os.makedirs(directory, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(directory, "seed_" + name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus"
    write(os.path.join(root, "pcx"), pcx_seeds())
    write(os.path.join(root, "relation_file"), relation_seeds())
