#!/usr/bin/env python3
"""Turns a table file written readably (UTF-8, one line each) into the editor's form:
Windows-1251 bytes, lines ending in CR LF. The description lines must hold no "=",
or they would be read as pairs, and all tables together hold at most 100 pairs."""
import sys


def main(source, target):
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    pairs = [line for line in lines if "=" in line[1:]]
    if len(pairs) > 100:
        sys.exit(f"{source}: {len(pairs)} pairs, more than the 100 the editor takes")
    data = "".join(line + "\r\n" for line in lines).encode("cp1251")
    with open(target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make-table.py SOURCE.txt TARGET.tbl")
    main(sys.argv[1], sys.argv[2])
