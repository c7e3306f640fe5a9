#!/usr/bin/env python3
"""Writes the ring-core database shipped with the program, or checks it.

Usage: make-core-database.py CORES.csv BaseRingCores.txt
       make-core-database.py --check CORES.csv BaseRingCores.txt

The CSV has the columns name, OD, ID, H, Ae, le (mm, mm², values with a
decimal point) and source, which says where Ae and le come from and is not
written to the database. Each row becomes one entry in the layout the program
itself appends when a core is added, in Windows-1251 with CR LF line ends, in
the order of the rows, with the values as the CSV writes them.

A row whose source begins with "computed" must hold Ae and le as the formulas
give them from its dimensions, rounded to the digits written:

    le = pi * (OD - ID) / ln(OD / ID)
    Ae = (OD - ID) / 2 * H * (1 - 0.032)      less 3.2 % for the rounded edges

--check writes nothing and fails when the database is not what the CSV makes.
"""
import csv
import math
import sys

KEYS = ("OD", "ID", "H", "Ae", "le")
HEADER = ["name", *KEYS, "source"]
EDGE_LOSS = 0.032


def fail(message):
    sys.exit(f"make-core-database.py: {message}")


def written_precision(text):
    """Half a unit of the last digit written: 63 stands for 62.5 to 63.5."""
    decimals = len(text.partition(".")[2])
    return 0.5 * 10.0**-decimals


def check_row(row):
    name, *texts, source = row
    if not name or any(c in name for c in "[]"):
        fail(f"unusable name {name!r}")
    for key, text in zip(KEYS, texts):
        try:
            value = float(text)
        except ValueError:
            fail(f"{name}: {key} {text!r} is not a number with a decimal point")
        if not value > 0 or not text[0].isdigit() or "e" in text.lower():
            fail(f"{name}: {key} {text!r} is not a plain positive number")
    if not source.strip():
        fail(f"{name}: no source for Ae and le")
    od, id_, h, ae, le = map(float, texts)
    if not od > id_:
        fail(f"{name}: OD {od} is not above ID {id_}")
    if source.startswith("computed"):
        expected = {
            "le": math.pi * (od - id_) / math.log(od / id_),
            "Ae": (od - id_) / 2 * h * (1 - EDGE_LOSS),
        }
        for key, text in (("Ae", texts[3]), ("le", texts[4])):
            if abs(float(text) - expected[key]) > written_precision(text) + 1e-9:
                fail(f"{name}: {key} {text} is not {expected[key]:.3f} rounded, as its source says")


def entry(row):
    name, *texts, _source = row
    lines = [f"[{name}]"] + [f"{key} = {text}" for key, text in zip(KEYS, texts)]
    return "\r\n".join(lines) + "\r\n\r\n"


def database(csv_path):
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = [row for row in csv.reader(f) if row]
    if not rows or rows[0] != HEADER:
        fail(f"{csv_path}: the header is not {','.join(HEADER)}")
    text = ""
    names = set()
    for row in rows[1:]:
        if len(row) != len(HEADER):
            fail(f"{csv_path}: row {row!r} does not have {len(HEADER)} fields")
        check_row(row)
        # Names are compared ignoring case, as the window compares a core it
        # is asked to add: an entry of the same name would be shadowed.
        if row[0].casefold() in names:
            fail(f"{row[0]}: the name is taken by an earlier entry")
        names.add(row[0].casefold())
        text += entry(row)
    try:
        return text.encode("cp1251")
    except UnicodeEncodeError as e:
        fail(f"{text[e.start:e.end]!r} has no Windows-1251 code")


def first_difference(made, shipped):
    """The name of the first entry in which the two texts differ."""
    for a, b in zip(made.split(b"\r\n\r\n"), shipped.split(b"\r\n\r\n")):
        if a != b:
            return (a or b).split(b"\r\n")[0].decode("cp1251")
    return "the end of the file"


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    csv_path, target = args
    made = database(csv_path)
    if check:
        with open(target, "rb") as f:
            shipped = f.read()
        if shipped != made:
            fail(f"{target} differs from {csv_path} at {first_difference(made, shipped)}; "
                 f"regenerate it: scripts/make-core-database.py {csv_path} {target}")
        print(f"{target}: {made.count(b'[')} rings, as {csv_path} makes them")
        return
    with open(target, "wb") as f:
        f.write(made)


if __name__ == "__main__":
    main()
