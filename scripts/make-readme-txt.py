#!/usr/bin/env python3
"""Builds resources/ReadMe.txt, the text of the Help window.

The program shows the file byte for byte, so it is kept in Windows-1251 with
CR LF line ends. Edit it as UTF-8 and convert back:

    scripts/make-readme-txt.py --extract > /tmp/ReadMe.utf8.txt
    (edit /tmp/ReadMe.utf8.txt)
    scripts/make-readme-txt.py /tmp/ReadMe.utf8.txt

Paragraphs are single long lines: the Help field wraps them itself.
"""
import argparse
import os
import sys

TARGET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "ReadMe.txt")


def encode(text):
    lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
    out = []
    for number, line in enumerate(lines, 1):
        line = line.rstrip()
        try:
            out.append(line.encode("cp1251"))
        except UnicodeEncodeError as e:
            bad = line[e.start:e.end]
            sys.exit(f"line {number}: {bad!r} has no Windows-1251 code")
        if b"\0" in out[-1]:
            sys.exit(f"line {number}: a NUL byte would end the text there")
    return b"\r\n".join(out) + b"\r\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", nargs="?", help="UTF-8 text to convert")
    parser.add_argument("--extract", action="store_true", help="print the current ReadMe.txt as UTF-8")
    args = parser.parse_args()
    if args.extract:
        with open(TARGET, "rb") as f:
            sys.stdout.write(f.read().decode("cp1251").replace("\r\n", "\n"))
        return
    if not args.source:
        parser.error("give the UTF-8 source file, or --extract")
    with open(args.source, encoding="utf-8") as f:
        data = encode(f.read())
    with open(TARGET, "wb") as f:
        f.write(data)
    print(f"{os.path.normpath(TARGET)}: {len(data)} bytes")


if __name__ == "__main__":
    main()
