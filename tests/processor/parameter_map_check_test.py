"""The mapper data checks refuse data that breaks the shape of the parameter set.

Each case edits one line of a copy of the data files and expects the load to fail with
a message naming the fault; the unedited copy must load.
    parameter_map_check_test.py <source root>
"""

import os
import shutil
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

import generate_parameter_table  # noqa: E402
import parameter_map  # noqa: E402


class MapperDataChecks(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.paths = {}
        for name, original in (("mappers", parameter_map.MAPPERS), ("routers", parameter_map.ROUTERS)):
            self.paths[name] = os.path.join(self.folder, os.path.basename(original))
            shutil.copy(original, self.paths[name])
        self.originals = (parameter_map.MAPPERS, parameter_map.ROUTERS)
        parameter_map.MAPPERS, parameter_map.ROUTERS = self.paths["mappers"], self.paths["routers"]
        self.addCleanup(self.restore)
        self.key_table = generate_parameter_table.build_key_table(generate_parameter_table.read_rows())

    def restore(self):
        parameter_map.MAPPERS, parameter_map.ROUTERS = self.originals

    def edit(self, name, old, new):
        with open(self.paths[name], encoding="utf-8") as data:
            text = data.read()
        self.assertIn(old, text)
        with open(self.paths[name], "w", encoding="utf-8") as data:
            data.write(text.replace(old, new, 1))

    def assertRefused(self, message):
        with self.assertRaises(parameter_map.TableError) as caught:
            parameter_map.load(self.key_table)
        self.assertIn(message, str(caught.exception))

    def test_the_data_as_written_loads(self):
        mappers, routers = parameter_map.load(self.key_table)
        self.assertEqual(len(mappers), parameter_map.MAPPER_COUNT)
        self.assertEqual(len(routers), 16)

    def test_a_router_row_must_match_the_router_table(self):
        self.edit("routers", "{421+n}", "{420+n}")
        self.assertRefused("is not the RouterDestination index of router GXRot")

    def test_a_shared_object_serves_its_number_of_indices(self):
        self.edit("mappers", "8\tParameterMapperPWMMod\tpwm", "8\tParameterMapperPWMMod\t-")
        self.assertRefused("a ParameterMapperPWMMod serves 2 indices, not 1")

    def test_the_fixed_indices_stay_without_mapper(self):
        self.edit("mappers", "967\t-\t-\t-", "967\tParameterMapperNormal\t-\t40:1")
        self.assertRefused("383 mapper objects, expected 382")

    def test_a_part_row_uses_the_part_0_numbering(self):
        self.edit("mappers", "12\tParameterMapperNormal\t-\t5:7", "104\tParameterMapperNormal\t-\t5:7")
        self.assertRefused("index 104 is a part 1 index")

    def test_a_part_mapper_reaches_only_its_programs_positions(self):
        self.edit("mappers", "12\tParameterMapperNormal\t-\t5:7", "12\tParameterMapperNormal\t-\t35:7")
        self.assertRefused("parameter 35:7 is out of reach")

    def test_a_reapplied_index_has_a_mapper(self):
        self.edit("mappers", "reapply 13", "reapply 969")
        self.assertRefused("index 969, which has no mapper")

    def test_an_effect_line_row_lies_in_its_line(self):
        self.edit("mappers", "70..91\tEffectSelectorMapper\tefline1\tline 1", "70..91\tEffectSelectorMapper\tefline1\tline 0")
        self.assertRefused("index 70 is not an index of effect line 0")

    def test_a_stepped_mapper_has_its_value_list(self):
        self.edit("mappers", "3:11 int(0,1)", "3:11")
        self.assertRefused("a stepped mapper has exactly one value list")

    def test_an_unknown_class_is_refused(self):
        self.edit("mappers", "LfoRateMapper", "LfoSpeedMapper")
        self.assertRefused("unknown class 'LfoSpeedMapper'")


if __name__ == "__main__":
    unittest.main()
