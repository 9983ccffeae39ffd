"""The generator takes the description's defaults from what the engine reads back,
and refuses read-backs it cannot trust.

    engine_defaults_check_test.py <source root>
"""

import os
import shutil
import stat
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

import generate_parameter_table as generator  # noqa: E402


def part_row(key, value, line=1):
    return {"index": "12", "scope": "part", "key": key, "value": value, "default": "engine", "line": line,
            "attributes": "-"}


class EngineDefaults(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def readback(self, values, counts=None):
        counts = counts or {}
        return {name: (index, counts.get(name, 0), "float", value)
                for index, (name, value) in enumerate(values.items())}

    def test_read_backs_become_the_defaults_the_plug_in_sends(self):
        cases = [
            # value kind, what both parts read back, engine steps, expected default
            ("float", 0.549987793, 0, "norm:0.549988"),
            ("float", 1.0, 0, "norm:1"),
            ("items(16'|8'|4'|2')", 0.333333343, 0, "item:1"),
            # A switch of the engine reads back 0.25 for off and 0.75 for on.
            ("list(OffOn)", 0.25, 0, "item:0"),
            ("list(OffOn)", 0.75, 0, "item:1"),
            ("range(0,128)", 0.03125, 129, "item:4"),
        ]
        for kind, value, steps, expected in cases:
            with self.subTest(kind=kind, value=value):
                readback = self.readback({"PROG1_X": value, "PROG2_X": value}, {"PROG1_X": steps, "PROG2_X": steps})
                self.assertEqual(generator.engine_default(part_row("X", kind), readback, {"OffOn": 2}), expected)

    def test_refused_read_backs(self):
        cases = [
            ({"PROG1_X": 0.5, "PROG2_X": 0.0}, "float", "read back different values"),
            ({"PROG1_X": 0.5}, "float", "reads back no value for PROG2_X"),
            ({"PROG1_X": 1.5, "PROG2_X": 1.5}, "list(OffOn)", "no item of its 2"),
        ]
        for values, kind, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(SystemExit) as caught:
                    generator.engine_default(part_row("X", kind), self.readback(values), {"OffOn": 2})
                self.assertIn(message, str(caught.exception))

    def test_a_library_built_from_another_table_is_refused(self):
        table = [("PROG1_LfoRate", ""), ("PROG1_LfoDeca", "")]
        generator.check_library(table, self.readback({"PROG1_LfoRate": 0.0, "PROG1_LfoDeca": 0.5}))
        with self.assertRaises(SystemExit) as caught:
            generator.check_library(table, self.readback({"PROG1_LfoRate": 0.0, "PROG1_Other": 0.5}))
        self.assertIn("build it again", str(caught.exception))

    def test_the_librarys_own_diagnostics_are_no_read_backs(self):
        program = os.path.join(self.folder, "defaults")
        with open(program, "w", encoding="utf-8") as script:
            script.write("#!/bin/sh\nprintf 'Unknown kernel message : 7\\n0\\tPROG1_LfoRate\\t0\\tfloat\\t0.5\\n'\n")
        os.chmod(program, stat.S_IRWXU)
        self.assertEqual(generator.read_engine_defaults(program), {"PROG1_LfoRate": (0, 0, "float", 0.5)})

    def test_an_engine_row_keeping_its_own_default_says_why(self):
        data = os.path.join(self.folder, "parameter_table.tsv")
        with open(generator.DATA, encoding="utf-8") as original:
            text = original.read()
        row = "\tpart\tLpfCut\tCutoff\tvst\tLPF Cutoff\tfloat\tengine"
        self.assertIn(row, text)
        with open(data, "w", encoding="utf-8") as edited:
            edited.write(text.replace(row, row.replace("engine", "norm:0.75")))
        original_data, generator.DATA = generator.DATA, data
        self.addCleanup(setattr, generator, "DATA", original_data)
        with self.assertRaises(SystemExit) as caught:
            generator.read_rows()
        self.assertIn("LpfCut keeps a default of its own without a comment saying why", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
