#!/usr/bin/env python3
"""Renders the instrument panel's pictures from their SVG sources in
tools/content/panel, once for every size of the panel, with rsvg-convert:

  OUTPUT_FOLDER/<size>/knob_cap.png, knob_cap_hover.png
      the cap in the middle of every knob, plain and under the pointer;
  OUTPUT_FOLDER/<size>/digits0.png ... digits11.png
      the digit strip of the value displays: frames 0 to 9 the digits, 10 the minus
      sign, 11 a blank place.

A size folder is named as the panel's resolution ("75%" ... "200%"): the panel names
its pictures through the size marker, so each size draws pictures made for its own
pixels instead of scaled ones.

Usage: make_panel_artwork.py OUTPUT_FOLDER
"""
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCES = Path(__file__).resolve().parent / "panel"
SIZES = (75, 100, 125, 150, 175, 200)
# Pixel sizes at 100%: the knob cap fills the inside of a 44-pixel knob's ring, a
# glyph fills most of a 22-pixel value display.
CAP_SIDE = 28
GLYPH_HEIGHT = 16
CAPS = {"knob_cap": ("#4a5e78", "#1c2632", "#8aa0b8"), "knob_cap_hover": ("#5c7494", "#243040", "#b8d0e8")}
LIT = "#60c0f0"
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg", "7": "abc",
    "8": "abcdefg", "9": "abcdfg", "-": "g", " ": "",
}
GLYPHS = "0123456789- "


def render(svg_text, output, width, height):
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "picture.svg"
        source.write_text(svg_text)
        subprocess.run(["rsvg-convert", "--format=png", "--width", str(width), "--height", str(height),
                        "--output", str(output), str(source)], check=True)


def cap_text(top, bottom, edge):
    text = (SOURCES / "knob_cap.svg").read_text()
    return text.replace("TOP", top).replace("BOTTOM", bottom).replace("EDGE", edge)


def glyph_text(character):
    text = (SOURCES / "digit.svg").read_text().replace("LIT", LIT)
    for segment in "abcdefg":
        text = text.replace('class="%s"' % segment, 'class="%s"' % ("on" if segment in SEGMENTS[character] else "off"))
    return text


def scaled(pixels, size):
    return max(1, round(pixels * size / 100))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for size in SIZES:
        folder = Path(sys.argv[1]) / ("%d%%" % size)
        folder.mkdir(parents=True, exist_ok=True)
        side = scaled(CAP_SIDE, size)
        for name, colours in CAPS.items():
            render(cap_text(*colours), folder / (name + ".png"), side, side)
        height = scaled(GLYPH_HEIGHT, size)
        width = max(1, round(height * 0.6))
        for frame, character in enumerate(GLYPHS):
            render(glyph_text(character), folder / ("digits%d.png" % frame), width, height)


if __name__ == "__main__":
    main()
