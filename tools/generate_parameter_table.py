#!/usr/bin/env python3
"""Generates the engine's parameter key table and the instrument's description file
from one data file, so that the names the engine reports and the names the plug-in
binds to cannot drift apart. The description's defaults of the engine's parameters
are read back from the built engine itself, so that a fresh instance plays the
engine's own default patch.

    tools/generate_parameter_table.py [--check] [--engine-defaults PROGRAM]

PROGRAM is the built tarsine_engine_defaults (tools/engine_defaults), which loads the
built processor library and prints what a fresh processor reads back. Without it only
the engine's two tables are written (or checked) and the description is left alone;
after a change to the parameter set, run once, build the library and run again.

Reads tools/data/parameter_table.tsv, tools/data/parameter_mappers.tsv and
tools/data/parameter_routers.tsv (described in tools/parameter_map.py) and writes
    processor/mappers/ParameterKeyTable.cpp   index -> key and display name
    processor/mappers/ParameterMapTable.cpp   the mapper objects, their targets and indices
    resources/tarsine_vst3.xml                the instrument's description file
The mapper data is checked against the shape of the parameter set (number of mapper
objects, registered indices, indices per object, part blocks, router indices).
With --check nothing is written; the exit status tells whether all are up to date.

Data file: one row per line, tab-separated, "#" starts a comment line.
  index           the parameter index in the numbering of part 0, effect line 0 and
                  stereo unit 0 ("-" for rows that are not engine parameters)
  scope           part     once per part: keys "PROG1_" / "PROG2_" + key
                  efline   once per effect line of each part: "PROG<p>_Ef<l>" + key
                  fxunit   once per stereo effect unit: "FX<u>" + key
                  global   once, key as written
                  fixed    a name the filter answers without a mapper
                  unused   a place the engine names itself ("UNUSED")
                  plugin   an internal parameter of the plug-in, not the engine's
                  pluginvst a parameter the host sees that the plug-in keeps to itself
                           (macros, knobs standing for hardware controls)
                  keyblock 128 internal parameters, key + 1 .. 128
                  itemlist a named item list of the description file
                  closing  a parameter that closes its list (vst or internal): written
                           last, so that whatever reads a range up to it covers the list
  key             see scope
  engine_display  the display name the engine reports: "-" none, "{key}" the full
                  key, "{key-1}" the full key without its last character
  list            vst, internal, or vst3:<name> (the host's controller parameter of
                  that name carries the engine parameter)
  display         the display name in the description file ("-" for the name)
  value           float | float(min,max,precision) | items(a|b|...) | list(name) |
                  range(from,to) | data(size) | data(size,byte:value)
  default         engine | norm:<value> | mapped:<value> | item:<index> | -
                  "engine" takes the value the built engine reads back for every key
                  the row stands for (they must agree). An engine parameter that keeps
                  a default of its own says why in the comment lines just above it.
  unit            "-" for none
  attributes      further description attributes, name=value;name=value, or "-"
"""

import argparse
import os
import re
import subprocess
import sys

import parameter_map

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "data", "parameter_table.tsv")
TABLE_OUT = os.path.join(ROOT, "processor", "mappers", "ParameterKeyTable.cpp")
MAP_OUT = os.path.join(ROOT, "processor", "mappers", "ParameterMapTable.cpp")
XML_OUT = os.path.join(ROOT, "resources", "tarsine_vst3.xml")

ENGINE_COUNT = 986
NB_KEYS = 128
PROCESSOR = "tarsineProcessor"
COLUMNS = ["index", "scope", "key", "engine_display", "list", "display", "value", "default", "unit", "attributes"]
ENGINE_SCOPES = ("part", "efline", "fxunit", "global", "fixed", "unused", "keyblock")
# Read-backs of a continuous parameter are written with this many significant digits:
# finer than a patch word (1/16384) and than the checks' tolerance.
DEFAULT_DIGITS = 6


# Index blocks repeated per part, effect line and stereo effect unit: (first, last,
# distance between two copies).
PROGRAM_BLOCKS = ((0, 91, 92), (211, 221, 11), (249, 587, 339))
EFFECT_LINE_BLOCKS = ((48, 91, 22), (249, 416, 84))
FX_UNIT_BLOCKS = ((189, 210, 11), (936, 965, 15))


def shift_index(index, blocks, copy):
    for first, last, distance in blocks:
        if first <= index <= last:
            return index + distance * copy
    return index


def program_index(index, part):
    return shift_index(index, PROGRAM_BLOCKS, part)


def effect_line_index(index, line):
    return shift_index(index, EFFECT_LINE_BLOCKS, line)


def fx_unit_index(index, unit):
    return shift_index(index, FX_UNIT_BLOCKS, unit)


