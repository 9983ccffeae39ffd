#!/usr/bin/env python3
"""Fails when a room of the project includes a room built after it, when rooms of one
place in the order include each other round a cycle, when a room below the interface
library includes a JUCE GUI module, or when a folder of sources belongs to no room.

Each room (a folder and the folders below it) has its place in the order the targets
are built: a file may include its own room and the rooms built before it, never one
built later. A lower room that needs something of a higher one declares the interface
or the hook itself, and the higher room implements or installs it. Rooms of one place
(the widget families, the dialogs) may include each other while no cycle runs through
them: a cycle means one of them reaches a concept above its own, and leaves them no
order of building. A folder of sources outside every room has no place yet: it must be
given one here before it can hold code.

Both include forms count: a quoted include is looked for beside the including file,
then in the include folders the targets give their users; an include in angle
brackets in those folders alone.

Usage: check_room_order.py PROJECT_ROOT
       check_room_order.py --room FILE [PROJECT_ROOT]   a file's room and the rooms it
                                                        may include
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
    'plugincore/src/Params': 50,
    'plugincore/src/ParamActions': 52,
    'plugincore/src/MidiAssignment': 55,
    'plugincore/src/BrevoniProcessor': 60,
    'plugincore/src/VST3': 61,
    # The interface library, its rooms in their own order.
    # The database access layer belongs with the preset data.
    'jucebrevonilib/src/PresetBrowser/database': 106,
    'jucebrevonilib/src/look': 108,
    # What the views ask the X server about the host's window and the keys.
    'jucebrevonilib/src/windowing': 108,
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
    'jucebrevonilib/src/widgets/sampleviews': 118,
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
INCLUDE_ROOTS = ('', 'plugincore/src', 'jucebrevonilib/src', 'wrapperlib/src', 'tests')

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c')

# Build outputs, by their exact names; any other folder holding a configured build
# (its CMakeCache.txt) is one too, whatever it is called.
BUILD_OUTPUTS = {'build', 'build-tests', 'build-release', 'build-bench', 'out'}

# The first room of the interface library: the rooms below it draw nothing and link no
# JUCE GUI module. The updater is a program with a window of its own that no room
# below it links.
INTERFACE_LIBRARY = 100
WINDOWED_PROGRAMS = {'updater'}
JUCE_GUI_MODULE = re.compile(r'^(juce_gui_\w+|juce_graphics|juce_opengl)/|^JuceHeader\.h$')

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)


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


def is_source_folder(directory, name):
    """False for hidden folders and build outputs."""
    if name.startswith('.') or name in BUILD_OUTPUTS:
        return False
    return not os.path.isfile(os.path.join(directory, name, 'CMakeCache.txt'))


def source_files(root):
    """Every source file under root, relative to it; build outputs and hidden folders left out."""
    for directory, folders, names in os.walk(root):
        folders[:] = sorted(name for name in folders if is_source_folder(directory, name))
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root)


def resolve(root, source, included, quoted=True):
    """The project-relative file an include of source names, or None when it is not the
    project's own."""
    bases = ((os.path.dirname(source),) if quoted else ()) + INCLUDE_ROOTS
    for base in bases:
        candidate = os.path.normpath(os.path.join(base, included))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def draws_nothing(room):
    return ROOM_ORDER[room] < INTERFACE_LIBRARY and room not in WINDOWED_PROGRAMS


def scan(root):
    """(source room, target room) -> the includes from the one into the other, as
    'file -> included' lines; the JUCE GUI modules included by rooms that draw nothing;
    and the folders of sources outside every room."""
    between = collections.defaultdict(set)
    gui_below = set()
    unlisted = set()
    for source in source_files(root):
        source_room = room_of(source)
        if source_room is None:
            unlisted.add(os.path.dirname(source) or '.')
            continue
        with open(os.path.join(root, source), encoding='utf-8', errors='replace') as stream:
            text = stream.read()
        for quoted, angled in INCLUDE.findall(text):
            included = quoted or angled
            if JUCE_GUI_MODULE.match(included) and draws_nothing(source_room):
                gui_below.add(f'{source} -> {included}')
            target = resolve(root, source, included, quoted=bool(quoted))
            target_room = room_of(target) if target is not None else None
            if target_room is not None and target_room != source_room:
                between[(source_room, target_room)].add(f'{source} -> {included}')
    return between, gui_below, unlisted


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


def describe_room(root, path):
    """Prints the room of path (a file or folder, relative to root or absolute) and the
    rooms it may include; 1 when it is in no room."""
    relative = os.path.relpath(os.path.abspath(path), os.path.abspath(root))
    room = room_of(relative if os.path.splitext(relative)[1] else os.path.join(relative, 'x'))
    if room is None:
        print(f'{relative}: in no room (give its folder a place in ROOM_ORDER of tools/check_room_order.py)')
        return 1
    place = ROOM_ORDER[room]
    shared = sorted(folder for folder, owner in SHARED_ROOMS.items() if owner == room)
    print(f'{relative}: room {room} (place {place})' + (f', with {", ".join(shared)}' if shared else ''))
    below = sorted((ROOM_ORDER[other], other) for other in ROOM_ORDER if other != room and ROOM_ORDER[other] < place)
    level = sorted(other for other in ROOM_ORDER if other != room and ROOM_ORDER[other] == place)
    print('may include: ' + ', '.join(f'{other} ({order})' for order, other in below))
    if level:
        print('and, one way round (no cycle), the rooms of its own place: ' + ', '.join(level))
    if draws_nothing(room):
        print('no JUCE GUI module (juce_gui_*, juce_graphics, juce_opengl)')
    return 0


def main():
    arguments = sys.argv[1:]
    if arguments[:1] == ['--room'] and len(arguments) in (2, 3):
        root = arguments[2] if len(arguments) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
        return describe_room(root, arguments[1])
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    root = arguments[0]
    if not os.path.isdir(root):
        print(f'no such project folder: {root}', file=sys.stderr)
        return 2
    between, gui_below, unlisted = scan(root)
    for folder in sorted(unlisted):
        print(f'a folder of sources in no room: {folder} (give it a place in ROOM_ORDER of tools/check_room_order.py)')
    found = sorted(upward_includes(between))
    for entry in found:
        print(f'includes a room built after its own: {entry}')
    for entry in sorted(gui_below):
        print(f'includes a JUCE GUI module below the interface library: {entry}')
    cycles = same_level_cycles(between)
    for cycle in cycles:
        # Every arrow inside the cycle, each with one include that makes it, so that
        # the wrong way round can be told from the others.
        print(f'families of one level include each other in a cycle: {", ".join(cycle)}')
        for source in cycle:
            for target in cycle:
                if (source, target) in between:
                    print(f'    {source} -> {target}: {min(between[(source, target)])}')
    return 1 if unlisted or found or gui_below or cycles else 0


if __name__ == '__main__':
    sys.exit(main())
