#!/usr/bin/env python3
"""Whether a session reopened in a real DAW shows the editor at the size it had: Ardour's
GUI on its Dummy backend, in a private Xvfb and a private home, with the plug-in on a
MIDI track of a session made by ardour7-lua, as bench/ardour/ardour_idle_cost.py does.

Each run takes a fresh session and opens the editor as a user does, with a double-click
on the instrument's entry in the mixer strip, and reads its size once it has stayed
the same for a while; it then closes the editor, saves the session with Ctrl+S, quits
with Ctrl+Q, starts Ardour again on the saved session and opens the editor again. The
size is the plug-in's own window inside Ardour's, the places are where Ardour put its
window over the editor's first seconds. A reopened editor of another size is then moved
to the screen's top, as a user drags its window, and its size read again.

  python3 bench/ardour/ardour_size_reload.py --bundle build-release/tarsine_vst3.vst3

Without a window manager Ardour places the editor's window where the pointer was and
nothing moves it; --window-manager runs openbox on the display, as a desktop would.

Needs Debian's ardour, xvfb and openbox (tools/install-deps.sh --tests --bench)."""

import argparse
import os
import shutil
import subprocess
import sys
import time

from ardour_idle_cost import FIRST_PROCESSOR, Ardour, Workplace, show_mixer

# Where a click lands on the main window's empty editor canvas (from its corner), so that it takes the
# keys that follow.
MAIN_WINDOW_SPOT = (700, 500)
# The editor's size counts once it has stayed the same this long.
STEADY_SECONDS = 3.0


class Session(Ardour):
    """One Ardour process on a session that outlives it: no fresh copy."""

    def __init__(self, place, session_file):
        self.place = place
        name = os.path.splitext(os.path.basename(session_file))[0]
        self.process = subprocess.Popen(["ardour", "-n", "-a", session_file], env=place.environment(),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        main_window = self.wait_for_window(name + " - Ardour", 120)
        if main_window is None:
            self.stop()
            sys.exit("Ardour showed no window for %s" % name)
        self.corner = show_mixer(place, main_window)

    def find(self, fragment):
        """The window's id, place and size."""
        found = self.place.xdrive("find", fragment).split()
        return [int(value, 0) for value in found[:5]] if found else None

    def plugin_view(self, window):
        """The largest shown window inside Ardour's: the plug-in's own."""
        best = None
        for line in self.place.xdrive("inside", hex(window)).splitlines():
            fields = line.split()
            if fields[1] != "shown":
                continue
            width, height = int(fields[4]), int(fields[5])
            if best is None or width * height > best[0] * best[1]:
                best = (width, height)
        return best

    def open_editor(self):
        """The editor's window, its steady size and the places Ardour's window went through."""
        self.place.xdrive("double-click", self.corner[0] + FIRST_PROCESSOR[0], self.corner[1] + FIRST_PROCESSOR[1])
        window = self.wait_for_window("Synth: ", 60)
        if window is None:
            return None, None, []
        size, places = self.steady_size()
        return window[0], size, places

    def steady_size(self):
        places, size, since = [], None, time.monotonic()
        deadline = since + 30
        while time.monotonic() < deadline:
            found = self.find("Synth: ")
            if found is None:
                break
            if not places or places[-1] != (found[1], found[2]):
                places.append((found[1], found[2]))
            seen = self.plugin_view(found[0])
            if seen != size:
                size, since = seen, time.monotonic()
            elif time.monotonic() - since >= STEADY_SECONDS:
                break
            time.sleep(0.2)
        return size, places

    def move_to_top(self, editor):
        """The editor's size once its window is moved to the screen's top, as a user drags it."""
        self.place.xdrive("move", hex(editor), 0, 0)
        return self.steady_size()[0]

    def save_and_quit(self, editor):
        self.place.xdrive("close", hex(editor))
        time.sleep(1)
        self.place.xdrive("click", self.corner[0] + MAIN_WINDOW_SPOT[0], self.corner[1] + MAIN_WINDOW_SPOT[1])
        self.place.xdrive("key", "Control_L+s")
        time.sleep(3)
        self.place.xdrive("key", "Control_L+q")
        try:
            self.process.wait(60)
            return True
        except subprocess.TimeoutExpired:
            self.stop()
            return False


def text(size):
    return "%dx%d" % size if size else "none"


def run(place, session_folder, index):
    name = os.path.basename(session_folder)
    copy = os.path.join(place.root, "run", name)
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(session_folder, copy)
    session_file = os.path.join(copy, name + ".ardour")
    first = Session(place, session_file)
    editor, before, places_before = first.open_editor()
    if editor is None:
        first.stop()
        return "run %d: the editor did not open" % index, False
    if not first.save_and_quit(editor):
        return "run %d: Ardour did not quit after the save (%s before)" % (index, text(before)), False
    second = Session(place, session_file)
    try:
        editor, after, places_after = second.open_editor()
        moved = second.move_to_top(editor) if editor is not None and after != before else after
    finally:
        second.stop()
    same = before is not None and after == before
    return ("run %d: %s before, %s after the reload (%s), %s once at the top; Ardour's window at %s, then at %s"
            % (index, text(before), text(after), "same" if same else "DIFFERENT", text(moved),
               " > ".join("%d,%d" % p for p in places_before), " > ".join("%d,%d" % p for p in places_after))), same


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bundle", required=True, help="the built tarsine_vst3.vst3")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--size", default="1920x1200")
    parser.add_argument("--window-manager", action="store_true",
                        help="run openbox on the display, so that windows are placed and kept as on a desktop")
    arguments = parser.parse_args()
    place = Workplace(arguments.bundle)
    kept = 0
    manager = None
    try:
        place.start_display(arguments.size)
        if arguments.window_manager:
            manager = subprocess.Popen(["openbox"], env=place.environment(), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
        place.scan_bundle()
        session = place.make_session("size-reload", "tarsine")
        for index in range(1, arguments.runs + 1):
            line, same = run(place, session, index)
            kept += 1 if same else 0
            print(line, flush=True)
    finally:
        if manager is not None:
            manager.terminate()
            manager.wait()
        place.remove()
    print("%s: the size before came back in %d runs of %d" % (arguments.size, kept, arguments.runs))
    return 0 if kept == arguments.runs else 1


if __name__ == "__main__":
    sys.exit(main())
