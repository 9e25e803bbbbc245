#!/usr/bin/env python3
"""The layer check (tools/check_layers.py) on small checkouts of its own:
one that keeps the layers passes, and each way of breaking them is found,
named by its file and line, while the files around it that keep them are
not; and the project's own sources keep them."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402

# Includes that keep the layers: each folder on those below it.
CLEAN = {
    "workshop/core.h": "#include <vector>\n#include <cstdint>\n#include <stdint.h>\n",
    "workshop/core.cc": '#include "workshop/core.h"\n',
    "workshop/tests/core_test.cc": '#include <gtest/gtest.h>\n#include "workshop/core.h"\n',
    "console/console_io.h": "#include <cstdio>\n",
    "table/table_format.h": "#include <string>\n",
    "io/progress.cc": '#include <unistd.h>\n#include "console/console_io.h"\n',
    "vernier/planner.cc": ('#include "table/table_format.h"\n#include "io/progress.h"\n'
                           '#include "workshop/core.h"\n'),
    "io/progress.h": "",
    "plates/input/options.h": '#include "workshop/core.h"\n',
    "plates/render/drawing.h": '#include "plates/input/options.h"\n#include "io/progress.h"\n',
    "plates/reader/reader.cc": ('#include "vernier/planner.h"\n#include "table/table_format.h"\n'
                                '#include "plates/render/drawing.h"\n'),
    "plates/pdf/sheet.cc": ('#include <cairo.h>\n#include <pango/pangocairo.h>\n'
                            '#include "plates/render/drawing.h"\n'),
    "plates/command/main.cc": ('#include "plates/reader/reader.h"\n#include "plates/pdf/sheet.h"\n'
                               '#include "vernier/planner.h"\n#include <CLI/CLI.hpp>\n'),
    "plates/pdf/sheet.h": "",
    "vernier/planner.h": "",
    "web/binding.cc": ('#include "plates/render/drawing.h"\n#include "plates/input/options.h"\n'
                       '#include "charconv_double.h"\n'),
    "web/portable/charconv_double.h": "",
    "plates/reader/reader.h": "",
    "tests/plates/reader/reader_test.cc": ('#include "plates/reader/reader.h"\n#include <cairo.h>\n'
                                           '#include "tests/support/helper.h"\n'),
    "tests/support/helper.h": '#include "vernier/planner.h"\n',
}


def findings(files):
    """The check's findings for a checkout of these files and contents."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        subprocess.run(["git", "init", "-q", str(root)], check=True)
        subprocess.run(["git", "-C", str(root), "add", "."], check=True)
        return check_layers.check(root)[1]


