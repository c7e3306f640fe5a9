#!/usr/bin/env python3
"""Writes the ring-core database shipped with the program.

Usage: make-core-database.py CORES.csv BaseRingCores.txt

The CSV has the columns name, OD, ID, H, Ae, le (mm, mm², values with a
decimal point). Each row becomes one entry in the layout the program itself
appends when a core is added, in Windows-1251 with CR LF line ends, in the
order of the rows.
"""
import csv
import sys

KEYS = ("OD", "ID", "H", "Ae", "le")


def entry(row):
    name, *values = row
    for text in row:
        if any(c in text for c in "[]\r\n\0"):
            sys.exit(f"unusable text in row {row!r}")
    lines = [f"[{name}]"] + [f"{key} = {value}" for key, value in zip(KEYS, values)]
    return "\r\n".join(lines) + "\r\n\r\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    if rows[0] != ["name", *KEYS]:
        sys.exit(f"unexpected header {rows[0]!r}")
    body = "".join(entry(row) for row in rows[1:] if row)
    with open(sys.argv[2], "wb") as f:
        f.write(body.encode("cp1251"))


if __name__ == "__main__":
    main()
