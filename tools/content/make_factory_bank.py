#!/usr/bin/env python3
"""Writes the factory bank of the instrument: one preset file per sound under
resources/preset/Tarsine Synth3/Factory/Factory/, beside the Default preset the bank
starts from. Each preset below states its own settings: the name, type and
characteristics the browser files it under, and the values of the upper part (and,
for layers, the lower part), of its effect lines, of the stereo effect units and of
the global section. Everything a preset does not state keeps the Default's value,
the engine's own initial patch, except on an effect line or unit whose type it
chooses: there it is the value the engine gives that type when it is chosen
(tools/data/effect_type_defaults.tsv), as on the panel.

Values are given as the panel shows them: list parameters by the name of their item
("Saw", "24dB", "Stereo Delay"), ranges by their number, continuous values as their
0 to 1 position. The files are written in the preset archive format the preset
manager reads (jucebrevonilib/src/Preset/archives/PresetArchive.cpp).

    tools/content/make_factory_bank.py [--check] [--out FOLDER] [--levels PLAYER [--library LIBRARY]]

With --check nothing is written; the exit status tells whether the committed files
are up to date. --out writes the bank into another folder.

Every preset plays at the Default's loudness: its "Volume" is set so that one phrase
(middle C held a second, then the C major triad held a second, velocity 100) reaches
the Default's loudness within LOUDNESS_SPAN decibels, and no play of its chord peaks
above PEAK_CEILING dBFS. Loudness is the loudest momentary loudness of the phrase:
K-weighted mean square of both channels over 400 ms windows, 100 ms apart, in LUFS.
The oscillators start every note at a phase of their own and the LFOs run free, so one
play of a chord peaks higher than the next, and a slowly swept preset plays louder at
one point of its sweep than at another: the levels are fitted to the middle loudness
and the largest peak of many plays, and the levels file keeps each preset's quietest
and loudest play, the spread one play in a host may show.
--levels plays the Default and every preset through a built processor library (LIBRARY,
else the one PLAYER was built with) with PLAYER (the tarsine_preset_phrase program of
the build), RENDERS_FITTED times, and writes what it measured to
tools/data/factory_bank_levels.tsv, with the "Volume" that would put each preset at the
Default's loudness with its largest peak PEAK_MARGIN under the ceiling; with --check it
plays each RENDERS_CHECKED times, writes nothing and fails, naming them, when a preset
is out of that span, silent, or a play of its chord reaches full scale (the start
phases give the peaks a tail longer than any margin the loudness leaves). Presets the
ceiling holds down (HELD) may play further under the Default. The Default, the engine's
own initial patch, is the reference: its peak is written, not checked.
"""

import argparse
import concurrent.futures
import math
import os
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "tools", "data", "parameter_table.tsv")
TYPE_DEFAULTS = os.path.join(ROOT, "tools", "data", "effect_type_defaults.tsv")
LEVELS = os.path.join(ROOT, "tools", "data", "factory_bank_levels.tsv")
BANK = os.path.join(ROOT, "resources", "preset", "Tarsine Synth3", "Factory", "Factory")
DEFAULT = "Default"

# The words the browser files presets under (jucebrevonilib/src/Preset/PresetVocabulary.cpp).
TYPES = ["Bass", "Brass", "Keys", "Lead", "Organ", "Pad", "Percussion", "Sequence", "SFX", "Strings", "Template"]
CHARACTERISTICS = ["Acid", "Aggressive", "Ambient", "Bizarre", "Bright", "Complex", "Dark", "Digital", "Ensemble",
                   "Evolving", "FM", "Funky", "Hard", "Initial", "Long", "Noise", "Quiet", "Short", "Simple", "Soft",
                   "Soundtrack"]


# ---------------------------------------------------------------- the parameter table

