#!/usr/bin/env python3
"""Writes bessel_reference.csv: reference values of the Bessel functions of
the first and second kind, computed by mpmath (besselj, bessely) at 50 decimal
digits and rounded to 17 significant digits. Needs python3-mpmath only to
regenerate the file; the tests read the committed CSV.

Columns: relation (as velmora-calc takes it, in algebraic notation), x, value.
"""
import mpmath

mpmath.mp.dps = 50

XS = ["0.1", "0.5", "1", "2", "2.5", "5", "7.25", "10", "25.5", "100"]
ORDERS = [-3, -1, 0, 1, 2, 5, 10]
NX = ["0.5", "3", "12.5", "50"]

rows = []
for x in XS:
    rows.append(("j_0(x)", x, mpmath.besselj(0, mpmath.mpf(x))))
    rows.append(("j_1(x)", x, mpmath.besselj(1, mpmath.mpf(x))))
    rows.append(("y_0(x)", x, mpmath.bessely(0, mpmath.mpf(x))))
    rows.append(("y_1(x)", x, mpmath.bessely(1, mpmath.mpf(x))))
for n in ORDERS:
    for x in NX:
        rows.append(("j_n(%d, x)" % n, x, mpmath.besselj(n, mpmath.mpf(x))))
        rows.append(("y_n(%d, x)" % n, x, mpmath.bessely(n, mpmath.mpf(x))))

with open("bessel_reference.csv", "w") as out:
    out.write("# Bessel functions by mpmath %s at %d digits; make_bessel_reference.py\n"
              % (mpmath.__version__, mpmath.mp.dps))
    for relation, x, value in rows:
        out.write("%s;%s;%s\n" % (relation, x, mpmath.nstr(value, 17, min_fixed=-1, max_fixed=-1)))
