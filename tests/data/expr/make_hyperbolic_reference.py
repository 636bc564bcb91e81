#!/usr/bin/env python3
"""Writes hyperbolic_reference.csv: reference values of the inverse hyperbolic
functions computed by mpmath (asinh, acosh, atanh) at 50 decimal digits and
rounded to 17 significant digits, over their whole domain: tiny and huge
arguments, both signs, and the neighbourhoods of 1 where acosh and atanh
cancel. Each value is taken at the double nearest to x. Needs python3-mpmath only to regenerate the file; the tests read the
committed CSV.

Columns: relation (as velmora-calc takes it, in algebraic notation), x, value.
"""
import mpmath

mpmath.mp.dps = 50

ASINH_XS = ["-1e300", "-1e200", "-1e8", "-6.59705e7", "-10000", "-3", "-1", "-0.5", "-1e-5",
            "-1e-10", "-1e-300", "1e-310", "1e-10", "1e-5", "0.001", "0.5", "1", "2.5", "10",
            "12345.678", "1e8", "1e15", "1e200", "1.7e308"]
ACOSH_XS = ["1", "1.0000000001", "1.000001", "1.001", "1.5", "2", "10", "10000", "6.59705e7",
            "1e8", "1e15", "1e200", "1.7e308"]
ATANH_XS = ["-0.9999999999", "-0.999", "-0.5", "-0.1", "-1e-5", "-1e-10", "-1e-300", "1e-310",
            "1e-10", "1e-5", "0.001", "0.1", "0.5", "0.75", "0.999", "0.9999999999",
            "0.99999999999999989"]


def at(x):
    """The double that the text x reads as, exactly: near 1 acosh and atanh
    change fast, so the reference is taken at the argument the program sees."""
    return mpmath.mpf(float(x))


rows = []
rows += [("asinh(x)", x, mpmath.asinh(at(x))) for x in ASINH_XS]
rows += [("acosh(x)", x, mpmath.acosh(at(x))) for x in ACOSH_XS]
rows += [("atanh(x)", x, mpmath.atanh(at(x))) for x in ATANH_XS]

with open("hyperbolic_reference.csv", "w") as out:
    out.write("# inverse hyperbolic functions by mpmath %s at %d digits; make_hyperbolic_reference.py\n"
              % (mpmath.__version__, mpmath.mp.dps))
    for relation, x, value in rows:
        out.write("%s;%s;%s\n" % (relation, x, mpmath.nstr(value, 17, min_fixed=0, max_fixed=0)))