def read_table():
    """Every preset parameter's name with the items of a list, the bounds of a range
    or None for a continuous value."""
    lists = {}
    rows = []
    with open(TABLE, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip() or line.startswith("index\t"):
                continue
            columns = line.rstrip("\n").split("\t")
            scope, key, value = columns[1], columns[2], columns[6]
            if scope == "itemlist":
                lists[key] = value[len("items("):-1].split("|")
            else:
                rows.append((scope, key, value))
    kinds = {}
    for scope, key, value in rows:
        if value.startswith("items("):
            kind = value[len("items("):-1].split("|")
        elif value.startswith("list("):
            kind = lists[value[len("list("):-1]]
        elif value.startswith("range("):
            kind = tuple(int(bound) for bound in value[len("range("):-1].split(","))
        else:
            kind = None
        for name in names_of(scope, key):
            kinds[name] = kind
    return kinds


def read_type_defaults():
    """Per effect type parameter and item, the values the engine gives that type."""
    starting = {}
    with open(TYPE_DEFAULTS, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip() or line.startswith("type\t"):
                continue
            type_name, item, name, value = line.rstrip("\n").split("\t")
            starting.setdefault((type_name, item), {})[name] = float(value)
    return starting


def names_of(scope, key):
    if scope == "part":
        return ["PROG1_" + key, "PROG2_" + key]
    if scope == "efline":
        return ["PROG%d_Ef%d%s" % (part, line, key) for part in (1, 2) for line in (1, 2)]
    if scope == "fxunit":
        return ["FX%d%s" % (unit, key) for unit in (1, 2)]
    return [key]


def position(kinds, name, value):
    """The 0 to 1 value the preset stores for a panel value."""
    if name not in kinds:
        sys.exit("make_factory_bank: no parameter %s" % name)
    kind = kinds[name]
    if isinstance(kind, list):
        if value not in kind:
            sys.exit("make_factory_bank: %s has no item %r (%s)" % (name, value, "|".join(kind)))
        return kind.index(value) / (len(kind) - 1)
    if isinstance(kind, tuple):
        low, high = kind
        if not (isinstance(value, int) and low <= value <= high):
            sys.exit("make_factory_bank: %s takes a whole number from %d to %d, not %r" % (name, low, high, value))
        return (value - low) / (high - low)
    if isinstance(value, str) or not 0.0 <= value <= 1.0:
        sys.exit("make_factory_bank: %s takes a position from 0 to 1, not %r" % (name, value))
    return float(value)


# ---------------------------------------------------------------- the preset archive

class ArchiveReader:
    """Reads a preset archive as PresetArchiveReader does, for the Default preset."""

    def __init__(self, data):
        self.data = data
        self.at = 0
        self.seen = set()

    def token(self):
        while self.data[self.at:self.at + 1] == b" ":
            self.at += 1
        end = self.at
        while end < len(self.data) and self.data[end:end + 1] not in (b" ", b"\n"):
            end += 1
        text = self.data[self.at:end]
        self.at = end
        return text.decode("ascii")

    def number(self):
        return int(self.token())

    def text(self):
        length = self.number()
        self.at += 1
        value = self.data[self.at:self.at + length]
        self.at += length
        return value

    def class_words(self, kind):
        if kind not in self.seen:
            self.seen.add(kind)
            self.number()
            self.number()

    def collection(self, kind):
        self.class_words(kind)
        count = self.number()
        self.number()
        return count


def read_default():
    """The Default preset's identity fields, values and texts."""
    path = os.path.join(BANK, DEFAULT)
    reader = ArchiveReader(open(path, "rb").read())
    if reader.text() != b"serialization::archive" or reader.number() != 10:
        sys.exit("make_factory_bank: %s is no preset archive" % path)
    reader.class_words("PresetData")
    reader.class_words("PresetDataId")
    reader.text()
    identity = {"pack": reader.text()}
    identity["instrument"] = reader.number()
    identity["designer"] = reader.text()
    reader.text()
    for _ in range(reader.collection("StringVector")):
        reader.text()
    reader.number(), reader.number()
    reader.text()
    reader.number()
    identity["version"] = reader.text()
    for _ in range(5):
        reader.number()
    if reader.collection("IntVector") != 0 or reader.text() != b"" or reader.collection("StringMap") != 0:
        sys.exit("make_factory_bank: the Default preset carries identity fields this script does not write")
    if reader.collection("IdVector") != 0 or reader.collection("IdGroupVector") != 0:
        sys.exit("make_factory_bank: the Default preset is no single preset")
    values = {}
    for _ in range(reader.collection("FloatMap")):
        reader.class_words("FloatPair")
        key = reader.text().decode("utf-8")
        values[key] = float(reader.token())
    texts = []
    for _ in range(reader.collection("StringMap")):
        reader.class_words("StringPair")
        texts.append((reader.text(), reader.text()))
    return identity, values, texts


class ArchiveWriter:
    """The text archive PresetArchiveWriter writes: tokens separated by one space,
    texts as their length, a space and their bytes, class words on a type's first use."""

    def __init__(self):
        self.out = bytearray()
        self.first = True
        self.seen = set()
        self.text(b"serialization::archive")
        self.number(10)

    def token(self, text):
        if not self.first:
            self.out += b" "
        self.first = False
        self.out += text.encode("ascii")

    def number(self, value):
        self.token(str(value))

    def text(self, value):
        self.number(len(value))
        self.out += b" " + value

    def value(self, value):
        # Single precision with the eight significant digits that give it back unchanged.
        self.token("%.8g" % struct.unpack("<f", struct.pack("<f", value))[0])

    def class_words(self, kind, version=0):
        if kind not in self.seen:
            self.seen.add(kind)
            self.number(0)
            self.number(version)

    def collection(self, kind, count, item_version=0):
        self.class_words(kind)
        self.number(count)
        self.number(item_version)

    def close(self):
        return bytes(self.out) + b"\n"


def preset_bytes(identity, preset, values, texts):
    writer = ArchiveWriter()
    writer.class_words("PresetData", 7)
    writer.class_words("PresetDataId", 7)
    writer.text(preset.name.encode("utf-8"))
    writer.text(identity["pack"])
    writer.number(identity["instrument"])
    writer.text(identity["designer"])
    writer.text(preset.type.encode("utf-8"))
    writer.collection("StringVector", len(preset.characteristics))
    for characteristic in preset.characteristics:
        writer.text(characteristic.encode("utf-8"))
    writer.number(1)  # factory
    writer.number(0)  # favourite
    writer.text(preset.comment.encode("utf-8"))
    writer.number(0)  # time
    writer.text(identity["version"])
    for extra in (0, 0, 0, 0, -1):  # three extras, single mode, variation computed on load
        writer.number(extra)
    writer.collection("IntVector", 0)
    writer.text(b"")
    writer.collection("StringMap", 0)
    writer.collection("IdVector", 0, 7)
    writer.collection("IdGroupVector", 0)
    writer.collection("FloatMap", len(values))
    for key in sorted(values):
        writer.class_words("FloatPair")
        writer.text(key.encode("utf-8"))
        writer.value(values[key])
    writer.collection("StringMap", len(texts))
    for key, text in texts:
        writer.class_words("StringPair")
        writer.text(key)
        writer.text(text)
    return writer.close()


# ---------------------------------------------------------------- the presets

class Preset:
    def __init__(self, name, type, characteristics, comment, upper, lower=None, lines=None, units=None, play=None):
        self.name = name
        self.type = type
        self.characteristics = characteristics
        self.comment = comment
        self.upper = upper
        self.lower = lower or {}
        self.lines = lines or {}
        self.units = units or {}
        self.play = play or {}

    def settings(self):
        """Every stated value under its parameter's name."""
        named = {}
        for prefix, part in (("PROG1_", self.upper), ("PROG2_", self.lower)):
            for key, value in part.items():
                named[prefix + key] = value
        for line, values in self.lines.items():
            for key, value in values.items():
                named[line.replace("Upper ", "PROG1_Ef").replace("Lower ", "PROG2_Ef") + key] = value
        for unit, values in self.units.items():
            for key, value in values.items():
                named["FX" + unit + key] = value
        named.update(self.play)
        if self.lower:
            named.setdefault("MultiMod", "Layer")
        return named


# The second oscillator's coarse tuning: 0 to about 22 semitones above the first oscillator.
def coarse(semitones):
    return round(0.32 + semitones * 0.0303, 4)


def steps(values):
    """A sequencer row, step 1 first."""
    return {"Seq%d" % (index + 1): value for index, value in enumerate(values)}


PRESETS = [
    # ------------------------------------------------------------ basses
    Preset("Rubber Sub", "Bass", ["Dark", "Simple", "Soft"],
           "A round sub bass: a triangle an octave down under a sine, a closed filter that barely opens.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "16'", "Osc2Wav": "Sine", "Osc2Rng": coarse(0), "OscMix": 0.35,
            "LpfCut": 0.32, "LpfRes": 0.1, "LpfEnvM": 0.35, "FiltKF": 0.5,
            "Env1Att": 0.0, "Env1Dec": 0.35, "Env1Sus": 0.2, "Env1Rel": 0.15,
            "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 0.9, "Env2Rel": 0.12},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.9}},
           play={"PolyMod": "Mono", "PlPrio": "Last", "Volume": 0.899}),
    Preset("Acid Squelch", "Bass", ["Acid", "Funky", "Bright"],
           "One saw into a resonant 24 dB filter with a short, deep envelope; slide between held notes.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "OscMix": 0.0, "LpfCut": 0.3, "LpfRes": 0.78, "LpfSlop": "24dB",
            "LpfEnvM": 0.7, "FiltKF": 0.6, "Env1Att": 0.0, "Env1Dec": 0.32, "Env1Sus": 0.15, "Env1Rel": 0.1,
            "Env2Att": 0.0, "Env2Dec": 0.4, "Env2Sus": 0.8, "Env2Rel": 0.08},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.86}, "Upper 1": {"Typ": "Distortion", "DW": 0.3, "Pr1": 0.3}},
           play={"PolyMod": "Mono", "PortSw": "On", "Port": 0.25, "Volume": 0.956}),
    Preset("Grit Reese", "Bass", ["Aggressive", "Dark", "Evolving"],
           "Two detuned saws beating slowly, a phaser moving through them and a touch of drive.",
           {"Osc1Wav": "Saw", "Osc1Rng": "16'", "Osc2Wav": "Saw", "Osc2Rng": coarse(0), "Osc2FiT": 0.58,
            "OscMix": 0.5, "LpfCut": 0.42, "LpfRes": 0.3, "LpfEnvM": 0.2, "LfoRate": 0.25, "LfoWave": "Sine",
            "LfoFilt": 0.2, "Env2Att": 0.02, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.2},
           lines={"Upper 1": {"Typ": "Phaser", "DW": 0.6, "Pr1": 0.3, "Pr2": 0.5, "Pr3": 0.7, "Pr4": 0.3},
                  "Upper 2": {"Out": 0.86, "Out": 0.852, "Out": 0.85, "Out": 0.851, "Out": 0.851, "Out": 0.851, "Out": 0.852, "Out": 0.849, "Typ": "Distortion", "DW": 0.35, "Pr1": 0.5}},
           play={"PolyMod": "Mono", "PlPrio": "Low", "Volume": 1}),
    Preset("Pulse Punch", "Bass", ["Hard", "Short", "Funky"],
           "A narrow pulse with a fast filter snap, for a tight, plucked bass line.",
           {"Osc1Wav": "Rectangle", "Osc1Rng": "8'", "OscPwmS": "Manual", "OscPwmM": 0.6, "Osc2Wav": "Sine",
            "Osc2Rng": coarse(0), "OscMix": 0.3, "LpfCut": 0.45, "LpfRes": 0.45, "LpfEnvM": 0.65,
            "Env1Att": 0.0, "Env1Dec": 0.18, "Env1Sus": 0.0, "Env1Rel": 0.08,
            "Env2Att": 0.0, "Env2Dec": 0.3, "Env2Sus": 0.8, "Env2Rel": 0.06},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.931}},
           play={"PolyMod": "Mono", "Volume": 0.886}),
    Preset("Sync Growl", "Bass", ["Aggressive", "Hard", "Complex"],
           "The second oscillator synced to the first, its pitch swept by envelope 1 for a vocal growl.",
           {"Osc1Wav": "Square", "Osc1Rng": "16'", "Osc2Wav": "Saw", "Osc2Syn": "On", "Osc2Rng": coarse(9),
            "OscModS": "VCO 2", "OscEnvM": 0.45, "OscMix": 0.7, "LpfCut": 0.5, "LpfRes": 0.25, "LpfEnvM": 0.4,
            "Env1Att": 0.0, "Env1Dec": 0.45, "Env1Sus": 0.3, "Env1Rel": 0.2,
            "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.1},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.843}},
           play={"PolyMod": "Mono", "Volume": 0.863}),

    # ------------------------------------------------------------ leads
    Preset("Solar Lead", "Lead", ["Bright", "Hard"],
           "Four unison voices of saw and pulse spread wide, with delayed vibrato and a stereo delay.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "Osc2Wav": "Rectangle", "Osc2Rng": coarse(12), "OscMix": 0.4,
            "LpfCut": 0.7, "LpfRes": 0.2, "LpfEnvM": 0.3, "LfoRate": 0.55, "LfoDeca": 0.6, "OscLfoM": 0.08,
            "Env2Att": 0.02, "Env2Dec": 0.5, "Env2Sus": 0.9, "Env2Rel": 0.3},
           units={"1": {"Typ": "Stereo Delay", "DW": 0.3, "P1": 0.35, "P2": 0.35, "P4": 0.45, "P5": 0.3}},
           play={"PolyMod": "Unison", "UniVPN": "4 Voices", "MasDTune": 0.3, "Volume": 0.256}),
    Preset("Glass Whistle", "Lead", ["Soft", "Simple", "Quiet"],
           "A sine an octave up over a triangle, a little portamento: a flute-like solo voice.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "4'", "Osc2Wav": "Sine", "Osc2Rng": coarse(12), "OscMix": 0.6,
            "LpfCut": 0.6, "LpfEnvM": 0.1, "HpfCut": 0.15, "LfoRate": 0.5, "OscLfoM": 0.05,
            "Env2Att": 0.15, "Env2Dec": 0.5, "Env2Sus": 0.85, "Env2Rel": 0.3},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.8}},
           units={"1": {"Typ": "Stereo Reverb", "DW": 0.3, "P1": 0.5}},
           play={"PolyMod": "Mono", "PortSw": "On", "Port": 0.3, "Volume": 0.902}),
    Preset("Buzz Saw", "Lead", ["Aggressive", "Bright", "Hard"],
           "Saw and square through a wide-open filter and heavy drive: a lead that cuts through a mix.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "Osc2Wav": "Rectangle", "Osc2Rng": coarse(7), "OscMix": 0.45,
            "LpfCut": 0.8, "LpfRes": 0.35, "LpfEnvM": 0.2, "HpfCut": 0.2,
            "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.15},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 1.0}, "Upper 1": {"Typ": "Distortion", "DW": 0.8, "Pr1": 0.75, "Pr3": 0.3}},
           play={"PolyMod": "Mono", "PlPrio": "High", "Volume": 0.954}),
    Preset("Cross Mod Lead", "Lead", ["FM", "Digital", "Bizarre"],
           "Oscillator 2 modulating oscillator 1's frequency: a metallic, bell-edged lead.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "8'", "Osc2Wav": "Sine", "Osc2Rng": coarse(19), "OscCMod": 0.55,
            "OscMix": 0.2, "LpfCut": 0.75, "LpfRes": 0.15, "LpfEnvM": 0.25,
            "Env2Att": 0.0, "Env2Dec": 0.55, "Env2Sus": 0.7, "Env2Rel": 0.25},
           lines={"Upper 1": {"Typ": "Chorus/Flanger", "DW": 0.4, "Pr1": 0.3, "Pr3": 0.2, "Pr5": 0.4, "Pr7": 0.5}},
           play={"PolyMod": "Mono", "Volume": 0.473}),
    Preset("Wah Square", "Lead", ["Funky", "Evolving"],
           "A square whose resonant filter is swept by the LFO like a wah pedal.",
           {"Osc1Wav": "Square", "Osc1Rng": "8'", "OscMix": 0.0, "LpfCut": 0.38, "LpfRes": 0.7, "LpfSlop": "12dB",
            "LpfEnvM": 0.15, "LfoRate": 0.45, "LfoWave": "Sine", "LfoFilt": 0.55,
            "Env2Att": 0.01, "Env2Dec": 0.5, "Env2Sus": 0.95, "Env2Rel": 0.2},
           play={"PolyMod": "Mono", "Volume": 0.764}),

    # ------------------------------------------------------------ pads
    Preset("Warm Blanket", "Pad", ["Soft", "Ambient", "Long"],
           "Two slow saws, detuned, under a low filter, swelling in and fading out through a large reverb.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "8'", "Osc2Wav": "Saw", "Osc2Rng": coarse(0), "Osc2FiT": 0.6,
            "OscMix": 0.4, "LpfCut": 0.3, "LpfRes": 0.1, "LpfEnvM": 0.2,
            "Env1Att": 0.55, "Env1Dec": 0.6, "Env1Sus": 0.6, "Env1Rel": 0.6,
            "Env2Att": 0.5, "Env2Dec": 0.6, "Env2Sus": 1.0, "Env2Rel": 0.6},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.895}},
           units={"1": {"Typ": "Stereo Reverb", "DW": 0.45, "P1": 0.85, "P2": 0.4}},
           play={"Volume": 0.668}),
    Preset("Nebula Drift", "Pad", ["Ambient", "Evolving", "Soundtrack", "Complex"],
           "The galaxy's three LFOs turning the filter and the pulse width; upper and lower parts layered.",
           {"Osc1Wav": "Rectangle", "Osc1Rng": "8'", "OscPwmS": "LFO Mod", "OscPwmM": 0.6, "Osc2Wav": "Saw",
            "Osc2Rng": coarse(7), "OscMix": 0.4, "LpfCut": 0.45, "LpfRes": 0.35, "LpfEnvM": 0.1, "LfoRate": 0.3,
            "GalRat1": 0.35, "GalRat2": 0.2, "GalRat3": 0.45, "GXRot1D": "LPF Cutoff", "GXRot1A": 0.5,
            "GYRot1D": "Osc 2 Pulse Width", "GYRot1A": 0.6,
            "Env2Att": 0.6, "Env2Dec": 0.6, "Env2Sus": 1.0, "Env2Rel": 0.65},
           lower={"Osc1Wav": "Triangle", "Osc1Rng": "4'", "Osc2Wav": "Sine", "Osc2Rng": coarse(12),
                  "OscMix": 0.5, "LpfCut": 0.65, "Env2Att": 0.7, "Env2Dec": 0.6, "Env2Sus": 1.0, "Env2Rel": 0.7},
           units={"1": {"Typ": "Stereo Chorus/Flanger", "DW": 0.4, "P1": 0.5, "P2": 0.3},
                  "2": {"Typ": "Stereo Reverb", "DW": 0.5, "P1": 0.9}},
           play={"Volume": 0.138}),
    Preset("Choir of Glass", "Pad", ["Bright", "Ensemble", "Long"],
           "Pulse and sine an octave apart through the stereo chorus, with a bright, breathy top.",
           {"Osc1Wav": "Rectangle", "Osc1Rng": "4'", "OscPwmS": "Manual", "OscPwmM": 0.3, "Osc2Wav": "Sine",
            "Osc2Rng": coarse(0), "OscMix": 0.5, "LpfCut": 0.62, "LpfRes": 0.15, "HpfCut": 0.15,
            "LpfEnvM": 0.2, "Env2Att": 0.4, "Env2Dec": 0.7, "Env2Sus": 0.9, "Env2Rel": 0.55},
           units={"1": {"Typ": "Stereo Chorus/Flanger", "DW": 0.6, "P1": 0.7, "P2": 0.4, "P5": 0.8}},
           play={"Volume": 0.382}),
    Preset("Dark Matter", "Pad", ["Dark", "Soundtrack", "Long"],
           "Low saws and noise behind a resonant, slowly breathing filter: a menacing bed.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "Osc2Wav": "Noise", "OscMix": 0.4, "LpfCut": 0.4,
            "LpfRes": 0.5, "LpfEnvM": 0.2, "LfoRate": 0.15, "LfoWave": "Sine", "LfoFilt": 0.15,
            "Env2Att": 0.65, "Env2Dec": 0.6, "Env2Sus": 1.0, "Env2Rel": 0.7},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.861}},
           units={"1": {"Typ": "Stereo Phaser", "DW": 0.5, "P1": 0.2, "P2": 0.6, "P3": 0.5},
                  "2": {"Typ": "Stereo Reverb", "DW": 0.4, "P1": 0.7}},
           play={"Volume": 0.576}),
    Preset("Velvet Strings Pad", "Pad", ["Soft", "Ensemble", "Simple"],
           "A gentle saw ensemble, only the chorus and a slow attack: the pad under everything.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "Osc2Wav": "Saw", "Osc2Rng": coarse(12), "Osc2FiT": 0.53,
            "OscMix": 0.3, "LpfCut": 0.52, "LpfRes": 0.05, "LpfEnvM": 0.05, "HpfCut": 0.1,
            "Env2Att": 0.35, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.45},
           lines={"Upper 1": {"Typ": "Chorus/Flanger", "DW": 0.6, "Pr1": 0.5, "Pr5": 0.6, "Pr7": 0.7}},
           play={"Volume": 0.765}),

    # ------------------------------------------------------------ keys
    Preset("Electric Tines", "Keys", ["Soft", "Simple"],
           "A sine and a quiet cross-modulated triangle with a decaying tone: an electric piano.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "8'", "Osc2Wav": "Sine", "Osc2Rng": coarse(12), "OscCMod": 0.1,
            "OscMix": 0.55, "LpfCut": 0.5, "LpfEnvM": 0.4, "Env1Att": 0.0, "Env1Dec": 0.45, "Env1Sus": 0.4,
            "Env1Rel": 0.3, "Env2Att": 0.0, "Env2Dec": 0.7, "Env2Sus": 0.6, "Env2Rel": 0.35},
           lines={"Upper 1": {"Typ": "Phaser", "DW": 0.35, "Pr1": 0.4, "Pr3": 0.3, "Pr4": 0.35}},
           play={"Volume": 0.443}),
    Preset("Clavinet Bite", "Keys", ["Funky", "Bright", "Short"],
           "Narrow pulse, high-pass filtered, a snappy envelope: a funky clavinet.",
           {"Osc1Wav": "Rectangle", "Osc1Rng": "8'", "OscPwmS": "Manual", "OscPwmM": 0.45, "OscMix": 0.0,
            "HpfCut": 0.35, "LpfCut": 0.45, "LpfRes": 0.4, "LpfSlop": "12dB", "LpfEnvM": 0.6,
            "Env1Att": 0.0, "Env1Dec": 0.25, "Env1Sus": 0.3, "Env1Rel": 0.1,
            "Env2Att": 0.0, "Env2Dec": 0.6, "Env2Sus": 0.8, "Env2Rel": 0.1},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.82}},
           play={"Volume": 0.583}),
    Preset("Digital Piano", "Keys", ["Digital", "Bright"],
           "A hollow pulse and a sine a twelfth up, high-passed, a fast decay to a low sustain and a short room.",
           {"Osc1Wav": "Rectangle", "Osc1Rng": "8'", "OscPwmS": "Manual", "OscPwmM": 0.5, "Osc2Wav": "Sine",
            "Osc2Rng": coarse(19), "OscMix": 0.35, "HpfCut": 0.15, "LpfCut": 0.6, "LpfRes": 0.1, "LpfEnvM": 0.4,
            "FiltKF": 0.8, "Env1Att": 0.0, "Env1Dec": 0.4,
            "Env1Sus": 0.45, "Env1Rel": 0.3, "Env2Att": 0.0, "Env2Dec": 0.55, "Env2Sus": 0.7, "Env2Rel": 0.3},
           units={"1": {"Typ": "Stereo Reverb", "DW": 0.2, "P1": 0.3}},
           play={"Volume": 0.523}),
    Preset("Toy Celesta", "Keys", ["Bright", "Quiet", "Short"],
           "Two high triangles, a bell-like decay and a ring modulator sweetening the top.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "2'", "Osc2Wav": "Sine", "Osc2Rng": coarse(22), "OscMix": 0.4,
            "LpfCut": 0.8, "LpfEnvM": 0.1, "Env2Att": 0.0, "Env2Dec": 0.55, "Env2Sus": 0.5, "Env2Rel": 0.4},
           lines={"Upper 1": {"Typ": "Ring Mod", "DW": 0.3, "Pr1": 0.7, "Pr2": 0.8}},
           units={"1": {"Typ": "Stereo Delay", "DW": 0.2, "P1": 0.25, "P2": 0.3, "P4": 0.3, "P5": 0.25}},
           play={"Volume": 0.713}),

    # ------------------------------------------------------------ plucks
    Preset("Harp Pluck", "Percussion", ["Short", "Soft"],
           "A triangle and sine plucked by a short decay, rounded by the filter, a little delay behind.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "8'", "Osc2Wav": "Sine", "Osc2Rng": coarse(19), "OscMix": 0.45,
            "HpfCut": 0.1, "LpfCut": 0.5, "LpfEnvM": 0.4, "Env1Att": 0.0, "Env1Dec": 0.4, "Env1Sus": 0.3,
            "Env1Rel": 0.3,
            "Env2Att": 0.0, "Env2Dec": 0.6, "Env2Sus": 0.45, "Env2Rel": 0.35},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.752}},
           units={"1": {"Typ": "Stereo Delay", "DW": 0.25, "P1": 0.4, "P2": 0.35, "P4": 0.5, "P5": 0.3}},
           play={"Volume": 0.663}),
    Preset("Bright Pizz Pluck", "Percussion", ["Bright", "Short", "Hard"],
           "Saws with a snapping resonant filter: a short, bright pluck for fast figures.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "Osc2Wav": "Saw", "Osc2Rng": coarse(0), "Osc2FiT": 0.57,
            "OscMix": 0.5, "LpfCut": 0.35, "LpfRes": 0.4, "LpfEnvM": 0.55, "Env1Att": 0.0, "Env1Dec": 0.35,
            "Env1Sus": 0.25, "Env1Rel": 0.15, "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 0.3, "Env2Rel": 0.2},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.857}},
           units={"1": {"Typ": "Stereo Reverb", "DW": 0.25, "P1": 0.4}},
           play={"Volume": 0.639}),
    Preset("Marimba Knock", "Percussion", ["Short", "Simple", "Quiet"],
           "Sine and triangle two octaves apart with a very short decay: a wooden mallet.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "4'", "Osc2Wav": "Sine", "Osc2Rng": coarse(0), "OscMix": 0.6,
            "LpfCut": 0.55, "LpfEnvM": 0.15, "HpfCut": 0.1,
            "Env2Att": 0.0, "Env2Dec": 0.6, "Env2Sus": 0.0, "Env2Rel": 0.2},
           play={"Volume": 0.59}),
    Preset("Metal Pluck", "Percussion", ["Digital", "Short", "Bizarre"],
           "Cross modulation at an odd interval, a fast decay and a flanger: a struck metal plate.",
           {"Osc1Wav": "Square", "Osc1Rng": "4'", "Osc2Wav": "Sine", "Osc2Rng": coarse(17), "OscCMod": 0.5,
            "OscMix": 0.3, "LpfCut": 0.65, "LpfRes": 0.3, "LpfEnvM": 0.4, "Env1Att": 0.0, "Env1Dec": 0.4,
            "Env1Sus": 0.0, "Env1Rel": 0.2, "Env2Att": 0.0, "Env2Dec": 0.55, "Env2Sus": 0.3, "Env2Rel": 0.3},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.772}, "Upper 1": {"Typ": "Chorus/Flanger", "DW": 0.5, "Pr1": 0.1, "Pr3": 0.6, "Pr5": 0.5}},
           play={"Volume": 0.784}),

    # ------------------------------------------------------------ arpeggios and sequences
    Preset("Arp Cascade", "Sequence", ["Bright", "Evolving"],
           "The arpeggiator running up three octaves of a bright pluck, echoed by the stereo delay.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "Osc2Wav": "Rectangle", "Osc2Rng": coarse(12), "OscMix": 0.35,
            "LpfCut": 0.35, "LpfRes": 0.4, "LpfEnvM": 0.6, "Env1Att": 0.0, "Env1Dec": 0.25, "Env1Sus": 0.1,
            "Env1Rel": 0.2, "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 0.4, "Env2Rel": 0.2},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.996}},
           units={"1": {"Typ": "Stereo Delay", "DW": 0.35, "P1": 0.45, "P2": 0.4, "P4": 0.6, "P5": 0.35}},
           play={"PolyMod": "Arp Poly", "ArpegMod": "Up", "ArpRange": "3 Octaves", "ArpRate": 0.72,
                 "Volume": 0.595}),
    Preset("Arp Tumble", "Sequence", ["Funky", "Short"],
           "A random arpeggio over two octaves of soft triangle bells, for restless figures.",
           {"Osc1Wav": "Triangle", "Osc1Rng": "4'", "Osc2Wav": "Sine", "Osc2Rng": coarse(12), "OscMix": 0.4,
            "LpfCut": 0.6, "LpfRes": 0.15, "LpfSlop": "12dB",
            "LpfEnvM": 0.45, "Env1Att": 0.0, "Env1Dec": 0.2, "Env1Sus": 0.0, "Env1Rel": 0.1,
            "Env2Att": 0.0, "Env2Dec": 0.4, "Env2Sus": 0.45, "Env2Rel": 0.12},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.85}},
           play={"PolyMod": "Arp Poly", "ArpegMod": "Random", "ArpRange": "2 Octaves", "ArpRate": 0.65,
                 "Volume": 0.44}),
    Preset("Filter Stepper", "Sequence", ["Acid", "Complex", "Funky"],
           "Eight sequencer steps opening and closing a resonant filter on one held note.",
           dict({"Osc1Wav": "Square", "Osc1Rng": "8'", "Osc2Wav": "Saw", "Osc2Rng": coarse(7), "OscMix": 0.5,
                 "LpfCut": 0.4, "LpfRes": 0.6, "LpfEnvM": 0.3, "SeqMode": "Forward", "SqPlMS": "Manual",
                 "SeqLen": 8, "SeqRate": 0.62, "SqOut1D": "LPF Cutoff", "SqOut1A": 0.85,
                 "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.15},
                **steps([0.9, 0.2, 0.6, 0.1, 0.8, 0.3, 1.0, 0.4])),
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.868}},
           play={"PolyMod": "Mono", "Volume": 0.943}),
    Preset("Pitch Sequence", "Sequence", ["Digital", "Complex"],
           "The sequencer playing a melody on both oscillators' pitch from one held key.",
           dict({"Osc1Wav": "Triangle", "Osc1Rng": "8'", "Osc2Wav": "Saw", "Osc2Rng": coarse(12), "OscMix": 0.5,
                 "LpfCut": 0.55, "LpfRes": 0.2, "LpfEnvM": 0.3, "SeqMode": "Forward", "SqPlMS": "Keyboard",
                 "SeqLen": 8, "SeqRate": 0.6, "SqOut1D": "Osc 1 Pitch", "SqOut1A": 0.7, "SqOut2D": "Osc 2 Pitch",
                 "SqOut2A": 0.7, "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 0.9, "Env2Rel": 0.2},
                **steps([0.5, 0.62, 0.56, 0.75, 0.5, 0.44, 0.68, 0.6])),
           units={"1": {"Typ": "Stereo Delay", "DW": 0.25, "P1": 0.3, "P2": 0.3, "P4": 0.35, "P5": 0.25}},
           play={"Volume": 0.607}),
    Preset("Gate Pulse", "Sequence", ["Hard", "Short", "Digital"],
           "The sequencer chopping the amplifier in a syncopated sixteen-step rhythm.",
           dict({"Osc1Wav": "Square", "Osc1Rng": "4'", "Osc2Wav": "Sine", "Osc2Rng": coarse(7), "OscMix": 0.45,
                 "LpfSlop": "12dB", "LpfCut": 0.7, "LpfRes": 0.2,
                 "LpfEnvM": 0.15, "SeqMode": "Forward", "SqPlMS": "Manual", "SeqLen": 16, "SeqRate": 0.7,
                 "SqOut1D": "VCA Level", "SqOut1A": 1.0,
                 "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.1},
                **steps([1.0, 0.0, 0.7, 0.0, 1.0, 1.0, 0.0, 0.6, 1.0, 0.0, 0.8, 0.0, 1.0, 0.4, 0.0, 0.9])),
           play={"Volume": 0.418}),

    # ------------------------------------------------------------ effects
    Preset("Wind Tunnel", "SFX", ["Noise", "Ambient", "Soundtrack"],
           "Filtered noise whose resonant filter the LFO blows back and forth, in a wide reverb.",
           {"Osc2Wav": "Noise", "OscMix": 1.0, "LpfCut": 0.45, "LpfRes": 0.75, "LpfEnvM": 0.1, "LfoRate": 0.3,
            "LfoWave": "Sine", "LfoFilt": 0.6, "Env2Att": 0.4, "Env2Dec": 0.6, "Env2Sus": 1.0, "Env2Rel": 0.6},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.945}},
           units={"1": {"Typ": "Stereo Reverb", "DW": 0.5, "P1": 0.9}},
           play={"Volume": 0.593}),
    Preset("Laser Zap", "SFX", ["Bizarre", "Short", "Digital"],
           "Envelope 1 diving both oscillators' pitch from high above: a sci-fi blaster.",
           {"Osc1Wav": "Saw", "Osc1Rng": "2'", "Osc2Wav": "Rectangle", "Osc2Rng": coarse(5), "OscModS": "VCO 1 & 2",
            "OscEnvM": 0.9, "OscMix": 0.5, "LpfCut": 0.7, "LpfRes": 0.5, "LpfEnvM": 0.3,
            "Env1Att": 0.0, "Env1Dec": 0.35, "Env1Sus": 0.0, "Env1Rel": 0.2,
            "Env2Att": 0.0, "Env2Dec": 0.55, "Env2Sus": 0.25, "Env2Rel": 0.3},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.846}},
           units={"1": {"Typ": "Stereo Delay", "DW": 0.4, "P1": 0.2, "P2": 0.55, "P4": 0.25, "P5": 0.5}},
           play={"Volume": 0.731}),
    Preset("Robot Chatter", "SFX", ["Bizarre", "Complex", "Evolving"],
           "A sample-and-hold LFO on pitch and filter, ring modulated: machines talking.",
           {"Osc1Wav": "Square", "Osc1Rng": "8'", "Osc2Wav": "Saw", "Osc2Rng": coarse(3), "OscMix": 0.5,
            "LfoRate": 0.65, "LfoWave": "Noise", "OscLfoM": 0.3, "OscModS": "VCO 1 & 2", "LfoFilt": 0.3,
            "LpfCut": 0.5, "LpfRes": 0.2, "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.2},
           lines={"Upper 1": {"Typ": "Ring Mod", "DW": 0.35, "Pr1": 0.45, "Pr2": 0.9}},
           play={"Volume": 0.454}),
    Preset("Sub Quake", "SFX", ["Dark", "Noise", "Aggressive"],
           "Noise and a deep square through a distorted, slowly falling filter: an approaching storm.",
           {"Osc1Wav": "Square", "Osc1Rng": "16'", "Osc2Wav": "Noise", "OscMix": 0.5, "LpfCut": 0.3,
            "LpfRes": 0.45, "LpfEnvM": 0.6, "Env1Att": 0.3, "Env1Dec": 0.75, "Env1Sus": 0.1, "Env1Rel": 0.5,
            "Env2Att": 0.1, "Env2Dec": 0.6, "Env2Sus": 1.0, "Env2Rel": 0.5},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.972}, "Upper 1": {"Typ": "Distortion", "DW": 0.7, "Pr1": 0.6, "Pr2": 0.3}},
           units={"1": {"Typ": "Stereo Phaser", "DW": 0.4, "P1": 0.1, "P2": 0.7, "P3": 0.6}},
           play={"Volume": 0.675}),

    # ------------------------------------------------------------ brass, strings, organs
    Preset("Brass Stab", "Brass", ["Bright", "Hard", "Short"],
           "Saws with the filter envelope's quick swell and fall: a section stab.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "Osc2Wav": "Saw", "Osc2Rng": coarse(0), "Osc2FiT": 0.56,
            "OscMix": 0.5, "LpfCut": 0.3, "LpfRes": 0.15, "LpfEnvM": 0.65, "Env1Att": 0.08, "Env1Dec": 0.4,
            "Env1Sus": 0.55, "Env1Rel": 0.2, "Env2Att": 0.04, "Env2Dec": 0.45, "Env2Sus": 0.9, "Env2Rel": 0.2},
           units={"1": {"Typ": "Stereo Reverb", "DW": 0.25, "P1": 0.5}},
           play={"Volume": 0.629}),
    Preset("Horn Swell", "Brass", ["Soft", "Long", "Ensemble"],
           "A slow pulse-width-modulated horn section in fifths, the filter opening with the attack.",
           {"Osc1Wav": "Rectangle", "Osc1Rng": "8'", "OscPwmS": "LFO Mod", "OscPwmM": 0.35, "LfoRate": 0.35,
            "Osc2Wav": "Saw", "Osc2Rng": coarse(7), "OscMix": 0.4, "LpfCut": 0.28, "LpfRes": 0.45,
            "HpfCut": 0.15, "LpfEnvM": 0.6, "Env1Att": 0.4, "Env1Dec": 0.6, "Env1Sus": 0.6, "Env1Rel": 0.4,
            "Env2Att": 0.3, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.35},
           lines={"Upper 2": {"Typ": "Param EQ", "Out": 0.806}, "Upper 1": {"Typ": "Chorus/Flanger", "DW": 0.35, "Pr1": 0.4, "Pr5": 0.4}},
           play={"Volume": 0.74}),
    Preset("String Machine", "Strings", ["Ensemble", "Soft", "Long"],
           "Two octaves of saws through a thick stereo chorus: the classic string ensemble.",
           {"Osc1Wav": "Saw", "Osc1Rng": "8'", "Osc2Wav": "Saw", "Osc2Rng": coarse(12), "Osc2FiT": 0.52,
            "OscMix": 0.45, "LpfCut": 0.58, "LpfRes": 0.0, "LpfEnvM": 0.0, "HpfCut": 0.2,
            "Env2Att": 0.3, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.5},
           units={"1": {"Typ": "Stereo Chorus/Flanger", "DW": 0.7, "P1": 0.8, "P2": 0.5, "P5": 0.9},
                  "2": {"Typ": "Stereo Reverb", "DW": 0.3, "P1": 0.7}},
           play={"Volume": 0.532}),
    Preset("Cello Section", "Strings", ["Dark", "Ensemble"],
           "Low saws with delayed vibrato and a slow bow, layered with a softer lower part.",
           {"Osc1Wav": "Saw", "Osc1Rng": "16'", "Osc2Wav": "Saw", "Osc2Rng": coarse(0), "Osc2FiT": 0.57,
            "OscMix": 0.5, "LpfCut": 0.38, "LpfRes": 0.2, "LpfEnvM": 0.25, "LfoRate": 0.52, "LfoDeca": 0.55,
            "OscLfoM": 0.06, "Env1Att": 0.3, "Env1Dec": 0.5, "Env1Sus": 0.7, "Env1Rel": 0.4,
            "Env2Att": 0.25, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.4},
           lower={"Osc1Wav": "Triangle", "Osc1Rng": "8'", "OscMix": 0.0, "LpfCut": 0.45,
                  "Env2Att": 0.35, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.45},
           units={"1": {"Typ": "Stereo Reverb", "DW": 0.3, "P1": 0.6}},
           play={"Volume": 0.38}),
    Preset("Drawbar Organ", "Organ", ["Simple", "Bright"],
           "A square and a sine an octave and a fifth up, gated, with the phaser as a rotating speaker.",
           {"Osc1Wav": "Square", "Osc1Rng": "8'", "Osc2Wav": "Sine", "Osc2Rng": coarse(19), "OscMix": 0.5,
            "LpfCut": 0.7, "LpfEnvM": 0.0, "Env2Att": 0.0, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.05},
           units={"1": {"Typ": "Stereo Phaser", "DW": 0.45, "P1": 0.55, "P2": 0.5, "P3": 0.3}},
           play={"Volume": 0.367}),
    Preset("Cathedral Organ", "Organ", ["Long", "Soundtrack", "Complex"],
           "Sixteen-foot square and two-foot triangle layered with a sine part, in a cathedral's reverb.",
           {"Osc1Wav": "Square", "Osc1Rng": "16'", "Osc2Wav": "Rectangle", "Osc2Rng": coarse(12), "OscMix": 0.45,
            "LpfCut": 0.6, "LpfEnvM": 0.0, "Env2Att": 0.1, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.45},
           lower={"Osc1Wav": "Triangle", "Osc1Rng": "2'", "Osc2Wav": "Sine", "Osc2Rng": coarse(7), "OscMix": 0.5,
                  "LpfCut": 0.8, "Env2Att": 0.1, "Env2Dec": 0.5, "Env2Sus": 1.0, "Env2Rel": 0.5},
           units={"1": {"Typ": "Stereo Reverb", "DW": 0.55, "P1": 0.95, "P2": 0.3}},
           play={"Volume": 0.119}),
]


