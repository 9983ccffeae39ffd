#!/usr/bin/env python3
"""Writes the image strips of the slider views: a 64-frame knob strip and its
hover strip, a 10-frame marker strip and the 12-frame digit strip (frames 0-9
the digits, 10 a minus sign, 11 blank). Frame n of a strip "name.png" is the
file "name" + n + ".png"; every knob and marker frame carries its number so
that screenshots tell frames apart. Pure Python: no imaging package needed.

Usage: make_slider_strips.py OUTPUT_FOLDER
"""
import struct
import sys
import zlib
from pathlib import Path

# 3 x 5 glyphs of our own, one string of rows per character.
GLYPHS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "-": ["000", "000", "111", "000", "000"], " ": ["000", "000", "000", "000", "000"],
}


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *pixel) for pixel in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
                     + chunk(b"IEND", b""))


def draw_text(pixels, text, left, top, scale, colour):
    for index, character in enumerate(text):
        for row, bits in enumerate(GLYPHS[character]):
            for column, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels[top + row * scale + dy][left + (index * 4 + column) * scale + dx] = colour


def frame(size, fill, text, scale, ink):
    pixels = [[fill for _ in range(size[0])] for _ in range(size[1])]
    width = (len(text) * 4 - 1) * scale
    draw_text(pixels, text, (size[0] - width) // 2, (size[1] - 5 * scale) // 2, scale, ink)
    return pixels


def write_strip(folder, stem, frames, size, fill, scale, ink, labels=None):
    for number in frames:
        label = labels(number) if labels else str(number)
        write_png(folder / f"{stem}{number}.png", size[0], size[1], frame(size, fill, label, scale, ink))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    white = (255, 255, 255, 255)
    write_strip(folder, "knob_64", range(1, 65), (64, 64), (40, 44, 52, 255), 3, white)
    write_strip(folder, "knob_hover_64", range(1, 65), (64, 64), (70, 90, 120, 255), 3, white)
    write_strip(folder, "marker_10", range(1, 11), (24, 24), (0, 0, 0, 0), 2, (255, 170, 0, 255))
    write_strip(folder, "digits", range(0, 12), (12, 20), (0, 0, 0, 0), 3, white,
                labels=lambda n: str(n) if n < 10 else ("-" if n == 10 else " "))


if __name__ == "__main__":
    main()
