#!/usr/bin/env python3
"""Fails when a room of the project includes a room built after it, when rooms of one
place in the order include each other round a cycle, or when a folder of sources
belongs to no room.

Each room (a folder and the folders below it) has its place in the order the targets
are built: a file may include its own room and the rooms built before it, never one
built later. A lower room that needs something of a higher one declares the interface
or the hook itself, and the higher room implements or installs it. Rooms of one place
(the widget families, the dialogs) may include each other while no cycle runs through
them: a cycle means one of them reaches a concept above its own, and leaves them no
order of building. A folder of sources outside every room has no place yet: it must be
given one here before it can hold code.

Usage: check_room_order.py PROJECT_ROOT
"""
import collections
import os
import re
import sys

# Folder (relative to the project root) -> place in the order of building. The deepest
# listed folder holding a file is its room.
ROOM_ORDER = {
    # Foundation utilities, with the small layer for what the system expects of Windows.
    'basictools': 10,
    # The one header of the processor-library contract, included by both sides.
    'processor/interface': 20,
    # The synthesis engine and its parameter mappers, loaded at run time.
    'processor': 21,
    'ziptool/src': 30,
    # The updater program stands on the foundation utilities alone.
    'updatemanager/src': 30,
    'updater': 40,
    # The preset data room: presets, archives, samples.
    'jucebrevonilib/src/Preset': 40,
    # The GUI-free plug-in core: parameter model and parameter actions, MIDI
    # assignment, engine hosting and the processor component.
    'wrapperlib/src/Params': 50,
    'wrapperlib/src/actions': 52,
    'wrapperlib/src/Midi': 55,
    'wrapperlib/src/BrevoniProcessor': 60,
    'wrapperlib/src/VST3': 61,
    # The interface library, its rooms in their own order.
    # The database access layer belongs with the preset data.
    'jucebrevonilib/src/PresetBrowser/database': 106,
    'jucebrevonilib/src/look': 108,
    # What the views ask the X server about the host's window and the keys.
    'jucebrevonilib/src/platform': 108,
    # Smart components, signals, layouts and the builder: one room.
    'jucebrevonilib/src/DeclarativeUI': 109,
    'jucebrevonilib/src/widgets/sliders': 111,
    'jucebrevonilib/src/widgets/buttons': 112,
    'jucebrevonilib/src/widgets/text': 112,
    'jucebrevonilib/src/widgets/lists': 112,
    'jucebrevonilib/src/widgets/tabs': 112,
    'jucebrevonilib/src/widgets/help': 112,
    'jucebrevonilib/src/widgets/keyboards': 112,
    'jucebrevonilib/src/widgets/windows': 112,
    'jucebrevonilib/src/widgets/files': 112,
    'jucebrevonilib/src/widgets/opengl': 112,
    'jucebrevonilib/src/widgets/status': 112,
    'jucebrevonilib/src/widgets/editing': 112,
    # The top-level popups the general widgets open.
    'jucebrevonilib/src/dialogs': 112,
    # The MIDI-learn panels (overlay, dialog, toolbar menu) stand on the general widgets.
    'jucebrevonilib/src/Midi': 112,
    # Playlists, browser logic and views: one room.
    'jucebrevonilib/src/PresetBrowser': 115,
    'jucebrevonilib/src/actions': 116,
    'jucebrevonilib/src/widgets/curves': 117,
    'jucebrevonilib/src/widgets/envelopes': 117,
    'jucebrevonilib/src/widgets/eq': 117,
    'jucebrevonilib/src/widgets/keysone': 117,
    'jucebrevonilib/src/widgets/displays': 118,
    'jucebrevonilib/src/widgets/samples': 118,
    'jucebrevonilib/src/widgets/cables': 118,
    'jucebrevonilib/src/widgets/highlights': 118,
    'jucebrevonilib/src/widgets/selectors': 118,
    'jucebrevonilib/src/SoundStore': 119,
    # Registers every room's elements with the builder: the top of the library.
    'jucebrevonilib/src/elements': 199,
    # The edit controller: the controller, its GUI glue (GUI/, see SHARED_ROOMS) and
    # the VST2 entry point.
    'wrapperlib/src/EditController': 200,
    # The instrument's own controller and panel, and the plug-in bundle.
    'tarsine/src': 300,
    # Tests, benchmarks and content tools stand on whatever they prove or build.
    'tests': 1000,
    'bench': 1000,
    'tools': 1000,
}

# Folders that form one room with another: the edit controller makes its view, and the
# view talks to the controller that made it.
SHARED_ROOMS = {
    'wrapperlib/src/GUI': 'wrapperlib/src/EditController',
}

# Where a quoted include is looked for after the including file's own folder: the
# include folders the targets give their users.
INCLUDE_ROOTS = ('', 'jucebrevonilib/src', 'wrapperlib/src', 'tests')

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c')

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def room_of(path):
    """The deepest listed folder holding path, or None outside every room."""
    folder = os.path.dirname(path)
    while folder:
        if folder in SHARED_ROOMS:
            return SHARED_ROOMS[folder]
        if folder in ROOM_ORDER:
            return folder
        folder = os.path.dirname(folder)
    return None


def source_files(root):
    """Every source file under root, relative to it; build folders and hidden ones left out."""
    for directory, folders, names in os.walk(root):
        folders[:] = sorted(name for name in folders if not name.startswith(('.', 'build')))
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root)


def resolve(root, source, included):
    """The project-relative file a quoted include of source names, or None when it is
    not the project's own."""
    for base in (os.path.dirname(source),) + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, included))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def scan(root):
    """(source room, target room) -> the includes from the one into the other, as
    'file -> included' lines; and the folders of sources outside every room."""
    between = collections.defaultdict(set)
    unlisted = set()
    for source in source_files(root):
        source_room = room_of(source)
        if source_room is None:
            unlisted.add(os.path.dirname(source) or '.')
            continue
        with open(os.path.join(root, source), encoding='utf-8', errors='replace') as stream:
            text = stream.read()
        for included in INCLUDE.findall(text):
            target = resolve(root, source, included)
            target_room = room_of(target) if target is not None else None
            if target_room is not None and target_room != source_room:
                between[(source_room, target_room)].add(f'{source} -> {included}')
    return between, unlisted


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
        print(f'no such project folder: {root}', file=sys.stderr)
        return 2
    between, unlisted = scan(root)
    for folder in sorted(unlisted):
        print(f'a folder of sources in no room: {folder} (give it a place in ROOM_ORDER of tools/check_room_order.py)')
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
    return 1 if unlisted or found or cycles else 0


if __name__ == '__main__':
    sys.exit(main())
