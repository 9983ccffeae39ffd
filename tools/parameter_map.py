"""The mapper half of the parameter table: which mapper object serves each engine
parameter index, what it drives in the kernel, and which indices share one object.
Used by generate_parameter_table.py, which writes processor/mappers/ParameterMapTable.cpp.

tools/data/parameter_mappers.tsv, one row per index or range of indices:
  index   a part 0 index (part 1 is made from it with the block shifts) or a global
          index; "a..b" stands for one row per index, with k = 1, 2, ... in {} formulas
  class   the mapper class, "-" for an index without mapper
  object  "-" for a mapper of its own; otherwise the name of the object the row shares
          with other rows (one object per part for part rows); a router's name as in
          parameter_routers.tsv
  target  items separated by ";":
            p:n              module parameter n at position p, posted as value * 16384
            p:n..m           the parameters n to m
            p:n int          posted as an integer the class computes
            p:n int(a,b..c)  posted as entry round((steps - 1) * value) of the list
            text+n           text offset of a stepped parameter
            amount a.o->b.i  the amount of a connection ("a.o|c.d->b.i": one of them)
            switch a.o->b.i shape s   inserts or removes the connection
            source a.o|c.d->b.i shape s   picks the connection's source
            reapply n        re-applies index n (of the same part) after posting
            partner n        works with the mapper at index n (of the same part)
            programs 1,2     posts to both parts' programs
            router source|destination|amount   the router's selector or amount index
            line l / unit u  effect line / stereo effect unit of a selector
            playmode keyboard|splitkey|lower|upper, block p, hold part, play,
            opcode n, sets a,b   what the index means to its mapper
            -                nothing beyond the class

tools/data/parameter_routers.tsv, one row per router or per three routers ({n} = 1..3):
  router, connection kind, source selector, destination selector, amount index (part 0
  numbering, "-" none), value text mode, sources "p.o; ...", destinations in step order
  "none; p.i (shape); ...".
"""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAPPERS = os.path.join(ROOT, "tools", "data", "parameter_mappers.tsv")
ROUTERS = os.path.join(ROOT, "tools", "data", "parameter_routers.tsv")

MAPPER_COUNT = 382
REGISTERED_COUNT = 973
WITHOUT_MAPPER = [967] + list(range(969, 981))
PART_BLOCKS = ((0, 91, 92), (211, 221, 11), (249, 587, 339))
# The indices of effect line 0 and stereo unit 0 with the distance to the next line or unit.
EFFECT_LINE_RANGES = ((48, 69, 22), (249, 332, 84))
FX_UNIT_RANGES = ((189, 199, 11), (936, 950, 15))
FIRST_GLOBAL_POSITION = 32
POSITION_COUNT = 41
MAX_ROUTER_ENDPOINTS = 16

