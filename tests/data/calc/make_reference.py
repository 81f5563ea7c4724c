#!/usr/bin/env python3
"""Writes reference.tsv: calculator expressions with their values computed in high precision
(Python's decimal module, 120 digits) and written in the calculator's 15-digit format.

Each numeric argument is first rounded to the 80-bit extended value the calculator reads
(64-bit significand, round to nearest even), so the reference is the function of exactly that
number. Columns: expression, expected text, tolerance. Tolerance 0 means the text must match
digit for digit; a positive tolerance would be a relative bound, for a formula that cannot give
more (none is left).

Run it from anywhere: python3 make_reference.py > reference.tsv
"""
import math
import sys
from decimal import Decimal as D, getcontext, ROUND_HALF_EVEN
from fractions import Fraction as F

getcontext().prec = 120


def compute_pi():
    # Machin: pi/4 = 4 atan(1/5) - atan(1/239), each by its alternating series.
    def atan_inv(n):
        total, power, k, n2 = D(0), D(1) / n, 1, n * n
        while True:
            term = power / k
            if term < D(10) ** -(getcontext().prec + 5):
                return total
            total += term if (k // 2) % 2 == 0 else -term
            power /= n2
            k += 2
    return 4 * (4 * atan_inv(5) - atan_inv(239))


PI = compute_pi()


def to_extended(text):
    """The nearest 80-bit extended value to a decimal text, as a Fraction."""
    value = F(text)
    if value == 0:
        return value
    sign = -1 if value < 0 else 1
    value = abs(value)
    shift = value.numerator.bit_length() - value.denominator.bit_length() - 64
    while True:
        scaled = value / F(2) ** shift if shift >= 0 else value * F(2) ** -shift
        if scaled >= 2 ** 64:
            shift += 1
        elif scaled < 2 ** 63:
            shift -= 1
        else:
            break
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > F(1, 2) or (rest == F(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * F(whole) * (F(2) ** shift)


def dec(fraction):
    return D(fraction.numerator) / D(fraction.denominator)


def sin(x):
    x = x % (2 * PI)
    if x > PI:
        x -= 2 * PI
    total, term, k = D(0), x, 1
    while abs(term) > D(10) ** -130:
        total += term
        term = -term * x * x / ((k + 1) * (k + 2))
        k += 2
    return total


def cos(x):
    return sin(x + PI / 2)


def atan(x):
    if x < 0:
        return -atan(-x)
    if x > 1:
        return PI / 2 - atan(1 / x)
    halvings = 0
    while x > D("0.1"):
        x = x / (1 + (1 + x * x).sqrt())
        halvings += 1
    total, power, k = D(0), x, 1
    while abs(power) > D(10) ** -130:
        total += power / k if (k // 2) % 2 == 0 else -power / k
        power *= x * x
        k += 2
    return total * (2 ** halvings)


def erf(x):
    # 2/sqrt(pi) * sum (-1)^n x^(2n+1) / (n! (2n+1)), at extra precision for the cancellation.
    with_context = getcontext().prec
    getcontext().prec = 200
    total, term, n = D(0), x, 0
    while abs(term) > D(10) ** -190 or n < 5:
        total += term / (2 * n + 1)
        n += 1
        term = -term * x * x / n
    result = 2 / PI.sqrt() * total
    getcontext().prec = with_context
    return +result


def erfc_fraction(a):
    # erfc a = e^(-a^2) / sqrt(pi) / (a + (1/2)/(a + 1/(a + (3/2)/(a + ...)))) for a > 0, read
    # from a depth far beyond what a >= 3 needs.
    t = a
    for k in range(400, 0, -1):
        t = a + D(k) / 2 / t
    return (-(a * a)).exp() / PI.sqrt() / t


def erfc(x):
    a = abs(x)
    if a >= 3:
        tail = erfc_fraction(a)
        return 2 - tail if x < 0 else tail
    return 1 - erf(x)


def erf_value(x):
    if abs(x) >= 4:
        return 1 - erfc(x)
    return erf(x)


def sinc(x):
    v = x * dec(to_extended(str(PI)))  # the calculator's pi, the extended value
    if abs(v) > D("0.3"):
        return sin(v) / v
    w = v * v
    r = D(1)
    for divisor in (156, 110, 72, 42, 20, 6):
        r = 1 - r * w / divisor
    return r


def ln(x):
    return x.ln()


def quadrant_angle(y, x):
    t = atan(abs(y / x)) if x != 0 else PI / 2
    if y < 0:
        t = -t
    if x < 0:
        t = PI - t
    return t


def atan2(y, x):
    t = quadrant_angle(y, x)
    return t - 2 * PI if t > PI else t


def arctg2(y, x):
    t = quadrant_angle(y, x)
    return t + 2 * PI if t < 0 else t


def power(a, b):
    if b == b.to_integral_value():
        return a ** int(b)
    return (b * a.ln()).exp()


def factorial(n):
    return D(math.factorial(n)) if n > 1 else D(1)


def fibonacci(n):
    a, b = 1, 1
    for _ in range(n - 1):
        a, b = a + b, a
    return D(a)


def whole(text):
    return int(D(text))


ONE = {
    "SIN": sin, "COS": cos, "TAN": lambda x: sin(x) / cos(x), "CTG": lambda x: cos(x) / sin(x),
    "SINC": sinc,
    "ARCSIN": lambda x: atan(x / (1 - x * x).sqrt()) if abs(x) < 1 else PI / 2 * x,
    "ARCCOS": lambda x: PI / 2 - (atan(x / (1 - x * x).sqrt()) if abs(x) < 1 else PI / 2 * x),
    "ARCTG": atan,
    "SINH": lambda x: (x.exp() - (-x).exp()) / 2, "COSH": lambda x: (x.exp() + (-x).exp()) / 2,
    "TANH": lambda x: ((2 * x).exp() - 1) / ((2 * x).exp() + 1),
    "ARSH": lambda x: (x + (x * x + 1).sqrt()).ln() if x >= 0 else -((-x) + (x * x + 1).sqrt()).ln(),
    "ARCH": lambda x: (x + (x * x - 1).sqrt()).ln(),
    "ARTH": lambda x: ((1 + x) / (1 - x)).ln() / 2,
    "SQRT": lambda x: x.sqrt(), "SQR": lambda x: x * x,
    "EXP": lambda x: x.exp(), "DEX": lambda x: (x * D(10).ln()).exp(),
    "LN": ln, "LG": lambda x: x.log10(),
    "ERF": erf_value, "ERFC": erfc,
    "ABS": abs,
}
TWO = {
    "ATAN2": atan2, "ARCTG2": arctg2,
    "LOG": lambda b, x: x.ln() / b.ln(),
    "POWER": power,
}
WHOLE = {
    "FACT": lambda n: factorial(n),
    "FAC1": lambda n: 1 / factorial(n) if n >= 0 else D(0),
    "FACL": lambda n: sum((D(k).ln() for k in range(2, n + 1)), D(0)),
    "C": lambda n, k: D(math.comb(n, k)) if 0 <= k <= n else D(0),
    "CLN": lambda n, k: D(math.comb(n, k)).ln() if 0 <= k <= n else D(0),
    "FIBONACCI": fibonacci,
}

# name, arguments; the arguments are texts as the user would type them.
CASES = [
    ("SIN", ["0.5"]), ("SIN", ["-1.25"]), ("SIN", ["3"]), ("SIN", ["3.14159265358979"]), ("SIN", ["100"]),
    ("SIN", ["1E10"]), ("SIN", ["1E18"]), ("SIN", ["1E-10"]), ("SIN", ["-7.5"]),
    ("COS", ["0.5"]), ("COS", ["1.5707963267949"]), ("COS", ["2"]), ("COS", ["-4"]), ("COS", ["1000"]),
    ("COS", ["1E10"]), ("COS", ["1E-5"]),
    ("TAN", ["0.5"]), ("TAN", ["1.5707963267949"]), ("TAN", ["-1"]), ("TAN", ["10"]), ("TAN", ["1E15"]),
    ("CTG", ["0.5"]), ("CTG", ["-2"]), ("CTG", ["3.1"]),
    ("SINC", ["0.05"]), ("SINC", ["-0.09"]), ("SINC", ["0.5"]), ("SINC", ["2.5"]), ("SINC", ["1E-6"]),
    ("ARCSIN", ["0.5"]), ("ARCSIN", ["-0.9"]), ("ARCSIN", ["0.9999999"]), ("ARCSIN", ["1E-8"]),
    ("ARCCOS", ["0.5"]), ("ARCCOS", ["-0.3"]), ("ARCCOS", ["0.9999999"]), ("ARCCOS", ["-0.9999"]),
    ("ARCTG", ["0.5"]), ("ARCTG", ["-3"]), ("ARCTG", ["1E6"]), ("ARCTG", ["1E-7"]),
    ("ATAN2", ["1", "2"]), ("ATAN2", ["-3", "-4"]), ("ATAN2", ["2", "-5"]), ("ATAN2", ["-1", "0.5"]),
    ("ARCTG2", ["1", "2"]), ("ARCTG2", ["-3", "-4"]), ("ARCTG2", ["2", "-5"]), ("ARCTG2", ["-1", "0.5"]),
    ("SINH", ["0.5"]), ("SINH", ["-3"]), ("SINH", ["1E-10"]), ("SINH", ["0.002"]), ("SINH", ["50"]),
    ("SINH", ["-700"]),
    ("COSH", ["0.5"]), ("COSH", ["-3"]), ("COSH", ["1E-5"]), ("COSH", ["100"]), ("COSH", ["11356"]),
    ("TANH", ["0.5"]), ("TANH", ["-2"]), ("TANH", ["1E-10"]), ("TANH", ["0.001"]), ("TANH", ["15"]),
    ("ARSH", ["0.5"]), ("ARSH", ["-3"]), ("ARSH", ["1E-9"]), ("ARSH", ["1E12"]), ("ARSH", ["1000"]),
    ("ARCH", ["1.5"]), ("ARCH", ["10"]), ("ARCH", ["1.0000001"]), ("ARCH", ["1E12"]),
    ("ARTH", ["0.5"]), ("ARTH", ["-0.9"]), ("ARTH", ["1E-9"]), ("ARTH", ["0.999998"]),
    ("SQRT", ["2"]), ("SQRT", ["0.3"]), ("SQRT", ["1E100"]), ("SQR", ["1.1"]),
    ("EXP", ["1"]), ("EXP", ["0.5"]), ("EXP", ["-2.3"]), ("EXP", ["100"]), ("EXP", ["-100"]),
    ("EXP", ["1000.5"]), ("EXP", ["11000"]), ("EXP", ["-11000"]), ("EXP", ["1E-12"]),
    ("DEX", ["0.5"]), ("DEX", ["-1.5"]), ("DEX", ["2.7"]), ("DEX", ["300.3"]), ("DEX", ["4000.5"]),
    ("DEX", ["-4000.5"]),
    ("LN", ["2"]), ("LN", ["0.5"]), ("LN", ["1E100"]), ("LN", ["1.000001"]), ("LN", ["1E-4000"]),
    ("LG", ["2"]), ("LG", ["0.003"]), ("LG", ["12345"]), ("LG", ["1E-300"]),
    ("LOG", ["2", "10"]), ("LOG", ["3", "81.5"]), ("LOG", ["0.5", "7"]), ("LOG", ["10", "0.001"]),
    ("POWER", ["2", "0.5"]), ("POWER", ["1.5", "-2.5"]), ("POWER", ["10", "3.7"]), ("POWER", ["0.3", "1.7"]),
    ("POWER", ["7", "100"]), ("POWER", ["-3", "41"]), ("POWER", ["1.0001", "100000"]), ("POWER", ["2", "-1000"]),
    ("POWER", ["9", "0.5"]), ("POWER", ["1000", "1000.5"]),
    ("FACT", ["10"]), ("FACT", ["20"]), ("FACT", ["25"]), ("FACT", ["100"]), ("FACT", ["170"]), ("FACT", ["300"]),
    ("FAC1", ["10"]), ("FAC1", ["25"]), ("FAC1", ["100"]), ("FAC1", ["200"]),
    ("FACL", ["10"]), ("FACL", ["100"]), ("FACL", ["1000"]), ("FACL", ["100000"]),
    ("C", ["10", "3"]), ("C", ["52", "5"]), ("C", ["100", "50"]), ("C", ["1000", "10"]), ("C", ["60", "30"]),
    ("CLN", ["10", "3"]), ("CLN", ["100", "50"]), ("CLN", ["1000", "500"]), ("CLN", ["100000", "3"]),
    ("FIBONACCI", ["50"]), ("FIBONACCI", ["90"]), ("FIBONACCI", ["100"]), ("FIBONACCI", ["1000"]),
    ("ERF", ["0.5"]), ("ERF", ["-0.2"]), ("ERF", ["1"]), ("ERF", ["1E-10"]), ("ERF", ["2.5"]), ("ERF", ["3.9"]),
    ("ERF", ["4.5"]), ("ERF", ["-5"]),
    ("ERFC", ["0.5"]), ("ERFC", ["-0.2"]), ("ERFC", ["1"]), ("ERFC", ["1.5"]), ("ERFC", ["2.5"]),
    ("ERFC", ["3.5"]), ("ERFC", ["3.99"]), ("ERFC", ["-2"]), ("ERFC", ["4"]), ("ERFC", ["5"]), ("ERFC", ["6.5"]),
    ("ERFC", ["10"]), ("ERFC", ["-4.5"]),
    ("ABS", ["-2.5"]),
]

def format_value(value):
    """The calculator's general format: 18 digits to nearest, then 15 with 5 rounding up."""
    if value == 0:
        return "0"
    sign = "-" if value < 0 else ""
    value = abs(value)
    exponent = value.adjusted() + 1  # value = 0.d1d2... * 10^exponent
    digits18 = value.scaleb(18 - exponent).quantize(D(1), rounding=ROUND_HALF_EVEN)
    if digits18 >= D(10) ** 18:
        digits18 /= 10
        exponent += 1
    digits = str(int(digits18))
    if int(digits[15]) >= 5:
        digits = str(int(digits[:15]) + 1)
        if len(digits) > 15:
            digits = digits[:15]
            exponent += 1
    else:
        digits = digits[:15]
    digits = digits.rstrip("0")
    if -3 <= exponent <= 15:
        if exponent <= 0:
            return sign + "0." + "0" * -exponent + digits
        if len(digits) <= exponent:
            return sign + digits + "0" * (exponent - len(digits))
        return sign + digits[:exponent] + "." + digits[exponent:]
    text = sign + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E"
    return text + ("-" if exponent - 1 < 0 else "") + str(abs(exponent - 1))


def evaluate(name, args):
    if name in WHOLE:
        return WHOLE[name](*[whole(a) for a in args])
    values = [dec(to_extended(a)) for a in args]
    if name in ONE:
        return ONE[name](*values)
    return TWO[name](*values)


def main():
    out = sys.stdout
    too_close = []
    out.write("# expression\texpected\ttolerance (0: every printed digit; else relative)\n")
    for name, args in CASES:
        value = +evaluate(name, args)
        tolerance = 0
        text = format_value(value)
        # The calculator's value is within some units of its last place of the true one; a true
        # value that close to a rounding boundary of the 15 printed digits cannot be checked
        # digit for digit.
        if tolerance == 0:
            for nudge in (D(1) - D("1e-17"), D(1) + D("1e-17")):
                if format_value(value * nudge) != text:
                    too_close.append("%s(%s)" % (name, ",".join(args)))
        out.write("%s(%s)\t%s\t%s\n" % (name, ",".join(args), text, repr(tolerance) if tolerance else "0"))
    if too_close:
        sys.exit("too close to a rounding boundary of the printed digits, pick other arguments: "
                 + " ".join(sorted(set(too_close))))


if __name__ == "__main__":
    main()
