#!/usr/bin/env python3
"""Holds the sources to the project's layers: which folder may include which.

The folders are layers, each built on those below it only (README.md,
Layout):

    workshop/     the planning core: itself and the standard library only
    console/      the console value library
    table/        the division table and its pieces
    io/           output files and progress, on the console's writes
    vernier/      the console planner
    reference/    the tests' oracles
    plates/       vernier-plates, itself in layers, each a folder:
      fault/      the one shape of a failure
      units/      lengths, angles and seconds of arc, read and printed
      input/      the plan's input read and checked
      render/     the texts and drawings of a plan's plates, in memory
      reader/     a division table read and checked (on vernier/)
      pdf/        the step sheet's PDF, with cairo and pango
      command/    the command line and the files written
    web/          the web page's binding, on plates/input/, plates/render/,
                  plates/units/, plates/fault/, table/, workshop/
    tests/, fuzz/, bench/   may include any of the above

A quoted include ("table/alignment.h") names a file of the checkout; it must
exist (a name without a folder is looked up beside the including file, then
in the web build's web/portable/). An include in angle brackets is a system
or library header: workshop/ may include only the standard library's (and
workshop/tests/, GoogleTest too); the libraries that draw the PDF, cairo
and pango, are for plates/pdf/ alone, so that the page's layers build without
them, and CLI11 for plates/command/, as the page has no command line. Finally no file may include itself through
others, and no two folders may include each other, however indirectly.

    tools/check_layers.py [ROOT]    prints each finding; exits 1 on any
"""

import pathlib
import re
import subprocess
import sys

# The folders each folder may include, besides itself. The order is the
# layers', lowest first; a folder not named here (tests/, fuzz/, bench/)
# may include any of them.
BASE = {"workshop", "console", "table", "io"}
MAY_INCLUDE = {
    "workshop": set(),
    "console": set(),
    "table": set(),
    "io": {"console"},
    "vernier": BASE,
    "reference": BASE | {"vernier"},
    # vernier-plates' layers, lowest first. The page builds input/ and
    # render/, so they stand on nothing of vernier/, whose alignment rule
    # needs x87; the reader checks a table by that rule. The reader spells
    # the holes as render/ does and gives the renderers the plates to drill,
    # so it stands on render/; render/ knows no table.
    "plates/fault": set(),
    "plates/units": BASE | {"plates/fault"},
    "plates/input": BASE | {"plates/fault", "plates/units"},
    "plates/render": BASE | {"plates/fault", "plates/units", "plates/input"},
    "plates/reader": BASE | {"vernier", "plates/fault", "plates/units", "plates/input",
                             "plates/render"},
    "plates/pdf": BASE | {"plates/fault", "plates/units", "plates/input", "plates/render"},
    "plates/command": BASE | {"vernier", "plates/fault", "plates/units", "plates/input",
                              "plates/render", "plates/reader", "plates/pdf"},
    # The page's build compiles the core, the table's pieces and the plan's
    # input and texts, and nothing of vernier, the reader or the PDF.
    "web": {"workshop", "table", "plates/fault", "plates/units", "plates/input", "plates/render"},
}
# Folders whose files are in the layers of their sub-folders.
SPLIT_FOLDERS = {"plates"}
# Library headers, in angle brackets, that only these layers may include
# (the free folders aside).
LIBRARY_LAYERS = [
    (re.compile(r"^(cairo|pango)"), {"plates/pdf"}),
    (re.compile(r"^CLI/"), {"plates/command"}),
]
FREE_FOLDERS = {"tests", "fuzz", "bench"}
# Each layer's code is in a namespace of its own, so that one name means one
# thing across the layers: the folder's name, plates::render for
# plates/render/. The programs' main() (vernier-plates' in table_command.cc,
# with the table command it runs by default) and a tests/ folder inside a
# layer's stand outside.
NAMESPACED = {"workshop", "console", "table", "io", "vernier", "reference", "plates/fault", "plates/units", "plates/input",
              "plates/render", "plates/reader", "plates/pdf", "plates/command"}
OUTSIDE_NAMESPACE = {"main.cc", "reference_main.cc", "table_command.cc"}

