#!/usr/bin/env python3
"""Fails when a room of the interface library includes a room built after it.

Each folder of jucebrevonilib/src/ has its place in the order of building; a file may
include its own room and the rooms built before it, never one built later. A lower
room that needs something of a higher one declares the interface or the hook itself,
and the higher room implements or installs it.

Usage: check_room_order.py SOURCE_ROOT
"""
import os
import re
import sys

# Folder (relative to the source root) -> place in the order of building. The
# deepest listed folder holding a file gives its place.
ROOM_ORDER = {
    'Preset': 6,
    # The database access layer belongs with the preset data.
    'PresetBrowser/database': 6,
    'look': 8,
    # What the views ask the windowing system (the host's window, the keyboard).
    'platform': 8,
    # Smart components, signals, layouts and the builder: one room of subsystems 8 and 9.
    'DeclarativeUI': 9,
    'widgets/sliders': 11,
    'widgets/buttons': 12,
    'widgets/text': 12,
    'widgets/lists': 12,
    'widgets/tabs': 12,
    'widgets/help': 12,
    'widgets/keyboards': 12,
    'widgets/windows': 12,
    'widgets/files': 12,
    'widgets/opengl': 12,
    'widgets/status': 12,
    'widgets/editing': 12,
    # The top-level popups the general widgets open.
    'dialogs': 12,
    # The MIDI-learn panels (overlay, dialog, toolbar menu) stand on the general widgets.
    'Midi': 12,
    # Playlists, browser logic and views: one room of subsystems 13 to 15.
    'PresetBrowser': 15,
    'actions': 16,
    'widgets/curves': 17,
    'widgets/envelopes': 17,
    'widgets/eq': 17,
    'widgets/keysone': 17,
    'widgets/displays': 18,
    'widgets/samples': 18,
    'widgets/cables': 18,
    'widgets/highlights': 18,
    'widgets/selectors': 18,
    'SoundStore': 19,
    # Registers every room's elements with the builder: the top of the library.
    'elements': 99,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def room_of(path):
    """The deepest listed folder holding path, or None outside every room."""
    folder = os.path.dirname(path)
    while folder:
        if folder in ROOM_ORDER:
            return folder
        folder = os.path.dirname(folder)
    return None


def upward_includes(root):
    found = set()
    for directory, _, names in os.walk(root):
        for name in names:
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(directory, name)
            source = os.path.relpath(path, root)
            source_room = room_of(source)
            if source_room is None:
                continue
            with open(path, encoding='utf-8', errors='replace') as stream:
                text = stream.read()
            for included in INCLUDE.findall(text):
                target_room = room_of(included) if os.path.isfile(os.path.join(root, included)) else None
                if target_room is not None and ROOM_ORDER[target_room] > ROOM_ORDER[source_room]:
                    found.add(f'{source} -> {included}')
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = sys.argv[1]
    if not os.path.isdir(root):
        print(f'no such source folder: {root}', file=sys.stderr)
        return 2
    found = sorted(upward_includes(root))
    for entry in found:
        print(f'includes a room built after its own: {entry}')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
