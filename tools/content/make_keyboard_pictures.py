#!/usr/bin/env python3
"""Draws the keyboards' pictures from the two key shapes of tools/content/keyboard
(a white and a black key, their colours left open), rendered with rsvg-convert.

  make_keyboard_pictures.py keys OUTPUT_FOLDER FIRST_NOTE COUNT
      a picture keyboard's folder: "info.txt" and, for every note, its released and
      pressed pictures key_<up|down>_<note>_bounds_<x>_<xend>.png, x and xend the
      left and right edges in the keyboard's pixels. Every picture is as tall as a
      white key, a black key drawn over the top of a transparent one: the keyboard
      scales each picture to its own height.
  make_keyboard_pictures.py soft OUTPUT_FOLDER
      the drawn keyboard's four pictures: white_released.png, white_pressed.png,
      black_released.png and black_pressed.png.
"""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SHAPES = Path(__file__).resolve().parent / "keyboard"
# (fill, edge) of each key and state.
COLOURS = {
    ("white", "released"): ("#f4f1ea", "#5a5a5a"),
    ("white", "pressed"): ("#c9d8e8", "#3a4a5a"),
    ("black", "released"): ("#202226", "#000000"),
    ("black", "pressed"): ("#4a5a70", "#101820"),
}
WHITE_STEP = 24  # a white key's picture and the gap after it
BLACK_WIDTH = 14
# How far a black key reaches left of the white key after it, in black-key widths, by
# that white key's pitch class.
BLACK_SHIFT = {2: 0.6, 4: 0.4, 7: 0.6, 9: 0.5, 11: 0.4}
BLACK_CLASSES = {1, 3, 6, 8, 10}


def shape_height(colour):
    text = (SHAPES / f"{colour}_key.svg").read_text()
    return int(re.search(r'<svg[^>]*\sheight="(\d+)"', text).group(1))


def render(colour, state, output, canvas_height=None):
    """The key's shape in its colours; with canvas_height, at the top of a transparent
    picture of that height."""
    fill, edge = COLOURS[(colour, state)]
    text = (SHAPES / f"{colour}_key.svg").read_text().replace("FILL", fill).replace("EDGE", edge)
    if canvas_height is not None:
        width = re.search(r'<svg[^>]*\swidth="(\d+)"', text).group(1)
        text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{canvas_height}">'
                f"{text}</svg>")
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "key.svg"
        source.write_text(text)
        subprocess.run(["rsvg-convert", "--format=png", "--output", str(output), str(source)], check=True)


def render_all(folder):
    pictures = {}
    height = shape_height("white")
    for colour, state in COLOURS:
        path = folder / f"{colour}_{state}.png"
        render(colour, state, path, height)
        pictures[(colour, state)] = path
    return pictures


def key_positions(first, count):
    """(note, x, width) of every key: white keys side by side, each black key against
    the white key after it (or where that key would be)."""
    keys = []
    white_left = 0
    for note in range(first, first + count):
        if note % 12 in BLACK_CLASSES:
            continue
        keys.append((note, white_left, WHITE_STEP - 1))
        white_left += WHITE_STEP
    for note in range(first, first + count):
        if note % 12 not in BLACK_CLASSES:
            continue
        after = note + 1
        whites_before = sum(1 for n in range(first, after) if n % 12 not in BLACK_CLASSES)
        x = whites_before * WHITE_STEP - round(BLACK_WIDTH * BLACK_SHIFT[after % 12])
        keys.append((note, max(x, 0), BLACK_WIDTH))
    return sorted(keys)


def write_keys(output, first, count):
    output.mkdir(parents=True, exist_ok=True)
    (output / "info.txt").write_text("Key pictures of a keyboard; this file marks the folder.\n")
    with tempfile.TemporaryDirectory() as folder:
        pictures = render_all(Path(folder))
        for note, x, width in key_positions(first, count):
            colour = "black" if note % 12 in BLACK_CLASSES else "white"
            for state, word in (("released", "up"), ("pressed", "down")):
                shutil.copyfile(pictures[(colour, state)], output / f"key_{word}_{note}_bounds_{x}_{x + width}.png")


def write_soft(output):
    output.mkdir(parents=True, exist_ok=True)
    for (colour, state) in COLOURS:
        render(colour, state, output / f"{colour}_{state}.png")


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "keys":
        write_keys(Path(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    elif len(sys.argv) == 3 and sys.argv[1] == "soft":
        write_soft(Path(sys.argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