def is_engine_row(row):
    return row["scope"] in ENGINE_SCOPES and "DONT_TRANSMIT_TO_ENGINE" not in row["attributes"]


def read_rows():
    rows = []
    commented = False
    with open(DATA, encoding="utf-8") as data:
        for number, line in enumerate(data, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                commented = bool(line)
                continue
            fields = line.split("\t")
            if len(fields) != len(COLUMNS):
                sys.exit("%s:%d: %d columns, expected %d" % (DATA, number, len(fields), len(COLUMNS)))
            if fields == COLUMNS:
                continue
            row = dict(zip(COLUMNS, fields))
            row["line"] = number
            if is_engine_row(row) and row["default"] not in ("engine", "-") and not commented:
                sys.exit("%s:%d: %s keeps a default of its own without a comment saying why"
                         % (DATA, number, row["key"]))
            commented = False
            rows.append(row)
    return rows


def engine_display(row, key):
    text = row["engine_display"]
    if text == "-":
        return ""
    return text.replace("{key-1}", key[:-1]).replace("{key}", key)


def engine_entries(row):
    """(index, key, display name) of every engine place a row stands for."""
    index = int(row["index"]) if row["index"] != "-" else None
    scope, key = row["scope"], row["key"]
    if scope == "part":
        return [(program_index(index, part), "PROG%d_%s" % (part + 1, key)) for part in (0, 1)]
    if scope == "efline":
        return [(program_index(effect_line_index(index, line), part), "PROG%d_Ef%d%s" % (part + 1, line + 1, key))
                for part in (0, 1) for line in (0, 1)]
    if scope == "fxunit":
        return [(fx_unit_index(index, unit), "FX%d%s" % (unit + 1, key)) for unit in (0, 1)]
    if scope in ("global", "fixed", "unused"):
        return [(index, key)]
    return []


def build_key_table(rows):
    table = [None] * ENGINE_COUNT
    for row in rows:
        for index, key in engine_entries(row):
            if not 0 <= index < ENGINE_COUNT or table[index] is not None:
                sys.exit("%s:%d: index %d given twice or out of range" % (DATA, row["line"], index))
            # The processor names the unused place itself; its mapper-level key is empty.
            table_key = "" if row["scope"] == "unused" else key
            table[index] = (table_key, engine_display(row, key))
    missing = [index for index, entry in enumerate(table) if entry is None]
    if missing:
        sys.exit("%s: no row for the indices %s" % (DATA, missing))
    keys = [key for key, _ in table if key]
    if len(keys) != len(set(keys)):
        sys.exit("%s: duplicate keys" % DATA)
    return table


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def render_key_table(table):
    lines = [
        "// Generated by tools/generate_parameter_table.py from tools/data/parameter_table.tsv: edit",
        "// the data file and run the script instead of editing this file.",
        '#include "processor/mappers/ParameterKeyTable.h"',
        "",
        "namespace Brevoni::Processor",
        "{",
        "const ParameterKeyTable::Entry ParameterKeyTable::sEntries[ParameterKeyTable::kCount] = {",
    ]
    for index, (key, display) in enumerate(table):
        lines.append("    {%s, %s}, // %d" % (cpp_string(key), cpp_string(display), index))
    lines += [
        "};",
        "",
        "const ParameterKeyTable::Entry* ParameterKeyTable::Find(std::int32_t inIndex)",
        "{",
        "    if (inIndex < 0 || inIndex >= kCount)",
        "        return nullptr;",
        "    return &sEntries[inIndex];",
        "}",
        "",
        "const char* ParameterKeyTable::GetKey(std::int32_t inIndex)",
        "{",
        "    const Entry* entry = Find(inIndex);",
        '    return entry != nullptr ? entry->mKey : "";',
        "}",
        "",
        "const char* ParameterKeyTable::GetDisplayName(std::int32_t inIndex)",
        "{",
        "    const Entry* entry = Find(inIndex);",
        '    return entry != nullptr ? entry->mDisplayName : "";',
        "}",
        "} // namespace Brevoni::Processor",
        "",
    ]
    return "\n".join(lines)


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def split_value(value):
    match = re.fullmatch(r"(\w+)(?:\((.*)\))?", value)
    if not match:
        sys.exit("%s: unreadable value %r" % (DATA, value))
    return match.group(1), match.group(2)


def value_attributes_and_children(row):
    kind, argument = split_value(row["value"])
    attributes, children = [], []
    if kind == "float":
        if argument:
            parts = argument.split(",")
            attributes += [("mapping", "linear"), ("mapping-min", parts[0]), ("mapping-max", parts[1])]
            if len(parts) > 2:
                attributes.append(("mapping-precision", parts[2]))
    elif kind == "items":
        children = ['<item text="%s"/>' % escape(text) for text in argument.split("|")]
    elif kind == "list":
        children = ['<item_list name="%s"/>' % escape(argument)]
    elif kind == "range":
        low, high = argument.split(",")
        children = ['<item from="%s" to="%s"/>' % (low, high)]
    elif kind == "data":
        parts = argument.split(",")
        attributes.append(("datasize", parts[0]))
        if len(parts) > 1:
            init_type, init_value = parts[1].split(":")
            attributes += [("datainitval", init_value), ("datainittype", init_type)]
    else:
        sys.exit("%s:%d: unknown value kind %r" % (DATA, row["line"], kind))
    return attributes, children


def item_count(row, list_counts):
    """The number of items of a discrete row, None for a continuous one."""
    kind, argument = split_value(row["value"])
    if kind == "items":
        return len(argument.split("|"))
    if kind == "list":
        return list_counts[argument]
    if kind == "range":
        low, high = (int(number) for number in argument.split(","))
        return abs(high - low) + 1
    return None


def read_engine_defaults(program):
    """name -> (index, number of values, kind, value) of every parameter a fresh
    processor of the built library reads back."""
    try:
        result = subprocess.run([program], capture_output=True, text=True, check=False)
    except OSError as error:
        sys.exit("%s: %s" % (program, error))
    if result.returncode != 0:
        sys.exit("%s failed: %s" % (program, result.stderr.strip()))
    readback = {}
    # The library prints its own few diagnostics to the same output.
    for line in result.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) == 5 and fields[0].isdigit():
            readback[fields[1]] = (int(fields[0]), int(fields[2]), fields[3], float(fields[4]))
    return readback


