#!/usr/bin/env python3
"""Builds the icon font Brevoni.ttf from the SVG icons of a folder.

Each icon is named after its code point ("E905-close.svg" is U+E905) and drawn on a
1000 x 1000 view box: black shapes are ink, white shapes are holes cut out of the
ink. TrueType fills by winding, so every contour is turned to the direction its
role needs, whatever direction the SVG draws it in.

    make_brevoni_font.py <icon folder> <output .ttf>
"""

import copy
import math
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.svgLib.path import SVGPath

UNITS_PER_EM = 1000
ASCENDER = 900
DESCENDER = -100
FAMILY = "Brevoni"
SVG_NAMESPACE = "http://www.w3.org/2000/svg"
SHAPES = {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"}
HOLE_FILLS = {"white", "#fff", "#ffffff"}
# Fixed, so that the same icons always give the same file.
TIMESTAMP = 3786825600  # 2024-01-01 in seconds since 1904


def local_name(tag):
    return tag.rsplit("}", 1)[-1]


def as_matrix(transform):
    """An SVG transform list as one matrix(...): fontTools reads only that form."""
    result = (1, 0, 0, 1, 0, 0)
    for function, arguments in re.findall(r"(\w+)\s*\(([^)]*)\)", transform):
        values = [float(value) for value in re.split(r"[\s,]+", arguments.strip())]
        if function == "matrix":
            step = tuple(values)
        elif function == "translate":
            step = (1, 0, 0, 1, values[0], values[1] if len(values) > 1 else 0)
        elif function == "scale":
            step = (values[0], 0, 0, values[-1], 0, 0)
        elif function == "rotate":
            angle = math.radians(values[0])
            cx, cy = (values[1], values[2]) if len(values) == 3 else (0, 0)
            c, s = math.cos(angle), math.sin(angle)
            step = (c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy)
        else:
            sys.exit(f"unsupported transform {function}")
        a, b, c, d, e, f = result
        a2, b2, c2, d2, e2, f2 = step
        # The functions apply right to left: result then step.
        result = (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2,
                  a * e2 + c * f2 + e, b * e2 + d * f2 + f)
    return "matrix(" + " ".join(f"{value:.6f}" for value in result) + ")"


def shape_contours(element):
    """The contours of one SVG shape in font units (y up), each as recorded pen calls."""
    ElementTree.register_namespace("", SVG_NAMESPACE)
    wrapper = ElementTree.Element(f"{{{SVG_NAMESPACE}}}svg")
    shape = copy.deepcopy(element)
    if "transform" in shape.attrib:
        shape.set("transform", as_matrix(shape.get("transform")))
    wrapper.append(shape)
    recording = RecordingPen()
    # SVG's y grows downwards from the top of the em; the font's grows upwards.
    SVGPath.fromstring(ElementTree.tostring(wrapper), transform=(1, 0, 0, -1, 0, ASCENDER)).draw(recording)
    contours, current = [], []
    for operator, operands in recording.value:
        current.append((operator, operands))
        if operator in ("closePath", "endPath"):
            contours.append(current)
            current = []
    return contours


def signed_area(contour):
    points = [point for _, operands in contour for point in operands]
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def draw_glyph(svg_file):
    root = ElementTree.parse(svg_file).getroot()
    pen = TTGlyphPen(None)
    quadratic = Cu2QuPen(pen, max_err=1.0, reverse_direction=False)
    for element in root.iter():
        if local_name(element.tag) not in SHAPES:
            continue
        is_hole = element.get("fill", "black").lower() in HOLE_FILLS
        for contour in shape_contours(element):
            recorded = RecordingPen()
            recorded.value = contour
            # TrueType ink runs clockwise (negative area with y up), holes the other way.
            clockwise = signed_area(contour) < 0
            target = ReverseContourPen(quadratic) if clockwise == is_hole else quadratic
            recorded.replay(target)
    return pen.glyph()


def build(icon_folder, output):
    icons = sorted(Path(icon_folder).glob("*.svg"))
    if not icons:
        sys.exit(f"no icons in {icon_folder}")
    names, cmap, glyphs = [], {0x20: "space"}, {".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph()}
    for icon in icons:
        code_point = int(icon.name.split("-", 1)[0], 16)
        name = f"uni{code_point:04X}"
        names.append(name)
        cmap[code_point] = name
        glyphs[name] = draw_glyph(icon)

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.font.recalcTimestamp = False
    builder.updateHead(created=TIMESTAMP, modified=TIMESTAMP)
    builder.setupGlyphOrder([".notdef", "space"] + names)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    metrics = {}
    for name in [".notdef", "space"] + names:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        metrics[name] = (UNITS_PER_EM, getattr(glyph, "xMin", 0))
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENDER, descent=DESCENDER)
    builder.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{FAMILY}-Regular-1.000",
        "fullName": FAMILY,
        "psName": f"{FAMILY}-Regular",
        "version": "Version 1.000",
    })
    builder.setupOS2(sTypoAscender=ASCENDER, sTypoDescender=DESCENDER, sTypoLineGap=0,
                     usWinAscent=ASCENDER, usWinDescent=-DESCENDER, fsType=0)
    builder.setupPost()
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    temporary = Path(str(output) + ".tmp")
    builder.save(str(temporary))
    temporary.replace(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build(sys.argv[1], sys.argv[2])
