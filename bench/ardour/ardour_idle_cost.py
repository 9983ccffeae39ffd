#!/usr/bin/env python3
"""What an instrument costs at rest in a real DAW: Ardour's GUI on its Dummy backend
(48 kHz, 1024 frames, transport stopped, no note), in a private Xvfb and a private home,
with the plug-in on a MIDI track of a session made by ardour7-lua.

For each screen size and round, Ardour is started once per case, in alternating order
with the baselines first and last: no instrument; then per instrument its editor never
opened, opened and at rest, closed again. The editor opens as a user opens it, with a
double-click on the instrument's entry in the mixer strip, and closes through its
window's close button (WM_DELETE_WINDOW); Ardour then hides the window. Each state is
read from /proc over one window of --seconds: Ardour's whole process in % of one core,
the wake-ups per second of the plug-in's JUCE timer thread, of its message thread
("tarsine events") and of Ardour's GUI thread (which runs the plug-in's messages in
its place while an editor view is attached), and the process's thread count.

  python3 bench/ardour/ardour_idle_cost.py --bundle build-release/tarsine_vst3.vst3

Needs Debian's ardour, synthv1-lv2 and xvfb (tools/install-deps.sh --tests --bench).
The busy machine's noise is about half a point of a core: only differences within one
run count."""

import argparse
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
XDRIVE = os.path.join(HERE, "xdrive.py")
TICKS = os.sysconf("SC_CLK_TCK")

# Where Ardour's main window, alone at the screen's corner, shows its Mix button (from
# its right edge, as its width follows the fonts) and, in the mixer, the first strip's
# first processor entry.
MIX_BUTTON_FROM_RIGHT = (22, 72)
FIRST_PROCESSOR = (332, 195)

INSTRUMENTS = {
    "tarsine": ("Tarsine Synth3", "VST3"),
    "synthv1": ("http://synthv1.sourceforge.net/lv2", "LV2"),
}
# Ardour finds a VST3 plug-in only in the cache its scanner writes into the home.
VST3_SCANNER = "/usr/lib/ardour7/ardour-vst3-scanner"
ARDOUR_LIBRARIES = "/usr/lib/ardour7"

CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device=""
               sample-rate="48000" buffer-size="1024" n-periods="2" input-latency="0" output-latency="0"
               input-channels="0" output-channels="0" active="1" use-buffered-io="0"
               midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
"""

SESSION_SCRIPT = """
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:set_buffer_size(1024)
AudioEngine:start(false)
local s = create_session("{folder}", "{name}", 48000)
assert(s, "no session")
local tracks = s:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
    ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, ARDOUR.PluginInfo(), nil, nil, 1, "Synth",
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local kind = "{kind}"
if kind ~= "" then
  local plugin = ARDOUR.LuaAPI.new_plugin(s, "{plugin}", ARDOUR.PluginType[kind], "")
  assert(not plugin:isnil(), "no plug-in {plugin}")
  assert(tracks:front():add_processor_by_index(plugin, 0, nil, true) == 0, "not inserted")
