#!/usr/bin/env python3
"""Whether two outputs of velmora-calc say the same: texts exactly, numbers
within a few units in the last place, since two C libraries' maths may differ
in the last bits.

  same-output.py json|csv EXPECTED ACTUAL

Prints the first difference and exits 1 when they differ."""
import csv
import io
import json
import math
import sys

ULPS = 4


def close(a, b):
    if a == b:
        return True
    if math.isnan(a) or math.isnan(b) or math.isinf(a) or math.isinf(b):
        return False
    return abs(a - b) <= ULPS * math.ulp(max(abs(a), abs(b)))


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


def differ(a, b, where):
    """The first difference of two parsed JSON values, or None."""
    if isinstance(a, bool) or isinstance(b, bool) or isinstance(a, str) or a is None:
        return None if a == b and type(a) is type(b) else f"{where}: {a!r} != {b!r}"
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return None if close(float(a), float(b)) else f"{where}: {a!r} != {b!r}"
    if isinstance(a, dict) and isinstance(b, dict):
        if list(a) != list(b):
            return f"{where}: keys {list(a)} != {list(b)}"
        for key in a:
            if found := differ(a[key], b[key], f"{where}.{key}"):
                return found
        return None
    if isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            return f"{where}: {len(a)} items != {len(b)}"
        for i, (x, y) in enumerate(zip(a, b)):
            if found := differ(x, y, f"{where}[{i}]"):
                return found
        return None
    return f"{where}: {a!r} != {b!r}"


def differ_csv(a, b):
    rows_a = list(csv.reader(io.StringIO(a, newline="")))
    rows_b = list(csv.reader(io.StringIO(b, newline="")))
    if len(rows_a) != len(rows_b):
        return f"{len(rows_a)} rows != {len(rows_b)}"
    for r, (x, y) in enumerate(zip(rows_a, rows_b)):
        if len(x) != len(y):
            return f"row {r}: {x} != {y}"
        for c, (p, q) in enumerate(zip(x, y)):
            m, n = number(p), number(q)
            same = p == q or (m is not None and n is not None and close(m, n))
            if not same:
                return f"row {r} column {c}: {p!r} != {q!r}"
    # The line ends too: a CR LF where Linux writes LF is a difference.
    return None if a.count("\r") == b.count("\r") else "line ends differ"


def main():
    kind, expected, actual = sys.argv[1:4]
    with open(expected, "rb") as f:
        a = f.read().decode("utf-8")
    with open(actual, "rb") as f:
        b = f.read().decode("utf-8")
    if kind == "json":
        found = differ(json.loads(a), json.loads(b), "$")
        if found is None and a.count("\r") != b.count("\r"):
            found = "line ends differ"
    else:
        found = differ_csv(a, b)
    if found:
        print(f"{actual}: {found}")
        sys.exit(1)


main()