# ---------------------------------------------------------------- writing

# Fewer stated values than this apart, two presets would be one sound with a knob turned.
SMALLEST_DIFFERENCE = 4


def check_apart(settings):
    names = sorted(settings)
    for index, name in enumerate(names):
        for other in names[:index]:
            keys = set(settings[name]) | set(settings[other])
            apart = [key for key in keys if settings[name].get(key) != settings[other].get(key)]
            if len(apart) < SMALLEST_DIFFERENCE:
                sys.exit("make_factory_bank: %s and %s differ only in %s" % (name, other, ", ".join(sorted(apart))))


def bank(kinds, starting, identity, defaults, texts):
    files = {}
    settings = {}
    for preset in PRESETS:
        if preset.type not in TYPES:
            sys.exit("make_factory_bank: %s: no type %s" % (preset.name, preset.type))
        unknown = [word for word in preset.characteristics if word not in CHARACTERISTICS]
        if unknown or not preset.characteristics:
            sys.exit("make_factory_bank: %s: characteristics %s" % (preset.name, unknown))
        if preset.name in files or preset.name == DEFAULT:
            sys.exit("make_factory_bank: %s named twice" % preset.name)
        values = dict(defaults)
        stated = preset.settings()
        for name, value in stated.items():
            values.update(starting.get((name, value), {}))
        for name, value in stated.items():
            values[name] = position(kinds, name, value)
        files[preset.name] = preset_bytes(identity, preset, values, texts)
        settings[preset.name] = values
    check_apart(settings)
    return files, settings