def check_library(key_table, readback):
    """The library must have been built from the key table being written."""
    by_index = {entry[0]: name for name, entry in readback.items()}
    for index, (key, _) in enumerate(key_table):
        if key and by_index.get(index) != key:
            sys.exit("the processor library names index %d %r, the table %r: build it again and rerun"
                     % (index, by_index.get(index), key))


def engine_names(row):
    if row["scope"] == "keyblock":
        return ["%s%d" % (row["key"], number) for number in range(1, NB_KEYS + 1)]
    return [key for _, key in engine_entries(row)]


def engine_default(row, readback, list_counts):
    """The default column for a row whose engine keys read back one value."""
    missing = [name for name in engine_names(row) if readback.get(name, (0, 0, "none"))[2] != "float"]
    if missing:
        sys.exit("%s:%d: the engine reads back no value for %s" % (DATA, row["line"], ", ".join(missing)))
    entries = [readback[name] for name in engine_names(row)]
    values = [value for _, _, _, value in entries]
    if max(values) - min(values) > 1e-6:
        sys.exit("%s:%d: the keys of %s read back different values %s" % (DATA, row["line"], row["key"], values))
    value = values[0]
    count = item_count(row, list_counts)
    if count is None:
        return "norm:%.*g" % (DEFAULT_DIGITS, value)
    # The item the plug-in itself reads an engine value as: the value times the
    # engine's own number of values, truncated (a switch reads back 0.25 or 0.75).
    engine_count = entries[0][1] or count
    position = min(int(value * engine_count), engine_count - 1)
    if not 0 <= value <= 1 or position >= count:
        sys.exit("%s:%d: %s reads back %r, no item of its %d" % (DATA, row["line"], row["key"], value, count))
    return "item:%d" % position


def with_engine_defaults(rows, readback):
    list_counts = {row["key"]: item_count(row, {}) for row in rows if row["scope"] == "itemlist"}
    resolved = []
    for row in rows:
        if row["default"] == "engine":
            row = dict(row, default=engine_default(row, readback, list_counts))
        resolved.append(row)
    return resolved


def default_attributes(row):
    if row["default"] == "-":
        return []
    kind, value = row["default"].split(":")
    names = {"norm": "defaultvalnorm", "mapped": "defaultvalmapped", "item": "default_item"}
    return [(names[kind], value)]


def extra_attributes(row):
    if row["attributes"] == "-":
        return []
    return [tuple(pair.split("=", 1)) for pair in row["attributes"].split(";")]


def render_param(row, name, display=None, processor_name=None):
    attributes = [("name", name)]
    display = row["display"] if display is None else display
    if display != "-":
        attributes.append(("display_name", display))
    if processor_name is not None:
        attributes.append(("processor_paramname", processor_name))
    value_attributes, children = value_attributes_and_children(row)
    attributes += value_attributes + default_attributes(row)
    if row["unit"] != "-":
        attributes.append(("unit", row["unit"]))
    attributes += extra_attributes(row)
    if row["list"].startswith("vst3:"):
        attributes.append(("automatable", "0"))
    text = "<param " + " ".join('%s="%s"' % (key, escape(value)) for key, value in attributes)
    if not children:
        return text + "/>"
    return text + ">" + "".join(children) + "</param>"


