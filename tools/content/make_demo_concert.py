#!/usr/bin/env python3
"""Builds the demo concert resources/projects/reserved/Demo Concert.pdconcert.

A concert is a zip whose root folder is named after the archive and holds the
playlists folder: the playlist file and one folder of preset copies per playlist.
The demo's single playlist "Demo" holds a copy of the factory Default preset.

usage: make_demo_concert.py <repository root>
"""
import sys
import zipfile
from pathlib import Path

NAME = "Demo Concert.pdconcert"
# A fixed time keeps the committed archive identical from one run to the next.
TIME = (2024, 1, 1, 0, 0, 0)


def add(archive, name, data=None):
    info = zipfile.ZipInfo(name, TIME)
    info.compress_type = zipfile.ZIP_DEFLATED
    if data is None:
        info.external_attr = (0o40755 << 16) | 0x10
        archive.writestr(info, b"")
    else:
        info.external_attr = 0o100644 << 16
        archive.writestr(info, data, compresslevel=9)


def main(root):
    root = Path(root)
    playlist_file = root / "tools/content/demo-concert/Playlist/plugin.concert.xml"
    preset = root / "resources/preset/Tarsine Synth3/Factory/Factory/Default"
    target = root / "resources/projects/reserved" / NAME
    target.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(target, "w") as archive:
        add(archive, NAME + "/")
        add(archive, NAME + "/Playlist/")
        add(archive, NAME + "/Playlist/plugin.concert.xml", playlist_file.read_bytes())
        add(archive, NAME + "/Playlist/Demo/")
        add(archive, NAME + "/Playlist/Demo/Default", preset.read_bytes())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
