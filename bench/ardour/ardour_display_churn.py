#!/usr/bin/env python3
"""Whether a headless host outlives the X server its DISPLAY names while instances of
the instrument come and go: Ardour's ardour7-lua on the Dummy backend, a session of four
MIDI tracks with the plug-in as instrument, each instance replaced three times
(ARDOUR.LuaAPI.new_plugin, Route:remove_processor) while the engine runs.

Each run has its own home, plug-in folder and runtime folder. With --display xvfb the
run's DISPLAY names a private Xvfb that is killed --kill-after seconds in; with
--display unset DISPLAY is left out. A run is clean when ardour7-lua ends with rc 0,
the script reached its end, and its output holds no fatal X error, no terminate and no
sanitizer report.

  python3 bench/ardour/ardour_display_churn.py --bundle build-release/tarsine_vst3.vst3 \\
      --display xvfb --runs 20 --parallel 4

Needs Debian's ardour and xvfb (tools/install-deps.sh --tests --bench)."""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import threading

from ardour_idle_cost import Workplace

SCREEN = "1280x800"
TRACKS = 4
REPLACEMENTS = 3

CHURN_SCRIPT = """
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:set_buffer_size(1024)
assert(AudioEngine:start(false) == 0, "no engine")
local s = create_session("{folder}", "churn", 48000)
assert(s, "no session")

local function pause(seconds)
  os.execute("sleep " .. seconds)
end

local function instrument()
  local plugin = ARDOUR.LuaAPI.new_plugin(s, "{plugin}", ARDOUR.PluginType.{kind}, "")
  assert(not plugin:isnil(), "no plug-in {plugin}")
  return plugin
end

local tracks = s:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
    ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, ARDOUR.PluginInfo(), nil, nil, {tracks}, "Synth",
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local routes = {{}}
local current = {{}}
for track in tracks:iter() do
  local plugin = instrument()
  assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "not inserted")
  routes[#routes + 1] = track
  current[#current + 1] = plugin
end
s:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
print("churn started")
pause({settle})
for round = 1, {replacements} do
  for index, track in ipairs(routes) do
    -- The new instance goes in before the old one leaves, as a user swapping an
    -- instrument does: the track's outputs keep their shape throughout.
    local replacement = instrument()
    assert(track:add_processor_by_index(replacement, 0, nil, true) == 0, "not inserted again")
    assert(track:remove_processor(current[index], nil, true) == 0, "not removed")
    current[index] = replacement
    pause({step})
  end
end
s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
pause(1)
close_session()
print("churn done")
"""

# Lines that say the host died, or was about to, whatever its exit code.
FATAL_MARKS = ("XIO:", "fatal IO error", "terminate called", "AddressSanitizer", "LeakSanitizer",
               "runtime error:", "Segmentation fault", "Aborted")


def one_run(arguments, index):
    """(clean, what went wrong or '') of one churn."""
    place = Workplace(arguments.bundle)
    try:
        script = os.path.join(place.root, "churn.lua")
        with open(script, "w") as out:
            out.write(CHURN_SCRIPT.format(folder=os.path.join(place.root, "session"), plugin=arguments.plugin,
                                          kind=arguments.kind, tracks=TRACKS, replacements=REPLACEMENTS,
                                          settle=arguments.settle, step=arguments.step))
        killer = None
        if arguments.display == "xvfb":
            place.start_display(SCREEN)
            killer = threading.Timer(arguments.kill_after, place.xvfb.kill)
        env = dict(place.environment(), XDG_CACHE_HOME=os.path.join(place.home, ".cache"))
        if arguments.kind == "VST3":
            # ardour7-lua reads its plug-in cache and scans nothing itself.
            place.scan_bundle()
        log = os.path.join(place.root, "ardour.log")
        with open(log, "w") as out:
            process = subprocess.Popen(["ardour7-lua", script], env=env, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, start_new_session=True)
            if killer is not None:
                killer.start()
            try:
                rc = process.wait(timeout=arguments.timeout)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, 9)
                rc = "timeout"
        if killer is not None:
            killer.cancel()
        with open(log, errors="replace") as text:
            output = text.read()
        marks = [mark for mark in FATAL_MARKS if mark in output]
        if rc == 0 and "churn done" in output and not marks:
            return True, ""
        if arguments.keep_logs:
            kept = os.path.join(arguments.keep_logs, "run-%02d.log" % index)
            os.makedirs(arguments.keep_logs, exist_ok=True)
            shutil.copy(log, kept)
        tail = "\n".join(output.splitlines()[-15:])
        return False, "rc %s, marks %s\n%s" % (rc, marks, tail)
    finally:
        place.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bundle", default="build-release/tarsine_vst3.vst3", help="the built bundle")
    parser.add_argument("--plugin", default="Tarsine Synth3",
                        help="the instrument's name or URI (https://community.ardour.org/node/7596, LV2, to compare)")
    parser.add_argument("--kind", default="VST3", choices=("VST3", "LV2"))
    parser.add_argument("--display", choices=("xvfb", "unset"), default="xvfb")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--parallel", type=int, default=2)
    parser.add_argument("--kill-after", type=float, default=5.0, help="seconds before the Xvfb is killed")
    parser.add_argument("--settle", type=float, default=2.0, help="seconds the first instances play")
    parser.add_argument("--step", type=float, default=0.5, help="seconds between two replacements")
    parser.add_argument("--timeout", type=float, default=240.0, help="seconds one run may take")
    parser.add_argument("--keep-logs", help="a folder for the logs of the runs that were not clean")
    arguments = parser.parse_args()
    if arguments.kind == "VST3" and not os.path.isdir(arguments.bundle):
        sys.exit("no bundle at %s" % arguments.bundle)

    clean = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.parallel) as pool:
        futures = {pool.submit(one_run, arguments, index): index for index in range(arguments.runs)}
        for future in concurrent.futures.as_completed(futures):
            ok, why = future.result()
            clean += ok
            print("run %2d: %s" % (futures[future], "clean" if ok else "NOT clean: " + why), flush=True)
    print("DISPLAY %s: %d of %d clean" % (arguments.display, clean, arguments.runs))
    return 0 if clean == arguments.runs else 1


if __name__ == "__main__":
    sys.exit(main())