# Class name -> (enumerator, number of indices one object serves).
CLASSES = {
    "ParameterMapperNormal": ("Normal", 1),
    "ParameterMapperDiscrete": ("Discrete", 1),
    "ParameterMapperRouter": ("Router", 2),
    "PlayModeMapper": ("PlayMode", 4),
    "SeqTrigMapper": ("SeqTrig", 1),
    "SeqTrigStepMapper": ("SeqTrigStep", 33),
    "SeqOutConnMapper": ("SeqOutConn", 3),
    "ParameterMapperSeqManualButton": ("SeqManualButton", 1),
    "Vco1WaveMapper": ("Vco1Wave", 1),
    "Vco1Range": ("Vco1Range", 1),
    "Vco2WaveMapper": ("Vco2Wave", 1),
    "Vco2LowFreq": ("Vco2LowFreq", 1),
    "ParameterMapperPWMMod": ("PWMMod", 2),
    "EffectSelectorMapper": ("EffectSelector", 106),
    "FxSelectorMapper": ("FxSelector", 26),
    "LfoWaveMapper": ("LfoWave", 1),
    "LfoRateMapper": ("LfoRate", 1),
    "LfoRiseTimeMapper": ("LfoRiseTime", 1),
    "LfoSyncMapper": ("LfoSync", 1),
    "ParameterMapperOscModAmount": ("OscModAmount", 1),
    "ParameterMapperConnectionAmount": ("ConnectionAmount", 1),
    "ParameterMapper2ConnectionAmount": ("TwoConnectionAmount", 1),
    "ParameterMapper2ConnectionSwitch": ("TwoConnectionSwitch", 1),
    "ParameterMapperPanAmount": ("PanAmount", 1),
    "ParameterMapperIncrementFilterSlope": ("IncrementFilterSlope", 1),
    "ParameterMapperOscMod3Switch": ("OscMod3Switch", 1),
    "KeyFollow2EnvMapper": ("KeyFollow2Env", 1),
    "ParameterMapperDoubleConnectionSwitchVCO": ("DoubleConnectionSwitchVCO", 1),
    "ParameterMapperDoubleConnectionSwitchVCF": ("DoubleConnectionSwitchVCF", 1),
    "OrvVCOBendAmount": ("VCOBendAmount", 1),
    "OvVCFBendAmount": ("VCFBendAmount", 1),
    "ParameterMapper2DoubleConnectionSwitch": ("TwoDoubleConnectionSwitch", 1),
    "ParameterMapper2DoubleConnectionAmount": ("TwoDoubleConnectionAmount", 1),
    "ParameterMapperDoubleConnectionAmount": ("DoubleConnectionAmount", 1),
    "ParameterMapperLFOButton": ("LFOButton", 1),
    "ParameterMapperPortamentoIncrement": ("PortamentoIncrement", 1),
    "ParameterMapperPortamentoAmount": ("PortamentoAmount", 1),
    "OrvelleMultiParamsMapper": ("MultiParams", 17),
}
ROUTER_CLASSES = ("ParameterMapperRouter", "SeqOutConnMapper", "SeqTrigMapper")
STEPPED_CLASSES = ("ParameterMapperDiscrete", "LfoWaveMapper", "LfoSyncMapper", "Vco1WaveMapper", "Vco1Range",
                   "Vco2WaveMapper")
# Constructed with an empty key and display name; they compose their texts per index.
UNNAMED_CLASSES = ("PlayModeMapper", "SeqTrigStepMapper", "SeqOutConnMapper", "ParameterMapperPWMMod",
                   "EffectSelectorMapper", "FxSelectorMapper", "OrvelleMultiParamsMapper")
ROLES = {"source": "RouterSource", "destination": "RouterDestination", "amount": "RouterAmount"}


class TableError(Exception):
    pass


def fail(where, message):
    raise TableError("%s: %s" % (where, message))


def shift(index, blocks, copy):
    for first, last, distance in blocks:
        if first <= index <= last:
            return index + distance * copy
    return index


def in_blocks(index, blocks, copy=0):
    return any(first + distance * copy <= index <= last + distance * copy for first, last, distance in blocks)


def substitute(text, where, **names):
    """Replaces every {formula} in text by its value for the given names (k, n)."""
    def evaluate(match):
        formula = match.group(1)
        if not re.fullmatch(r"[0-9kn+\- ]+", formula):
            fail(where, "unreadable formula {%s}" % formula)
        return str(eval(formula, {"__builtins__": {}}, names))
    return re.sub(r"\{([^}]*)\}", evaluate, text)