# ---------------------------------------------------------------- levels

LOUDNESS_SPAN = 3.0
PEAK_CEILING = -1.0
# The start phases give a chord's peak a long tail: a fresh set of 60 plays can reach
# a decibel above the largest of the last. The check holds every play under
# full scale, where a 16-bit export would clip; the ceiling is what the levels are
# fitted to.
FULL_SCALE = 0.0
# Quieter than this, a preset counts as silent.
SILENCE = -50.0
# The oscillators start every note at a phase of their own, so one chord peaks higher
# than the next. The levels written are fitted on many plays, the largest peak of
# them kept PEAK_MARGIN decibels under the ceiling for the plays never seen; the check
# plays each preset fewer times and holds every one of those plays under full scale;
# enough times that the middle of a slowly swept preset's plays (a pad whose plays
# spread over four decibels) stays within the span of the fitted middle.
RENDERS_FITTED = 60
RENDERS_CHECKED = 20
PEAK_MARGIN = 1.5
# Players run side by side while the levels are fitted.
FITTING_PLAYERS = 3
# A chord of sines and triangles peaks higher against its loudness than the Default's
# saws: kept under the ceiling, some presets cannot reach the Default's loudness by
# their volume. Those fitted more than HELD_BELOW under it are marked in the levels
# file as held down by the ceiling, and may lie up to HELD_SPAN under the Default.
HELD_BELOW = 2.0
HELD_SPAN = 8.0
HELD = "held down by the ceiling"


