#!/usr/bin/env python3
"""Turns a cursor drawing (resources/cursors/*.txt) into a Windows .cur file.

The drawing: lines starting with "#" and a space are comments, a line "hotspot X Y" names the
hot spot, and 32 rows of 32 characters are the picture: "#" black, "o" white, "." transparent.
The .cur holds one 32 x 32 monochrome image: the colour bitmap, then the transparency mask,
both stored bottom row first with rows padded to four bytes.
Usage: make-cursor.py DRAWING.txt OUT.cur
"""
import struct
import sys

SIZE = 32


def read_drawing(path):
    hotspot = None
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("# ") or not line:
                continue
            if line.startswith("hotspot "):
                _, x, y = line.split()
                hotspot = (int(x), int(y))
                continue
            if len(line) != SIZE or set(line) - set("#o."):
                sys.exit(f"{path}: a row must be {SIZE} of '#', 'o' and '.': {line!r}")
            rows.append(line)
    if len(rows) != SIZE:
        sys.exit(f"{path}: {len(rows)} rows, {SIZE} wanted")
    if hotspot is None or not all(0 <= v < SIZE for v in hotspot):
        sys.exit(f"{path}: no hot spot inside the picture")
    return hotspot, rows


def bits(row, on):
    value = 0
    for ch in row:
        value = (value << 1) | (1 if ch in on else 0)
    return value.to_bytes(SIZE // 8, "big")


def cursor_bytes(hotspot, rows):
    # Colour index 1 (white) where "o"; the mask is 1 (screen shows through) where ".".
    colour = b"".join(bits(r, "o") for r in reversed(rows))
    mask = b"".join(bits(r, ".") for r in reversed(rows))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(colour) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + colour + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    hotspot, rows = read_drawing(sys.argv[1])
    with open(sys.argv[2], "wb") as f:
        f.write(cursor_bytes(hotspot, rows))


if __name__ == "__main__":
    main()
