#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""What Xvfb shows, read from the frame buffer it keeps in a file (-fbdir).

  screen.py png FBFILE OUT.png [X Y W H]   a picture of the screen or a part
  screen.py colours FBFILE X Y W H          the colours of a part, most common first
  screen.py contrast FBFILE X Y W H         the contrast of the two most common colours
"""
import struct
import sys
import zlib
from array import array
from collections import Counter


def read_screen(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bpp, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bpp != 32:
        raise SystemExit(f"{bpp} bits per pixel: only 32 are read")
    start = header_size + 12 * ncolors
    return width, height, bytes_per_line, byte_order, data[start:]


def pixel(screen, x, y):
    width, height, stride, order, pixels = screen
    i = y * stride + 4 * x
    b = pixels[i:i + 4]
    value = int.from_bytes(b, "little" if order == 0 else "big")
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def rgb(value):
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def counted(screen, x, y, w, h):
    """How often each colour shows in a part, counted a row at a time in C:
    a busy machine must not make a look at the screen slower than what it
    looks for."""
    width, height, stride, order, pixels = screen
    counts = Counter()
    for j in range(h):
        row = array("I", pixels[(y + j) * stride + 4 * x:(y + j) * stride + 4 * (x + w)])
        if (order == 0) != (sys.byteorder == "little"):
            row.byteswap()
        counts.update(row)
    merged = Counter()
    for value, n in counts.items():
        merged[rgb(value)] += n
    return merged


def area(screen, x, y, w, h):
    return [pixel(screen, x + i, y + j) for j in range(h) for i in range(w)]


def luminance(rgb):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def png(screen, out, x, y, w, h):
    rows = b"".join(b"\0" + bytes(c for p in area(screen, x, y + j, w, 1) for c in p)
                    for j in range(h))
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main():
    command, path = sys.argv[1], sys.argv[2]
    screen = read_screen(path)
    box = [int(v) for v in sys.argv[4 if command == "png" else 3:]] or [0, 0, screen[0], screen[1]]
    if command == "png":
        png(screen, sys.argv[3], *box)
    elif command == "colours":
        for colour, n in counted(screen, *box).most_common(8):
            print("#%02x%02x%02x %d" % (*colour, n))
    elif command == "contrast":
        common = counted(screen, *box).most_common(2)
        (a, _), (b, _) = common if len(common) == 2 else common * 2
        print("%.2f #%02x%02x%02x #%02x%02x%02x" % (contrast(a, b), *a, *b))


if __name__ == "__main__":
    main()