def read_tsv(path, columns):
    with open(path, encoding="utf-8") as data:
        for number, line in enumerate(data, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            where = "%s:%d" % (os.path.relpath(path, ROOT), number)
            if len(fields) != len(columns):
                fail(where, "%d columns, expected %d" % (len(fields), len(columns)))
            if fields == columns:
                continue
            yield where, dict(zip(columns, fields))


def parse_int_list(text, where):
    values = []
    for part in text.split(","):
        match = re.fullmatch(r"\s*(-?\d+)(?:\.\.(-?\d+))?\s*", part)
        if not match:
            fail(where, "unreadable value list (%s)" % text)
        first = int(match.group(1))
        last = int(match.group(2)) if match.group(2) is not None else first
        values += range(first, last + 1)
    return values


def parse_endpoint(text, where):
    match = re.fullmatch(r"(\d+)\.(\d+)", text.strip())
    if not match:
        fail(where, "unreadable connection end %r" % text)
    return int(match.group(1)), int(match.group(2))


def parse_target(text, where):
    """The items of a target column, each a (kind, ...) tuple."""
    items = []
    if text.strip() == "-":
        return items
    for item in (part.strip() for part in text.split(";")):
        match = re.fullmatch(r"(\d+):(\d+)(?:\.\.(\d+))?(?: (int)(?:\((.*)\))?)?", item)
        if match:
            position, first = int(match.group(1)), int(match.group(2))
            last = int(match.group(3)) if match.group(3) else first
            if match.group(5) is not None:
                kind, values = "Table", parse_int_list(match.group(5), where)
            else:
                kind, values = ("Raw" if match.group(4) else "Continuous"), []
            items.append(("parameter", position, first, last - first + 1, kind, values))
            continue
        match = re.fullmatch(r"(amount|switch|source) ([\d.|]+)->(\d+\.\d+)(?: shape (\d+))?", item)
        if match:
            sources = [parse_endpoint(source, where) for source in match.group(2).split("|")]
            destination = parse_endpoint(match.group(3), where)
            shape = int(match.group(4)) if match.group(4) else -1
            items.append(("connection", match.group(1), sources, destination, shape))
            continue
        match = re.fullmatch(r"(reapply|partner|text\+|line|unit|block|hold|opcode) ?(\d+)", item)
        if match:
            items.append((match.group(1).rstrip("+").replace("text", "textoffset"), int(match.group(2))))
            continue
        match = re.fullmatch(r"(programs|sets) (\d+(?:,\d+)*)", item)
        if match:
            items.append((match.group(1), [int(value) for value in match.group(2).split(",")]))
            continue
        match = re.fullmatch(r"router (source|destination|amount)", item)
        if match:
            items.append(("router", match.group(1)))
            continue
        match = re.fullmatch(r"playmode (keyboard|splitkey|lower|upper)|play", item)
        if match:
            items.append(("meaning", item))
            continue
        fail(where, "unreadable target item %r" % item)
    return items


def read_mapper_rows():
    rows = []
    for where, row in read_tsv(MAPPERS, ["index", "class", "object", "target"]):
        match = re.fullmatch(r"(\d+)(?:\.\.(\d+))?", row["index"])
        if not match:
            fail(where, "unreadable index %r" % row["index"])
        first = int(match.group(1))
        last = int(match.group(2)) if match.group(2) else first
        for k in range(1, last - first + 2):
            index = first + k - 1
            mapper_class = row["class"]
            if mapper_class != "-" and mapper_class not in CLASSES:
                fail(where, "unknown class %r" % mapper_class)
            obj = substitute(row["object"], where, k=k)
            rows.append({"where": where, "index": index, "class": mapper_class,
                         "object": None if obj == "-" else obj,
                         "items": parse_target(substitute(row["target"], where, k=k), where)})
    return rows


def optional_index(text, where, n):
    return -1 if text == "-" else int(substitute(text, where, n=n))


def read_routers():
    routers = {}
    columns = ["router", "kind", "source_selector", "destination_selector", "amount", "text_mode", "sources",
               "destinations"]
    for where, row in read_tsv(ROUTERS, columns):
        for n in ((1, 2, 3) if "{n}" in row["router"] else (None,)):
            name = substitute(row["router"], where, n=n)
            sources = [parse_endpoint(source, where) + (-1,) for source in row["sources"].split(";")]
            destinations = []
            for text in (part.strip() for part in row["destinations"].split(";")):
                if text == "none":
                    destinations.append((-1, -1, -1))
                    continue
                match = re.fullmatch(r"(\d+\.\d+) \((\d+)\)", text)
                if not match:
                    fail(where, "unreadable destination %r" % text)
                destinations.append(parse_endpoint(match.group(1), where) + (int(match.group(2)),))
            if len(sources) > MAX_ROUTER_ENDPOINTS or len(destinations) > MAX_ROUTER_ENDPOINTS:
                fail(where, "router %s has more than %d sources or destinations" % (name, MAX_ROUTER_ENDPOINTS))
            if name in routers:
                fail(where, "router %s given twice" % name)
            routers[name] = {
                "where": where, "kind": int(substitute(row["kind"], where, n=n)),
                "source": optional_index(row["source_selector"], where, n),
                "destination": optional_index(row["destination_selector"], where, n),
                "amount": optional_index(row["amount"], where, n),
                "text_mode": int(row["text_mode"]), "sources": sources, "destinations": destinations}
    return routers


def check_row_scope(row):
    """A row's index lies in part 0's blocks (a part row) or outside every part block."""
    index = row["index"]
    if in_blocks(index, PART_BLOCKS, 1) and not in_blocks(index, PART_BLOCKS, 0):
        fail(row["where"], "index %d is a part 1 index; write the part 0 index" % index)
    for kind, ranges, name in (("line", EFFECT_LINE_RANGES, "effect line"), ("unit", FX_UNIT_RANGES, "stereo unit")):
        for item in row["items"]:
            if item[0] == kind and not in_blocks(index, ranges, item[1]):
                fail(row["where"], "index %d is not an index of %s %d" % (index, name, item[1]))
    return in_blocks(index, PART_BLOCKS)


class Mapper:
    def __init__(self, mapper_class, part, where):
        self.mapper_class = mapper_class
        self.part = part
        self.where = where
        self.indices = []     # (index, role)
        self.parameters = []  # (position, parameter, count, kind, values)
        self.connections = []  # (source, destination, shape, use, item)
        self.reapply = []
        self.partner = -1
        self.text_offset = 0
        self.unit = -1
        self.router = None
        self.programs = False
        self.meanings = []
        self.item_count = 0

    def resolve(self, index):
        return shift(index, PART_BLOCKS, self.part) if self.part >= 0 else index

    def add_row(self, row):
        role = "Plain"
        for item in row["items"]:
            kind = item[0]
            if kind == "parameter":
                self.parameters.append(item[1:])
            elif kind == "connection":
                _, use, sources, destination, shape = item
                for source in sources:
                    self.connections.append((source, destination, shape, use.capitalize(), self.item_count))
                self.item_count += 1
            elif kind == "reapply":
                self.reapply.append(self.resolve(item[1]))
            elif kind == "partner":
                self.partner = self.resolve(item[1])
            elif kind == "textoffset":
                self.text_offset = item[1]
            elif kind in ("line", "unit"):
                self.unit = item[1]
            elif kind == "programs":
                self.programs = True
            elif kind == "router":
                role = ROLES[item[1]]
            else:
                self.meanings.append(item)
        self.indices.append((self.resolve(row["index"]), row["index"], role))

    def program_number(self):
        if self.part >= 0:
            return self.part + 1
        positions = [parameter[0] for parameter in self.parameters]
        positions += [end[0] for connection in self.connections for end in connection[:2]]
        positions += [meaning[1] for meaning in self.meanings if meaning[0] == "block"]
        if self.programs or any(position < FIRST_GLOBAL_POSITION for position in positions):
            return -1
        return 0


def build_mappers(rows, routers):
    mappers = {}
    for row in rows:
        if row["class"] == "-":
            if row["object"] is not None or row["items"]:
                fail(row["where"], "an index without mapper has neither object nor target")
            continue
        part_row = check_row_scope(row)
        for part in ((0, 1) if part_row else (-1,)):
            key = (part, row["object"] if row["object"] is not None else ("own", row["index"]))
            mapper = mappers.setdefault(key, Mapper(row["class"], part, row["where"]))
            if mapper.mapper_class != row["class"]:
                fail(row["where"], "object %s is of class %s, not %s" % (row["object"], mapper.mapper_class,
                                                                          row["class"]))
            if row["object"] in routers:
                mapper.router = row["object"]
            mapper.add_row(row)
    return sorted(mappers.values(), key=lambda mapper: min(index for index, _, _ in mapper.indices))


def check_mapper(mapper, routers, index_count):
    where = mapper.where
    name, count = CLASSES[mapper.mapper_class]
    if len(mapper.indices) != count:
        fail(where, "a %s serves %d indices, not %d" % (mapper.mapper_class, count, len(mapper.indices)))
    limit = FIRST_GLOBAL_POSITION if mapper.part >= 0 else POSITION_COUNT
    for position, first, number, kind, values in mapper.parameters:
        if not 0 <= position < limit or first < 0:
            fail(where, "parameter %d:%d is out of reach" % (position, first))
    for source, destination, shape, _, _ in mapper.connections:
        if not all(0 <= end[0] < limit for end in (source, destination)) or not -1 <= shape <= 255:
            fail(where, "connection %s->%s is out of reach" % (source, destination))
    stepped = [parameter for parameter in mapper.parameters if parameter[3] == "Table"]
    if (mapper.mapper_class in STEPPED_CLASSES) != (len(stepped) == 1 and mapper.parameters[0] is stepped[0]):
        fail(where, "a stepped mapper has exactly one value list, on its first parameter")
    for index in mapper.reapply + ([mapper.partner] if mapper.partner >= 0 else []):
        if not 0 <= index < index_count or index in WITHOUT_MAPPER:
            fail(where, "re-applies or works with index %d, which has no mapper" % index)
    if (mapper.mapper_class in ROUTER_CLASSES) != (mapper.router is not None):
        fail(where, "routers and only routers name a row of the router table")
    for meaning in mapper.meanings:
        if meaning[0] == "block" and not FIRST_GLOBAL_POSITION <= meaning[1] < POSITION_COUNT:
            fail(where, "block %d is not a global position" % meaning[1])
        if meaning[0] == "hold" and meaning[1] not in (0, 1):
            fail(where, "hold of part %d" % meaning[1])
        if meaning[0] == "sets" and any(i in WITHOUT_MAPPER or not 0 <= i < index_count for i in meaning[1]):
            fail(where, "sets an index without mapper")
    if mapper.router is not None:
        router = routers[mapper.router]
        ends = router["sources"] + router["destinations"]
        if not all(-1 <= end[0] < POSITION_COUNT and -1 <= end[2] <= 255 for end in ends):
            fail(router["where"], "router %s reaches outside the module positions" % mapper.router)
        for index, canonical, role in mapper.indices:
            field = {"RouterSource": "source", "RouterDestination": "destination", "RouterAmount": "amount"}.get(role)
            if field is None or router[field] != canonical:
                fail(where, "index %d is not the %s index of router %s" % (canonical, role, mapper.router))
        listed = [router[field] for field in ("source", "destination", "amount") if router[field] >= 0]
        if sorted(listed) != sorted(canonical for _, canonical, _ in mapper.indices):
            fail(router["where"], "router %s: its indices and the index rows differ" % mapper.router)


def check_counts(mappers, index_count):
    registered = {}
    for mapper in mappers:
        for index, _, _ in mapper.indices:
            if index in registered:
                fail(mapper.where, "index %d is registered twice" % index)
            registered[index] = mapper
    if len(mappers) != MAPPER_COUNT:
        raise TableError("%d mapper objects, expected %d" % (len(mappers), MAPPER_COUNT))
    if len(registered) != REGISTERED_COUNT:
        raise TableError("%d registered indices, expected %d" % (len(registered), REGISTERED_COUNT))
    missing = sorted(set(range(index_count)) - set(registered))
    if missing != WITHOUT_MAPPER:
        raise TableError("indices without mapper %s, expected %s" % (missing, WITHOUT_MAPPER))
    return registered


def constructor_texts(mapper, key_table):
    if mapper.mapper_class in UNNAMED_CLASSES:
        return "", ""
    index = mapper.indices[0][0]
    key, display = key_table[index]
    if mapper.mapper_class in ("ParameterMapperRouter", "SeqTrigMapper"):
        # The router adds the role letter to its key.
        amount = [i for i, _, role in mapper.indices if role == "RouterAmount"]
        key, display = key[:-1], key_table[amount[0]][1] if amount else display
    return key, display


def load(key_table):
    """Reads and checks both data files; returns the mappers in order of first index."""
    routers = read_routers()
    rows = read_mapper_rows()
    mappers = build_mappers(rows, routers)
    for mapper in mappers:
        check_mapper(mapper, routers, len(key_table))
    check_counts(mappers, len(key_table))
    for mapper in mappers:
        mapper.key, mapper.display = constructor_texts(mapper, key_table)
    return mappers, routers


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def render(mappers, routers, index_count):
    values = []
    parameters, connections, endpoints, router_rows, indices = [], [], [], [], []
    mapper_lines = []
    endpoint_at = {}

    def place_values(table):
        """Places a value list once; a list that already lies in the pool is shared."""
        for start in range(len(values) - len(table) + 1):
            if values[start:start + len(table)] == table:
                return start
        values.extend(table)
        return len(values) - len(table)

    def pool(endpoint_list):
        """Places a list of router endpoints once, however many routers share it."""
        key = tuple(endpoint_list)
        if key not in endpoint_at:
            endpoint_at[key] = len(endpoints)
            endpoints.extend("{%d, %d, %d}" % endpoint for endpoint in endpoint_list)
        return endpoint_at[key]

    for number, mapper in enumerate(mappers):
        first_parameter = len(parameters)
        for position, first, count, kind, table in mapper.parameters:
            parameters.append("{%d, %d, %d, V::%s, %d, %d}" % (position, count, first, kind,
                                                                place_values(table), len(table)))
        first_connection = len(connections)
        for source, destination, shape, use, item in mapper.connections:
            connections.append("{%d, %d, %d, %d, %d, U::%s, %d}" % (source + destination + (shape, use, item)))
        router_number = -1
        if mapper.router is not None:
            router = routers[mapper.router]
            resolve = lambda index: mapper.resolve(index) if index >= 0 else -1
            router_number = len(router_rows)
            first_source = pool(router["sources"])
            first_destination = pool(router["destinations"])
            router_rows.append("{%d, %d, %d, %d, %d, %d, %d, %d, %d}, // %s of part %d" % (
                router["kind"], router["text_mode"], resolve(router["source"]), resolve(router["destination"]),
                resolve(router["amount"]), first_source, len(router["sources"]), first_destination,
                len(router["destinations"]), mapper.router, mapper.part))
        reapply = (mapper.reapply + [-1, -1])[:2]
        if len(mapper.reapply) > 2:
            fail(mapper.where, "more than two re-applied indices")
        mapper_lines.append("    {C::%s, %d, %d, %d, %s, %s, %d, %d, %d, %d, {%d, %d}, %d, %d, %d, %d, %d}, // %d" % (
            CLASSES[mapper.mapper_class][0], mapper.part, mapper.program_number(), mapper.unit,
            cpp_string(mapper.key), cpp_string(mapper.display), first_parameter,
            len(parameters) - first_parameter, first_connection, len(connections) - first_connection,
            reapply[0], reapply[1], mapper.partner, router_number, mapper.text_offset, len(indices),
            len(mapper.indices), number))
        indices += sorted(mapper.indices)

    entries = ["{-1, R::None}"] * index_count
    for number, mapper in enumerate(mappers):
        for index, _, role in mapper.indices:
            entries[index] = "{%d, R::%s}" % (number, role)

    def block(items, per_line):
        return [("    " + ", ".join(items[i:i + per_line]) + ",") for i in range(0, len(items), per_line)]

    lines = [
        "// Generated by tools/generate_parameter_table.py from tools/data/parameter_mappers.tsv and",
        "// tools/data/parameter_routers.tsv: edit the data files and run the script instead.",
        '#include "processor/mappers/ParameterMapTable.h"',
        "",
        "namespace Brevoni::Processor",
        "{",
        "namespace",
        "{",
        "using T = ParameterMapTable;",
        "using C = T::MapperClass;",
        "using V = T::ValueKind;",
        "using U = T::ConnectionUse;",
        "using R = T::IndexRole;",
        "",
        "struct IndexEntry",
        "{",
        "    std::int16_t mMapper;",
        "    T::IndexRole mRole;",
        "};",
        "",
        "constexpr std::int16_t kValues[] = {",
    ] + block([str(value) for value in values], 16) + [
        "};",
        "",
        "constexpr T::ModuleParameter kParameters[] = {",
    ] + block(parameters, 4) + [
        "};",
        "",
        "constexpr T::Connection kConnections[] = {",
    ] + block(connections, 3) + [
        "};",
        "",
        "constexpr T::RouterEndpoint kEndpoints[] = {",
    ] + block(endpoints, 6) + [
        "};",
        "",
        "constexpr T::Router kRouters[] = {",
    ] + ["    " + row for row in router_rows] + [
        "};",
        "",
        "// Mapper class, part, program number, unit, key, display name, parameters, connections,",
        "// re-applied indices, partner, router, text offset, registered indices.",
        "constexpr T::Mapper kMappers[T::kMapperCount] = {",
    ] + mapper_lines + [
        "};",
        "",
        "constexpr std::int16_t kRegistrations[T::kRegisteredIndexCount] = {",
    ] + block([str(index) for index, _, _ in indices], 16) + [
        "};",
        "",
        "constexpr IndexEntry kIndexEntries[T::kIndexCount] = {",
    ] + block(entries, 8) + [
        "};",
        "} // namespace",
        "",
        "std::int32_t ParameterMapTable::GetMapperAt(std::int32_t inIndex)",
        "{",
        "    return inIndex >= 0 && inIndex < kIndexCount ? kIndexEntries[inIndex].mMapper : -1;",
        "}",
        "",
        "ParameterMapTable::IndexRole ParameterMapTable::GetRole(std::int32_t inIndex)",
        "{",
        "    return inIndex >= 0 && inIndex < kIndexCount ? kIndexEntries[inIndex].mRole : IndexRole::None;",
        "}",
        "",
        "const ParameterMapTable::Mapper& ParameterMapTable::GetMapper(std::int32_t inMapper)",
        "{",
        "    return kMappers[inMapper];",
        "}",
        "",
        "std::span<const std::int16_t> ParameterMapTable::GetIndices(const Mapper& inMapper)",
        "{",
        "    return {kRegistrations + inMapper.mFirstIndex, static_cast<std::size_t>(inMapper.mIndexCount)};",
        "}",
        "",
        "std::span<const ParameterMapTable::ModuleParameter> ParameterMapTable::GetParameters(const Mapper& inMapper)",
        "{",
        "    return {kParameters + inMapper.mFirstParameter, static_cast<std::size_t>(inMapper.mParameterCount)};",
        "}",
        "",
        "std::span<const std::int16_t> ParameterMapTable::GetValues(const ModuleParameter& inParameter)",
        "{",
        "    return {kValues + inParameter.mFirstValue, static_cast<std::size_t>(inParameter.mValueCount)};",
        "}",
        "",
        "std::span<const ParameterMapTable::Connection> ParameterMapTable::GetConnections(const Mapper& inMapper)",
        "{",
        "    return {kConnections + inMapper.mFirstConnection, static_cast<std::size_t>(inMapper.mConnectionCount)};",
        "}",
        "",
        "const ParameterMapTable::Router* ParameterMapTable::GetRouter(const Mapper& inMapper)",
        "{",
        "    return inMapper.mRouter >= 0 ? &kRouters[inMapper.mRouter] : nullptr;",
        "}",
        "",
        "std::span<const ParameterMapTable::RouterEndpoint> ParameterMapTable::GetSources(const Router& inRouter)",
        "{",
        "    return {kEndpoints + inRouter.mFirstSource, static_cast<std::size_t>(inRouter.mSourceCount)};",
        "}",
        "",
        "std::span<const ParameterMapTable::RouterEndpoint> ParameterMapTable::GetDestinations(const Router& inRouter)",
        "{",
        "    return {kEndpoints + inRouter.mFirstDestination, static_cast<std::size_t>(inRouter.mDestinationCount)};",
        "}",
        "} // namespace Brevoni::Processor",
        "",
    ]
    return "\n".join(lines)