# The C++20 standard library, with the C library's headers under both
# names: all that workshop/ may include in angle brackets.
STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare
complex concepts condition_variable coroutine deque exception execution
filesystem format forward_list fstream functional future initializer_list
iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random
ranges ratio regex scoped_allocator semaphore set shared_mutex source_location
span sstream stack stdexcept stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
""".split())
C_HEADERS = """assert complex ctype errno fenv float inttypes iso646 limits locale math
setjmp signal stdalign stdarg stdbool stddef stdint stdio stdlib string tgmath
time uchar wchar wctype""".split()
STANDARD_HEADERS |= {"c" + name for name in C_HEADERS}
STANDARD_HEADERS |= {name + ".h" for name in C_HEADERS}
# What workshop/tests/ may include besides: the test framework.
TEST_FRAMEWORK = re.compile(r"^(gtest|gmock)/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The layer of a file: its top folder, or for plates/ the sub-folder."""
    if len(path.parts) < 2:
        return ""
    if path.parts[0] in SPLIT_FOLDERS:
        return "/".join(path.parts[:2]) if len(path.parts) > 2 else path.parts[0]
    return path.parts[0]


def namespace_finding(root, path, folder):
    """Why the file is not in its layer's namespace, or None."""
    if folder not in NAMESPACED or path.name in OUTSIDE_NAMESPACE or "tests" in path.parts[1:]:
        return None
    name = folder.replace("/", "::")
    text = (root / path).read_text(encoding="utf-8", errors="replace")
    if re.search(r"^namespace " + re.escape(name) + r" \{", text, re.M):
        return None
    return f"{path}: not in its layer's namespace ({name})"


def includes(root, path):
    """The includes of the file: (line number, '<' or '"', name)."""
    found = []
    text = (root / path).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            found.append((number, match.group(1), match.group(2)))
    return found


def resolve(root, path, name, files):
    """The checkout's file a quoted include names, or None."""
    for candidate in (pathlib.PurePosixPath(name), path.parent / name,
                      pathlib.PurePosixPath("web/portable") / name):
        if str(candidate) in files:
            return pathlib.PurePosixPath(candidate)
    return None


def cycles(graph):
    """The strongly connected parts of more than one node, or of one that
    points at itself: Tarjan's algorithm, without recursion."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph.get(successor, ())))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1 or node in graph.get(node, ()):
                    found.append(sorted(part))
    return found


def check(root):
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "*.cc", "*.h"],
                            check=True, capture_output=True, text=True).stdout.split()
    files = set(listed)
    findings = []
    file_graph = {}
    folder_graph = {}
    for name in sorted(files):
        path = pathlib.PurePosixPath(name)
        folder = folder_of(path)
        file_graph.setdefault(path, set())
        finding = namespace_finding(root, path, folder)
        if finding:
            findings.append(finding)
        for line, kind, included in includes(root, path):
            where = f"{path}:{line}"
            if kind == "<":
                if folder not in FREE_FOLDERS:
                    for pattern, layers in LIBRARY_LAYERS:
                        if pattern.match(included) and folder not in layers:
                            findings.append(f"{where}: {folder}/ includes <{included}>, which "
                                            "only " + ", ".join(f"{f}/" for f in sorted(layers)) +
                                            " may")
                if folder != "workshop" or included in STANDARD_HEADERS:
                    continue
                if path.parts[1] == "tests" and TEST_FRAMEWORK.match(included):
                    continue
                findings.append(f"{where}: workshop/ includes <{included}>, which is not the "
                                "standard library's")
                continue
            target = resolve(root, path, included, files)
            if target is None:
                findings.append(f'{where}: "{included}" is no file of the checkout')
                continue
            file_graph[path].add(target)
            other = folder_of(target)
            if other == folder:
                continue
            folder_graph.setdefault(folder, set()).add(other)
            if folder in FREE_FOLDERS:
                continue
            allowed = MAY_INCLUDE.get(folder)
            if allowed is None:
                findings.append(f"{where}: {folder or 'the top folder'} is no layer that "
                                "tools/check_layers.py knows")
            elif other not in allowed:
                findings.append(f'{where}: {folder}/ may not include {other}/ ("{included}")')
    for part in cycles(file_graph):
        findings.append("include cycle between files: " + ", ".join(map(str, part)))
    for part in cycles(folder_graph):
        findings.append("include cycle between folders: " + ", ".join(f"{f}/" for f in part))
    return len(files), findings


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent)
    count, findings = check(root)
    for finding in findings:
        print(f"layers: {finding}", file=sys.stderr)
    if findings:
        print("layers: includes break the layers (tools/check_layers.py)", file=sys.stderr)
        return 1
    print(f"layers: {count} files include only the layers below their own, each layer in its "
          "namespace")
    return 0


if __name__ == "__main__":
    sys.exit(main())
