#!/usr/bin/env python3
"""Checks that every font and picture of the bundle's resources has a licence entry,
that each entry's licence text ships in the bundle, and that the README's licence
section names each entry's part with its licence.

    check_bundle_licences.py RESOURCES README [--table TABLE]

The entries are the table licences.tsv of the resources (TABLE in its place): one row
per group of files, "files<TAB>part<TAB>licence<TAB>text", files a pattern relative to
the resources folder (* also crosses folders) and text the file in the resources
that holds the licence. A file takes the first row that matches it.
"""
import argparse
import fnmatch
import sys
from pathlib import Path

FONTS_AND_PICTURES = {".ttf", ".otf", ".woff", ".woff2", ".pfb", ".png", ".jpg", ".jpeg", ".gif", ".bmp", ".svg",
                      ".ico", ".webp", ".tif", ".tiff"}
README_SECTION = "## Licence"


def ReadTable(inTable):
    rows = []
    for number, line in enumerate(Path(inTable).read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4 or not all(field.strip() for field in fields):
            sys.exit(f"check_bundle_licences: {inTable}:{number}: not \"files<TAB>part<TAB>licence<TAB>text\"")
        rows.append(fields)
    return rows


def FontsAndPictures(inResources):
    return sorted(path.relative_to(inResources).as_posix() for path in inResources.rglob("*")
                  if path.suffix.lower() in FONTS_AND_PICTURES and path.is_file())


def ReadmeSection(inReadme):
    lines = Path(inReadme).read_text().splitlines()
    if README_SECTION not in lines:
        sys.exit(f"check_bundle_licences: {inReadme} has no section \"{README_SECTION}\"")
    section = []
    for line in lines[lines.index(README_SECTION) + 1:]:
        if line.startswith("## "):
            break
        section.append(line)
    return section


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("resources", type=Path)
    parser.add_argument("readme")
    parser.add_argument("--table", type=Path)
    arguments = parser.parse_args()
    resources = arguments.resources.resolve()
    rows = ReadTable(arguments.table or resources / "licences.tsv")

    problems = []
    matched = set()
    for file in FontsAndPictures(resources):
        row = next((index for index, (files, *_) in enumerate(rows) if fnmatch.fnmatchcase(file, files)), None)
        if row is None:
            problems.append(f"{file} has no licence entry")
        matched.add(row)
    section = ReadmeSection(arguments.readme)
    for index, (files, part, licence, text) in enumerate(rows):
        if index not in matched:
            problems.append(f"the entry {files} matches no font or picture of the bundle")
        if not (resources / text).is_file():
            problems.append(f"the licence text {text} of {part} is not in the bundle")
    for part, licence in sorted({(part, licence) for _, part, licence, _ in rows}):
        if not any(part in line and licence in line for line in section):
            problems.append(f"the README's licence section does not name {part} with its licence, {licence}")
    for problem in problems:
        print("check_bundle_licences: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
