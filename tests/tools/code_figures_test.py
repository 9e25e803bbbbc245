#!/usr/bin/env python3
"""tools/code_figures.py on a small tree made here: functions found by their
braces whatever braces stand in comments, strings and raw strings, lambdas
and JavaScript's arrow functions counted on their own, parameters split at
their own commas only, and an option's name counted where code spells it,
not in comments or in a longer name.

    code_figures_test.py
"""
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "code_figures.py")

CPP = textwrap.dedent("""\
    // A comment with a brace { that opens nothing.
    #include <map>

    namespace plates::command {

    struct Holder {
      int get(int a) const { return a; }
    };

    int three(const std::map<int, int>& m, int b,
              int c) {
      const char* s = "}{";
      const char* raw = R"x(}})x";
      if (b) {
        for (int i = 0; i < c; ++i) {
        }
      }
      auto twice = [&](int x) {
        return x * 2;
      };
      return twice(b) + 1'000;
    }

    }  // namespace plates::command
    """)

JS = textwrap.dedent("""\
    'use strict';
    function planIt(a, b, c, d) {
      const text = `${a} }`;
      return text;
    }
    const arrow = (x) => {
      return { x };
    };
    """)

OPTIONS = textwrap.dedent("""\
    // --peck in a comment is not a place.
    const char* PECK = "--peck";
    const char* FIELD = "peck";
    const char* OTHER = "--pecks: no such option";
    const char* MESSAGE = "--peck 0: a peck must be more";
    """)

PAGE = textwrap.dedent("""\
    <input id="rotary-axis" name="peck">
    <p>Don't count 'peck' in the text.</p>
    <script>
    const FIELDS = ['rotary-axis'];
    </script>
    """)

HELP = textwrap.dedent("""\
    #!/bin/sh
    echo 'Options:'
    echo '  -h,--help     Print this help message and exit'
    echo '  --peck Q      drill in pecks of Q'
    echo '  --rotary-axis AXIS   the axis, with --rotary'
    echo '  --rotary      the rotary'
    """)


def put(top, path, text):
    os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
    with open(os.path.join(top, path), "w", encoding="utf-8") as f:
        f.write(text)


class CodeFigures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        top = cls.dir.name
        put(top, "plates/command/three.cc", CPP)
        put(top, "plates/command/options.cc", OPTIONS)
        put(top, "web/site/planner.js", JS)
        put(top, "web/site/index.html", PAGE)
        # Tests are no part of the figures.
        put(top, "tests/plates/big_test.cc", "void big() {\n" + "\n" * 200 + "}\n")
        put(top, "plates/tests/t.cc", 'const char* T = "--peck";\n')
        put(top, "program", HELP)
        os.chmod(os.path.join(top, "program"), 0o755)
        run = subprocess.run([sys.executable, SCRIPT, "--tree", top, "--program", "program"],
                             capture_output=True, text=True, check=True)
        cls.out = run.stdout

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def section(self, title):
        """The lines of a section of the output, by the start of its title."""
        at = self.out.index("\n" + title)
        rest = self.out[at + 1:].split("\n\n")[0]
        return [line.strip() for line in rest.splitlines()[1:]]

    def entries(self, title):
        """A section's lines as {name: (figure, place)}."""
        found = {}
        for line in self.section(title):
            m = re.match(r"(\d+)\s+(\S+)\s+(.*)$", line)
            if m:
                found[m.group(3)] = (int(m.group(1)), m.group(2))
        return found

    def test_files_are_the_products_with_their_lines(self):
        files = {line.split()[1]: int(line.split()[0]) for line in self.section("Largest files")}
        self.assertEqual(files, {"plates/command/three.cc": CPP.count("\n"),
                                 "plates/command/options.cc": OPTIONS.count("\n"),
                                 "web/site/planner.js": JS.count("\n"),
                                 "web/site/index.html": PAGE.count("\n")})

    def test_functions_are_found_by_their_matching_braces(self):
        functions = self.entries("Largest functions")
        self.assertEqual(functions, {
            "three": (13, "plates/command/three.cc:10"),
            "(lambda)": (3, "plates/command/three.cc:18"),
            "get": (1, "plates/command/three.cc:7"),
            "planIt": (4, "web/site/planner.js:2"),
            "arrow": (3, "web/site/planner.js:6"),
        })

    def test_parameters_split_at_their_own_commas(self):
        params = self.entries("Longest parameter lists")
        self.assertEqual({name: figure for name, (figure, _) in params.items()},
                         {"planIt": 4, "three": 3, "(lambda)": 1, "get": 1, "arrow": 1})

    def test_an_option_is_counted_where_code_spells_it(self):
        lines = self.section("Places each option")
        spelled = {}
        for line in lines:
            m = re.match(r"(\d+) in\s+(\d+) files\s+--(\S+)", line)
            if m:
                spelled[m.group(3)] = (int(m.group(1)), int(m.group(2)))
        # "--peck", "peck", "--peck 0: ..." and the page's name="peck";
        # not the comment, "--pecks" or the page's text.
        self.assertEqual(spelled, {"peck": (4, 2), "rotary-axis": (2, 1), "rotary": (0, 0)})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