def player_input(presets, renders):
    lines = []
    for _ in range(renders):
        for name, values in presets:
            lines.append("preset " + name)
            lines.extend("%s\t%.9g" % (key, values[key]) for key in sorted(values))
            lines.append("play")
    return "\n".join(lines) + "\n"


def play(command, presets, renders, players):
    """Each preset's loudness and peak on the phrase, played by the engine RENDERS
    times: the middle loudness, the largest peak, the quietest and the loudest play."""
    shares = [renders // players + (1 if index < renders % players else 0) for index in range(players)]
    shares = [share for share in shares if share > 0]
    running = [subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True) for _ in shares]
    with concurrent.futures.ThreadPoolExecutor(len(running)) as feeding:
        outputs = list(feeding.map(lambda job: job[0].communicate(player_input(presets, job[1])),
                                   zip(running, shares)))
    renders_of = {}
    for process, (out, err) in zip(running, outputs):
        if process.returncode != 0:
            sys.exit("make_factory_bank: %s failed: %s" % (command[0], err.strip()))
        for line in out.splitlines():
            name, loudness, _, peak = line.split("\t")
            renders_of.setdefault(name, []).append((float(loudness), float(peak)))
    if sorted(renders_of) != sorted(name for name, _ in presets) or any(
            len(played) != renders for played in renders_of.values()):
        sys.exit("make_factory_bank: %s did not play every preset" % command[0])
    levels = {}
    for name, played in renders_of.items():
        loudness = sorted(loud for loud, _ in played)
        levels[name] = (loudness[renders // 2], max(peak for _, peak in played), loudness[0], loudness[-1])
    return levels


def fitted_volume(volume, loudness, peak, target):
    """The volume that brings a preset to the target loudness, its largest peak kept
    PEAK_MARGIN under the ceiling, and whether it plays more than HELD_BELOW under the
    target because the ceiling holds it there; the engine's master level is linear in
    the volume."""
    headroom = PEAK_CEILING - PEAK_MARGIN - peak
    gain = min(10.0 ** ((target - loudness) / 20.0), 10.0 ** (headroom / 20.0))
    return min(1.0, volume * gain), loudness < target - HELD_BELOW and target - loudness > headroom


def read_held():
    """The presets the committed levels file marks as held down by the ceiling."""
    if not os.path.exists(LEVELS):
        return set()
    with open(LEVELS, encoding="utf-8") as levels:
        rows = [line.rstrip("\n").split("\t") for line in levels if not line.startswith("#")]
        return {row[0] for row in rows if len(row) > 5 and row[5] == HELD}


def check_levels(command, defaults, settings, check):
    renders, players = (RENDERS_CHECKED, 1) if check else (RENDERS_FITTED, FITTING_PLAYERS)
    levels = play(command, [(DEFAULT, defaults)] + sorted(settings.items()), renders, players)
    target = levels[DEFAULT][0]
    rows = ["# preset\tloudness (LUFS, middle of %d plays)\tpeak (dBFS, largest)\tVolume\t"
            "Volume at the Default's loudness, the peak %.2f dB under the ceiling\tnote\t"
            "quietest play (LUFS)\tloudest play (LUFS)" % (renders, PEAK_MARGIN)]
    faults = []
    held = read_held()
    for name, (loudness, peak, quietest, loudest) in sorted(levels.items()):
        volume = defaults["Volume"] if name == DEFAULT else settings[name]["Volume"]
        fitted, held_down = fitted_volume(volume, loudness, peak, target)
        rows.append("%s\t%.1f\t%.1f\t%.3f\t%.3f\t%s\t%.1f\t%.1f" % (
            name, loudness, peak, volume, fitted, HELD if held_down and name != DEFAULT else "", quietest, loudest))
        lowest = target - (HELD_SPAN if name in held else LOUDNESS_SPAN)
        if loudness < SILENCE:
            faults.append("%s is silent (%.1f LUFS)" % (name, loudness))
        elif not lowest <= loudness <= target + LOUDNESS_SPAN:
            faults.append("%s plays at %.1f LUFS, the Default at %.1f" % (name, loudness, target))
        # The Default is the engine's own initial patch, its volume the engine's
        # default: its chord is the reference the bank is measured by, not fitted.
        if name != DEFAULT and peak >= FULL_SCALE:
            faults.append("%s's chord reaches full scale (%.1f dBFS)" % (name, peak))
    return "\n".join(rows) + "\n", faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out", default=BANK)
    parser.add_argument("--levels", metavar="PLAYER")
    parser.add_argument("--library", help="the processor library PLAYER plays (its own built one by default)")
    arguments = parser.parse_args()
    identity, defaults, texts = read_default()
    files, settings = bank(read_table(), read_type_defaults(), identity, defaults, texts)
    os.makedirs(arguments.out, exist_ok=True)
    present = set(name for name in os.listdir(arguments.out) if name != DEFAULT)
    stale = sorted(present - set(files))
    for name, data in sorted(files.items()):
        path = os.path.join(arguments.out, name)
        if os.path.exists(path) and open(path, "rb").read() == data:
            continue
        stale.append(name)
        if not arguments.check:
            with open(path + ".tmp", "wb") as output:
                output.write(data)
            os.replace(path + ".tmp", path)
    if arguments.check and stale:
        sys.exit("make_factory_bank: out of date: " + ", ".join(stale))
    if not arguments.check:
        for name in sorted(present - set(files)):
            os.remove(os.path.join(arguments.out, name))
    if arguments.levels:
        command = [arguments.levels] + ([arguments.library] if arguments.library else [])
        table, faults = check_levels(command, defaults, settings, arguments.check)
        if arguments.check and faults:
            sys.exit("make_factory_bank: levels:\n  " + "\n  ".join(faults))
        if not arguments.check:
            with open(LEVELS, "w", encoding="utf-8") as output:
                output.write(table)


if __name__ == "__main__":
    main()
