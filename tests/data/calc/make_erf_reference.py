#!/usr/bin/env python3
"""Prints the table of ERF and ERFC reference values held in tests/engine/calc_library_test.cpp
(ErfAndErfcMatchReferenceValuesToFifteenDigits).

Each argument is first rounded to the 80-bit extended value the calculator reads (as in
make_reference.py beside this script), and the functions are computed twice at 60 digits and
more: with Python's decimal module, by the power series below 3 and by the continued fraction
of erfc from 3 on, and, where mpmath is installed, by mpmath.erf and mpmath.erfc. The two must
agree to 40 digits. The expected text is the calculator's 15-digit format (format_value).
An argument whose true value lies too close to a rounding boundary of the 15 printed digits is
refused, since a value correct to some units of the last extended place could print either way.

Run it from anywhere: python3 make_erf_reference.py
"""
import os
import sys
from decimal import Decimal as D, getcontext

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_reference import dec, format_value, to_extended  # noqa: E402

getcontext().prec = 80


def pi():
    # Machin's formula at the working precision.
    def atan_inv(n):
        total, power, k, n2 = D(0), D(1) / n, 1, n * n
        while power / k > D(10) ** -(getcontext().prec + 5):
            total += power / k if (k // 2) % 2 == 0 else -power / k
            power /= n2
            k += 2
        return total
    return 4 * (4 * atan_inv(5) - atan_inv(239))


def erf_series(x):
    # 2/sqrt(pi) * sum (-1)^n x^(2n+1) / (n! (2n+1)); the terms grow to about e^(x^2) before
    # they fall, so the sum runs at enough extra digits to lose them.
    saved = getcontext().prec
    getcontext().prec = saved + 20 + int(float(x * x) / 2.3)
    total, term, n = D(0), x, 0
    while n < 5 or abs(term) > D(10) ** -(getcontext().prec + 5):
        total += term / (2 * n + 1)
        n += 1
        term = -term * x * x / n
    result = 2 / pi().sqrt() * total
    getcontext().prec = saved
    return +result


def erfc_fraction(a):
    # erfc a = e^(-a^2) / sqrt(pi) / (a + (1/2)/(a + 1/(a + (3/2)/(a + ...)))), a > 0, read
    # from a depth far beyond what a >= 3 needs, twice, to see that it has settled.
    def tail(depth):
        t = a
        for k in range(depth, 0, -1):
            t = a + D(k) / 2 / t
        return t
    depth = 400
    t = tail(depth)
    assert abs(tail(2 * depth) / t - 1) < D(10) ** -60, a
    return (-(a * a)).exp() / pi().sqrt() / t


def erf_decimal(x):
    a = abs(x)
    if a < 3:
        return erf_series(x)
    value = 1 - erfc_fraction(a)
    return value if x > 0 else -value


def erfc_decimal(x):
    a = abs(x)
    if a < 3:
        return 1 - erf_series(x)
    tail = erfc_fraction(a)
    return tail if x > 0 else 2 - tail


def by_mpmath(name, x):
    try:
        import mpmath
    except ImportError:
        return None
    mpmath.mp.dps = 80
    value = (mpmath.erf if name == "ERF" else mpmath.erfc)(mpmath.mpf(x.numerator) / x.denominator)
    return D(mpmath.nstr(value, 70, min_fixed=1, max_fixed=0))


ARGUMENTS = [
    "1E-4000", "1E-300", "1E-20", "1E-10", "1E-5", "0.001", "0.01", "0.05", "0.1", "0.2", "0.25", "0.3",
    "0.4", "0.47", "0.5", "0.6", "0.7", "0.75", "0.8", "0.9", "1", "1.1", "1.2", "1.25", "1.3", "1.4",
    "1.45", "1.49", "1.5", "1.51", "1.6", "1.75", "1.9", "2", "2.2", "2.5", "2.75", "3", "3.25", "3.5",
    "3.75", "3.99", "4", "4.01", "4.25", "4.5", "5", "5.5", "6", "6.5", "7", "8", "9", "10", "12",
    "15", "20", "25", "26.5", "27", "30", "40", "50", "60", "75", "90", "100", "105", "106.5",
]


def main():
    refused = []
    rows = []
    for text in ARGUMENTS:
        for sign in ("", "-"):
            x = to_extended(sign + text)
            for name in ("ERF", "ERFC"):
                # erf(-x) is -erf(x) and prints the same digits; only erfc is worth both signs
                # once it is not 2 or 1 to the printed digits.
                if sign and name == "ERF" and text not in ("0.5", "1", "2.5", "4.5"):
                    continue
                value = (erf_decimal if name == "ERF" else erfc_decimal)(dec(x))
                check = by_mpmath(name, x)
                if check is not None and value != 0:
                    assert abs(check / value - 1) < D(10) ** -40, (name, sign + text, value, check)
                printed = format_value(+value)
                for nudge in (D(1) - D("1e-17"), D(1) + D("1e-17")):
                    if format_value(+(value * nudge)) != printed:
                        refused.append("%s(%s%s)" % (name, sign, text))
                rows.append('{"%s(%s%s)", "%s"}' % (name, sign, text, printed))
    if refused:
        sys.exit("too close to a rounding boundary of the printed digits: " + " ".join(refused))
    line = "     "
    for row in rows:
        if len(line) + len(row) + 2 > 116:
            print(line)
            line = "     "
        line += " " + row + ","
    print(line)


if __name__ == "__main__":
    main()
