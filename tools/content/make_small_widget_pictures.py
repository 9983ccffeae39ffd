#!/usr/bin/env python3
"""Writes the pictures of the small widgets' tests: the on and off cells of a matrix
row ("cellOn.png", "cellOff.png"), the two pictures of an assigned modulable button,
and two 8-frame knob strips of different frame widths: "knob_small_8.png" (32 pixels,
an opaque disc of radius 12 inside a faint square of alpha 63, so that the alpha hit
test has both sides) and "knob_large_8.png" (48 pixels, an opaque disc on a clear
square). The red channel of frame n is 20 n, so that pictures tell frames apart.
Frame n of a strip "name.png" is the file "name" + n + ".png". Pure Python.

Usage: make_small_widget_pictures.py OUTPUT_FOLDER
"""
import sys
from pathlib import Path

from make_slider_strips import write_png


def solid(size, colour):
    return [[colour for _ in range(size)] for _ in range(size)]


def disc(size, radius, inside, outside):
    centre = (size - 1) / 2.0
    return [[inside if (x - centre) ** 2 + (y - centre) ** 2 < radius ** 2 else outside for x in range(size)]
            for y in range(size)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    write_png(folder / "cellOn.png", 16, 16, solid(16, (0, 200, 0, 255)))
    write_png(folder / "cellOff.png", 16, 16, solid(16, (60, 60, 60, 255)))
    write_png(folder / "assignedOn.png", 16, 16, solid(16, (0, 0, 255, 255)))
    write_png(folder / "assignedOff.png", 16, 16, solid(16, (255, 0, 255, 255)))
    for frame in range(1, 9):
        red = 20 * frame
        write_png(folder / f"knob_small_8{frame}.png", 32, 32,
                  disc(32, 12, (red, 100, 200, 255), (red, 100, 200, 63)))
        write_png(folder / f"knob_large_8{frame}.png", 48, 48, disc(48, 22, (red, 220, 40, 255), (0, 0, 0, 0)))


if __name__ == "__main__":
    main()
