#!/usr/bin/env python3
"""A Windows icon (.ico) holding PNG images, as Windows takes them since
Vista: the program's icon for the launcher of the Windows build.

  make-ico.py OUT.ico IMAGE.png...
"""
import struct
import sys


def main():
    out, images = sys.argv[1], sys.argv[2:]
    pngs = [open(name, "rb").read() for name in images]
    header = struct.pack("<HHH", 0, 1, len(pngs))
    entries = b""
    offset = len(header) + 16 * len(pngs)
    for png in pngs:
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            sys.exit(f"make-ico.py: not a PNG image")
        width, height = struct.unpack(">II", png[16:24])
        # A size of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(pngs))


main()