class CheckLayersTest(unittest.TestCase):
    def test_layers_kept_pass(self):
        self.assertEqual(findings(CLEAN), [])

    def test_each_broken_rule_is_found_where_it_is(self):
        cases = [
            # workshop/: the standard library only, and GoogleTest in its tests.
            ({"workshop/core.cc": '#include "workshop/core.h"\n#include <unistd.h>\n'},
             "workshop/core.cc:2: workshop/ includes <unistd.h>, which is not the standard"),
            ({"workshop/core.h": "#include <gtest/gtest.h>\n"},
             "workshop/core.h:1: workshop/ includes <gtest/gtest.h>"),
            ({"workshop/core.cc": '#include "table/table_format.h"\n'},
             'workshop/core.cc:1: workshop/ may not include table/ ("table/table_format.h")'),
            # table/ and io/: nothing of the planners, and not each other.
            ({"table/table_format.h": '#include "vernier/planner.h"\n'},
             "table/table_format.h:1: table/ may not include vernier/"),
            ({"table/table_format.h": '#include "workshop/core.h"\n'},
             "table/table_format.h:1: table/ may not include workshop/"),
            ({"io/progress.h": '#include "plates/reader/reader.h"\n'},
             "io/progress.h:1: io/ may not include plates/reader/"),
            ({"io/progress.h": '#include "table/table_format.h"\n'},
             "io/progress.h:1: io/ may not include table/"),
            # Upwards, from the middle.
            ({"vernier/planner.h": '#include "plates/reader/reader.h"\n'},
             "vernier/planner.h:1: vernier/ may not include plates/reader/"),
            # vernier-plates' own layers: the renderers know no table, the
            # input no renderer, and neither the reader nor the PDF the
            # command line.
            ({"plates/render/drawing.h": '#include "plates/reader/reader.h"\n'},
             "plates/render/drawing.h:1: plates/render/ may not include plates/reader/"),
            ({"plates/input/options.h": '#include "plates/render/list.h"\n',
              "plates/render/list.h": ""},
             "plates/input/options.h:1: plates/input/ may not include plates/render/"),
            ({"plates/pdf/sheet.h": '#include "plates/command/main.h"\n',
              "plates/command/main.h": ""},
             "plates/pdf/sheet.h:1: plates/pdf/ may not include plates/command/"),
            ({"plates/reader/reader.h": '#include "plates/pdf/sheet.h"\n'},
             "plates/reader/reader.h:1: plates/reader/ may not include plates/pdf/"),
            # The page builds input/ and render/ without x87 or cairo.
            ({"plates/render/drawing.h": '#include "vernier/planner.h"\n'},
             "plates/render/drawing.h:1: plates/render/ may not include vernier/"),
            ({"plates/render/drawing.cc": '#include <cairo.h>\n'},
             "plates/render/drawing.cc:1: plates/render/ includes <cairo.h>, which only "
             "plates/pdf/ may"),
            ({"plates/input/options.h": '#include <CLI/CLI.hpp>\n'},
             "plates/input/options.h:1: plates/input/ includes <CLI/CLI.hpp>, which only "
             "plates/command/ may"),
            # A file of plates/ itself belongs to none of its layers.
            ({"plates/loose.cc": '#include "workshop/core.h"\n'},
             "plates/loose.cc:1: plates is no layer that tools/check_layers.py knows"),
            # The page's build has no x87, so nothing of vernier/, nor the
            # reader, which stands on it.
            ({"web/binding.cc": '#include "vernier/planner.h"\n'},
             "web/binding.cc:1: web/ may not include vernier/"),
            ({"web/binding.cc": '#include "plates/reader/reader.h"\n'},
             "web/binding.cc:1: web/ may not include plates/reader/"),
            # A name that is no file would hide any of these.
            ({"plates/reader/reader.cc": '#include "vernier/gone.h"\n'},
             'plates/reader/reader.cc:1: "vernier/gone.h" is no file of the checkout'),
            # Cycles, within a folder and between the folders that are free.
            ({"table/a.h": '#include "table/b.h"\n', "table/b.h": '#include "table/c.h"\n',
              "table/c.h": '#include "table/a.h"\n'},
             "include cycle between files: table/a.h, table/b.h, table/c.h"),
            ({"table/a.h": '#include "table/a.h"\n'},
             "include cycle between files: table/a.h"),
            ({"tests/support/helper.h": '#include "fuzz/seed.h"\n', "fuzz/seed.h": "",
              "fuzz/target.cc": '#include "tests/support/other.h"\n',
              "tests/support/other.h": ""},
             "include cycle between folders: fuzz/, tests/"),
        ]
        for change, expected in cases:
            with self.subTest(expected=expected):
                found = findings({**CLEAN, **change})
                self.assertTrue(found, change)
                self.assertIn(expected, found[0])
                # An include upwards closes a cycle of folders as well;
                # nothing else is found.
                for other in found[1:]:
                    self.assertIn("include cycle between folders", other)

    def test_the_checkout_keeps_its_layers(self):
        root = pathlib.Path(__file__).resolve().parents[2]
        count, found = check_layers.check(root)
        self.assertEqual(found, [])
        self.assertGreater(count, 100)


if __name__ == "__main__":
    unittest.main()