end
s:save_state("", false, false, false, false, false)
close_session()
"""


class Workplace:
    """A private home and display for this run, gone when it ends."""

    def __init__(self, bundle):
        self.root = tempfile.mkdtemp(prefix="tarsine-ardour-bench-")
        self.home = os.path.join(self.root, "home")
        os.makedirs(os.path.join(self.home, ".config", "ardour7"))
        os.makedirs(os.path.join(self.home, ".vst3"))
        os.symlink(os.path.abspath(bundle), os.path.join(self.home, ".vst3", os.path.basename(bundle)))
        self.bundle = os.path.join(self.home, ".vst3", os.path.basename(bundle))
        with open(os.path.join(self.home, ".config", "ardour7", "config"), "w") as out:
            out.write(CONFIG)
        # Ardour's first-run wizard is skipped once it has been here before.
        open(os.path.join(self.home, ".config", "ardour7", ".a7"), "w").close()
        self.display = None
        self.xvfb = None

    def environment(self):
        env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.root)
        env.pop("XAUTHORITY", None)
        env.pop("DISPLAY", None)
        if self.display is not None:
            env["DISPLAY"] = ":%d" % self.display
        return env

    def start_display(self, size):
        self.stop_display()
        for _ in range(50):
            number = random.randint(100, 900)
            if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
                break
        self.display = number
        self.xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", size + "x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                return
            time.sleep(0.05)
        sys.exit("no display :%d" % number)

    def stop_display(self):
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None

    def xdrive(self, *arguments):
        return subprocess.run([sys.executable, XDRIVE] + [str(a) for a in arguments], env=self.environment(),
                              capture_output=True, text=True, timeout=60).stdout

    def scan_bundle(self):
        result = subprocess.run([VST3_SCANNER, "-f", self.bundle], capture_output=True, text=True, timeout=300,
                                env=dict(self.environment(), LD_LIBRARY_PATH=ARDOUR_LIBRARIES))
        if result.returncode != 0:
            sys.exit("Ardour's scanner refused %s:\n%s%s" % (self.bundle, result.stdout[-2000:], result.stderr[-2000:]))

    def make_session(self, name, instrument):
        folder = os.path.join(self.root, "sessions", name)
        plugin, kind = INSTRUMENTS[instrument] if instrument else ("", "")
        script = os.path.join(self.root, name + ".lua")
        with open(script, "w") as out:
            out.write(SESSION_SCRIPT.format(folder=folder, name=name, plugin=plugin, kind=kind))
        result = subprocess.run(["ardour7-lua", script], env=self.environment(), capture_output=True, text=True,
                                timeout=300)
        # The session file is written first: a script that failed later leaves it empty.
        if result.returncode != 0 or "Error:" in result.stdout + result.stderr or \
                not os.path.exists(os.path.join(folder, name + ".ardour")):
            sys.exit("ardour7-lua made no session %s:\n%s%s" % (name, result.stdout[-2000:], result.stderr[-2000:]))
        return folder

    def remove(self):
        self.stop_display()
        shutil.rmtree(self.root, ignore_errors=True)


def process_ticks(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def thread_switches(pid):
    """{tid: (name, voluntary switches)} of every thread of the process."""
    threads = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as comm:
                name = comm.read().strip()
            with open("/proc/%d/task/%s/status" % (pid, tid)) as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        threads[tid] = (name, int(line.split(":")[1]))
        except OSError:
            continue
    return threads


def measure(pid, seconds):
    """Ardour's share of one core, the wake-ups per second of the JUCE timer threads and of
    the plug-in's message thread, and the thread count, over one window."""
    ticks, before, start = process_ticks(pid), thread_switches(pid), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    after = thread_switches(pid)
    cpu = (process_ticks(pid) - ticks) * 100.0 / TICKS / elapsed

    def woke(chosen):
        return sum(count - before.get(tid, (each, count))[1] for tid, (each, count) in after.items()
                   if chosen(tid, each)) / elapsed

    # While an editor view is attached, Ardour's GUI thread (the process's first) runs
    # the plug-in's messages in place of its own thread.
    return {"cpu": cpu, "timer": woke(lambda tid, name: name == "JUCE Timer"),
            "messages": woke(lambda tid, name: name == "tarsine events"),
            "gui": woke(lambda tid, name: tid == str(pid)), "threads": len(after)}


def show_mixer(place, main_window):
    """Shows the mixer; answers the main window's corner, from which its strips lie."""
    _, x, y, width, _ = main_window
    place.xdrive("click", x + width - MIX_BUTTON_FROM_RIGHT[0], y + MIX_BUTTON_FROM_RIGHT[1])
    time.sleep(2)
    return x, y