def render_item_list(row):
    _, children = value_attributes_and_children(row)
    return '<item_list name="%s">%s</item_list>' % (escape(row["key"]), "".join(children))


def by_index(rows):
    return sorted(rows, key=lambda row: int(row["index"]))


def render_description(rows):
    def pick(scope, list_kind=None):
        return [row for row in rows if row["scope"] == scope and (list_kind is None or row["list"] == list_kind)]

    indent = "    "
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Generated by tools/generate_parameter_table.py from tools/data/parameter_table.tsv. -->",
             '<rootnode version="1.0.0" instrument_version_generated="1.0.0">',
             indent + '<processor instance="%s" libname="%s" libpath="." libpath64="."/>' % (PROCESSOR, PROCESSOR)]
    lines += [indent + render_item_list(row) for row in pick("itemlist")]

    lines.append(indent + "<vst>")
    lines.append(indent * 2 + '<block name="PROG" nbblock="2" display_name_list="PartNames">')
    effect_lines = [indent * 3 + '<block name="Ef" nbblock="2" underscore="0" display_name_list="EffectLines">']
    effect_lines += [indent * 4 + render_param(row, row["key"]) for row in by_index(pick("efline"))]
    effect_lines.append(indent * 3 + "</block>")
    for row in by_index(pick("part")):
        if int(row["index"]) == 211:
            lines += effect_lines
        lines.append(indent * 3 + render_param(row, row["key"]))
    lines.append(indent * 2 + "</block>")

    stereo_units = [indent * 2 + '<block name="FX" nbblock="2" underscore="0" display_name_list="FxUnits">']
    stereo_units += [indent * 3 + render_param(row, row["key"]) for row in by_index(pick("fxunit"))]
    stereo_units.append(indent * 2 + "</block>")
    for row in by_index(pick("global", "vst")):
        if int(row["index"]) == 233:
            lines += stereo_units
        lines.append(indent * 2 + render_param(row, row["key"]))
    lines += [indent * 2 + render_param(row, row["key"]) for row in pick("pluginvst")]
    # Driven through the host's controller numbers; never automated, so they close the list.
    for row in by_index([row for row in pick("global") if row["list"].startswith("vst3:")]):
        lines.append(indent * 2 + render_param(row, row["list"][len("vst3:"):], processor_name=row["key"]))
    lines += [indent * 2 + render_param(row, row["key"]) for row in pick("closing", "vst")]
    lines.append(indent + "</vst>")

    lines.append(indent + "<internal>")
    lines += [indent * 2 + render_param(row, row["key"]) for row in pick("plugin")]
    for row in pick("keyblock"):
        lines.append(indent * 2 + '<block name="%s" nbblock="%d" underscore="0" display_name="%s">'
                     % (row["key"], NB_KEYS, escape(row["display"])))
        lines.append(indent * 3 + render_param(row, "", display="-"))
        lines.append(indent * 2 + "</block>")
    engine_internal = [row for row in rows if row["scope"] in ("global", "fixed", "unused") and row["list"] == "internal"]
    lines += [indent * 2 + render_param(row, row["key"]) for row in by_index(engine_internal)]
    lines += [indent * 2 + render_param(row, row["key"]) for row in pick("closing", "internal")]
    lines.append(indent + "</internal>")
    lines.append("</rootnode>")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only tell whether the outputs are up to date")
    parser.add_argument("--engine-defaults", metavar="PROGRAM",
                        help="the built tarsine_engine_defaults, which reads the engine's defaults back")
    arguments = parser.parse_args()

    rows = read_rows()
    key_table = build_key_table(rows)
    try:
        mappers, routers = parameter_map.load(key_table)
    except parameter_map.TableError as error:
        sys.exit(str(error))
    outputs = {TABLE_OUT: render_key_table(key_table), MAP_OUT: parameter_map.render(mappers, routers, ENGINE_COUNT)}
    if arguments.engine_defaults:
        readback = read_engine_defaults(arguments.engine_defaults)
        check_library(key_table, readback)
        outputs[XML_OUT] = render_description(with_engine_defaults(rows, readback))
    else:
        print("%s left alone: its defaults need --engine-defaults" % os.path.relpath(XML_OUT, ROOT), file=sys.stderr)
    stale = []
    for path, text in outputs.items():
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current == text:
            continue
        stale.append(path)
        if not arguments.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path + ".tmp", "w", encoding="utf-8") as output:
                output.write(text)
            os.replace(path + ".tmp", path)
    if arguments.check and stale:
        sys.exit("out of date: " + ", ".join(os.path.relpath(path, ROOT) for path in stale))


if __name__ == "__main__":
    main()
