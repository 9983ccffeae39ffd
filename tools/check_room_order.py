#!/usr/bin/env python3
"""Fails when a room of the interface library includes a room built after it, or when
rooms of one place in the order include each other round a cycle.

Each folder of jucebrevonilib/src/ has its place in the order of building; a file may
include its own room and the rooms built before it, never one built later. A lower
room that needs something of a higher one declares the interface or the hook itself,
and the higher room implements or installs it. Rooms of one place (the widget
families, the dialogs) may include each other while no cycle runs through them: a
cycle means one of them reaches a concept above its own, and leaves them no order of
building.

Usage: check_room_order.py SOURCE_ROOT
"""
import collections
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


def includes_between_rooms(root):
    """(source room, target room) -> the includes from the one into the other, as
    'file -> included' lines."""
    found = collections.defaultdict(set)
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
                if target_room is not None and target_room != source_room:
                    found[(source_room, target_room)].add(f'{source} -> {included}')
    return found


def upward_includes(between):
    return {entry for (source, target), entries in between.items() if ROOM_ORDER[target] > ROOM_ORDER[source]
            for entry in entries}


def same_level_cycles(between):
    """The sets of rooms of one place that all reach each other through includes,
    each sorted, biggest first."""
    arrows = collections.defaultdict(set)
    for source, target in between:
        if ROOM_ORDER[source] == ROOM_ORDER[target]:
            arrows[source].add(target)

    def reached_from(start):
        seen, todo = set(), [start]
        while todo:
            for target in arrows[todo.pop()] - seen:
                seen.add(target)
                todo.append(target)
        return seen

    reach = {room: reached_from(room) for room in list(arrows)}
    cycles = set()
    for room, reached in reach.items():
        if room in reached:
            cycles.add(tuple(sorted(other for other in reached if room in reach.get(other, ()))))
    return sorted(cycles, key=lambda cycle: (-len(cycle), cycle))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = sys.argv[1]
    if not os.path.isdir(root):
        print(f'no such source folder: {root}', file=sys.stderr)
        return 2
    between = includes_between_rooms(root)
    found = sorted(upward_includes(between))
    for entry in found:
        print(f'includes a room built after its own: {entry}')
    cycles = same_level_cycles(between)
    for cycle in cycles:
        # Every arrow inside the cycle, each with one include that makes it, so that
        # the wrong way round can be told from the others.
        print(f'families of one level include each other in a cycle: {", ".join(cycle)}')
        for source in cycle:
            for target in cycle:
                if (source, target) in between:
                    print(f'    {source} -> {target}: {min(between[(source, target)])}')
    return 1 if found or cycles else 0


if __name__ == '__main__':
    sys.exit(main())