class Ardour:
    def __init__(self, place, session_folder):
        name = os.path.basename(session_folder)
        # A fresh copy each time: a killed Ardour leaves its session marked as crashed.
        copy = os.path.join(place.root, "run", name)
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(session_folder, copy)
        self.place = place
        self.process = subprocess.Popen(["ardour", "-n", "-a", os.path.join(copy, name + ".ardour")],
                                        env=place.environment(), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        main_window = self.wait_for_window(name + " - Ardour", 120)
        if main_window is None:
            self.stop()
            sys.exit("Ardour showed no window for %s" % name)
        self.corner = show_mixer(place, main_window)

    def wait_for_window(self, title, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = self.place.xdrive("find", title).split()
            if found:
                return int(found[0], 16), *(int(field) for field in found[1:5])
            time.sleep(0.5)
        return None

    def open_editor(self):
        self.place.xdrive("double-click", self.corner[0] + FIRST_PROCESSOR[0], self.corner[1] + FIRST_PROCESSOR[1])
        found = self.wait_for_window("Synth: ", 60)
        return found[0] if found else None

    def close_editor(self, window):
        self.place.xdrive("close", hex(window))

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()


def run_case(place, sessions, case, seconds):
    ardour = Ardour(place, sessions[case])
    try:
        time.sleep(seconds / 2)
        figures = {"never opened": measure(ardour.process.pid, seconds)}
        if case == "none":
            return figures
        window = ardour.open_editor()
        if window is None:
            sys.exit("the %s editor did not open" % case)
        time.sleep(seconds / 2)
        figures["open"] = measure(ardour.process.pid, seconds)
        ardour.close_editor(window)
        time.sleep(seconds / 2)
        figures["closed"] = measure(ardour.process.pid, seconds)
        return figures
    finally:
        ardour.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bundle", required=True, help="the built tarsine_vst3.vst3")
    parser.add_argument("--instruments", default=",".join(INSTRUMENTS), help="of " + ", ".join(INSTRUMENTS))
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--sizes", default="1920x1200,1366x768")
    arguments = parser.parse_args()
    place = Workplace(arguments.bundle)
    sizes = arguments.sizes.split(",")
    results = {size: {} for size in sizes}
    try:
        place.start_display(sizes[0])
        chosen = arguments.instruments.split(",")
        if "tarsine" in chosen:
            place.scan_bundle()
        sessions = {case: place.make_session("idle-" + case, case if case != "none" else None)
                    for case in ["none"] + chosen}
        for round_index in range(arguments.rounds):
            instruments = chosen if round_index % 2 == 0 else chosen[::-1]
            for size in sizes:
                place.start_display(size)
                for position, case in enumerate(["none"] + instruments + ["none"]):
                    figures = run_case(place, sessions, case, arguments.seconds)
                    for state, values in figures.items():
                        key = "none" if case == "none" else (case, state)
                        results[size].setdefault(key, []).append(values)
                    print("round %d %s %s: %s" % (round_index + 1, size, case,
                                                  "; ".join("%s %.2f %% timer %.0f/s messages %.0f/s gui %.0f/s "
                                                            "threads %d" % (state, v["cpu"], v["timer"],
                                                                            v["messages"], v["gui"], v["threads"])
                                                            for state, v in figures.items())), flush=True)
    finally:
        place.remove()
    print_table(results, sizes, chosen)


def print_table(results, sizes, instruments):
    def mean(size, key, field):
        return statistics.mean(v[field] for v in results[size][key])

    print("\n| %s | idle cost (never opened - no instrument) | open at rest - no instrument "
          "| closed again - never opened | timer wake-ups/s never / closed | message thread wake-ups/s never / closed "
          "| Ardour's GUI thread wake-ups/s never / closed | threads never / closed |" % " / ".join(sizes))
    print("|---|---|---|---|---|---|---|---|")
    for instrument in instruments:
        cells = []
        for compute in (
                lambda s: mean(s, (instrument, "never opened"), "cpu") - mean(s, "none", "cpu"),
                lambda s: mean(s, (instrument, "open"), "cpu") - mean(s, "none", "cpu"),
                lambda s: mean(s, (instrument, "closed"), "cpu") - mean(s, (instrument, "never opened"), "cpu")):
            cells.append(" / ".join("%+.2f" % compute(size) for size in sizes))
        for field in ("timer", "messages", "gui", "threads"):
            cells.append(" / ".join("%.0f / %.0f" % (mean(size, (instrument, "never opened"), field),
                                                     mean(size, (instrument, "closed"), field)) for size in sizes))
        print("| %s | %s |" % (instrument, " | ".join(cells)))


if __name__ == "__main__":
    main()
