#!/usr/bin/env python3
"""Draws the joystick pads' image strips from tools/content/joystick/pad.svg (the
knob's centre left open), rendered with rsvg-convert: an n x n grid of frames read
row by row from the top left, the knob leaning towards its cell. Frame k of a strip
"name.png" is the file "name" + k + ".png".

Usage: make_joystick_strips.py OUTPUT_FOLDER
"""
import subprocess
import sys
import tempfile
from pathlib import Path

SHAPE = Path(__file__).resolve().parent / "joystick" / "pad.svg"
CENTRE = 32.0
REACH = 16.0  # how far the knob leans at the edge of the grid
STRIPS = {"pad_25": 5, "pad_9": 3}


def knob(column, row, side):
    step = 2.0 / (side - 1)
    return CENTRE + REACH * (-1.0 + step * column), CENTRE + REACH * (-1.0 + step * row)


def render(output, x, y):
    text = SHAPE.read_text().replace("KNOB_X", f"{x:.2f}").replace("KNOB_Y", f"{y:.2f}")
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "pad.svg"
        source.write_text(text)
        subprocess.run(["rsvg-convert", "--format=png", "--output", str(output), str(source)], check=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for stem, side in STRIPS.items():
        for row in range(side):
            for column in range(side):
                render(folder / f"{stem}{row * side + column + 1}.png", *knob(column, row, side))


if __name__ == "__main__":
    main()
