#!/usr/bin/env python3
"""Prints figures of the code of the tree it is run in, to see how big its
pieces have grown and how spread its options are:

  - the largest source files, in lines;
  - the largest functions, in lines, from the line of the name to the
    closing brace;
  - the longest parameter lists;
  - for each option of `vernier-plates plan`, the places its name is
    spelled in the code of plates/ and web/.

The sources are the C++ (.cc, .h) and JavaScript (.js, .html) of the
product: tests, docs, the man page, goldens, the page's test harness and
third-party code are left out. A function is found by a plain scan, not a
compiler: comments and literals are blanked, braces are matched, and a
brace opens a function where the text before it ends in a parameter list
(with const, noexcept, override or a return type after it) or, in
JavaScript, in `=>`. Lambdas and functions inside functions count on their
own too. A constructor whose initialiser list holds braces is missed.

An option's name is spelled where `--name` stands in a literal, or where a
literal is the name alone ("peck", 'rotary-axis'); the options are those
`vernier-plates plan --help` lists, from the program given with --program,
else from the man page's section of the plan command.

    tools/code_figures.py [--top N] [--program build/plates/vernier-plates]
                          [--tree DIR] [--places OPTION]
"""

import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".cc", ".h", ".js", ".html")
# Folders of the product's code, from the tree's top.
PRODUCT_FOLDERS = ("workshop", "console", "table", "io", "vernier", "reference", "plates", "web",
                   "fuzz", "bench")
# Parts of a path that are not the product's code.
LEFT_OUT = {"tests", "test", "node_modules", "third_party", "docs", "man", "site-build"}
OPTION_FOLDERS = ("plates", "web")
CONTROL_WORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype",
                 "alignof", "static_assert", "do", "else", "try", "new", "delete", "typeid"}
QUALIFIERS = r"(?:\s|const\b|noexcept\b|override\b|final\b|mutable\b|&&?|volatile\b)*"
RETURN_TYPE = r"(?:->\s*[\w:<>,\s\*&\[\]]+)?"


def sources(top, folders):
    """The product's source files below the given folders, relative to top."""
    found = []
    for folder in folders:
        for root, dirs, files in os.walk(os.path.join(top, folder)):
            dirs[:] = sorted(d for d in dirs if d not in LEFT_OUT and not d.startswith("build"))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    found.append(os.path.relpath(os.path.join(root, name), top))
    return found


def blanked(text, javascript):
    """The text with its comments and the insides of its literals blanked to
    spaces (newlines kept, so that lines still count), and the literals
    themselves, each with its line."""
    out = []
    literals = []
    i, n, line = 0, len(text), 1
    quotes = "\"'`" if javascript else "\"'"
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            chunk = text[i:end]
            out.append(re.sub(r"[^\n]", " ", chunk))
            line += chunk.count("\n")
            i = end
        elif not javascript and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            open_paren = text.find("(", i)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            chunk = text[i:end]
            literals.append((line, chunk[len(delimiter) + 3:-(len(delimiter) + 2)]))
            out.append('"' + re.sub(r"[^\n]", " ", chunk[1:-1]) + '"')
            line += chunk.count("\n")
            i = end
        elif c in quotes and not (c == "'" and not javascript and i > 0 and text[i - 1].isalnum()):
            # A C++ digit separator (1'000) is no quote.
            j = i + 1
            while j < n and text[j] != c and not (text[j] == "\n" and c != "`"):
                j += 2 if text[j] == "\\" else 1
            chunk = text[i:min(j + 1, n)]
            literals.append((line, chunk[1:-1]))
            out.append(c + re.sub(r"[^\n]", " ", chunk[1:-1]) + (c if j < n else ""))
            line += chunk.count("\n")
            i = j + 1
        else:
            if c == "\n":
                line += 1
            out.append(c)
            i += 1
    return "".join(out), literals


def parameters(inside):
    """The parameters of a parameter list's text, split at the commas of its
    own level."""
    inside = inside.strip()
    if inside in ("", "void"):
        return 0
    depth, count = 0, 1
    for c in inside:
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == "," and depth == 0:
            count += 1
    return count


def assigned_name(before, otherwise):
    """The name a JavaScript function is given in `name = ` or `name: `
    before it, or otherwise."""
    assigned = re.search(r"([\w$.]+)\s*[=:]\s*(?:async\s*)?(?:function\s*)?$", before)
    return assigned.group(1) if assigned else otherwise


def function_header(header, javascript):
    """The name and parameter count of the function whose header this is,
    or None where the brace after it opens something else."""
    header = header.rstrip()
    arrow = javascript and header.endswith("=>")
    if arrow:
        head = header[:-2].rstrip()
        if head.endswith(")"):
            close = len(head) - 1
        else:  # x => {
            m = re.search(r"(\w+)$", head)
            if not m:
                return None
            return assigned_name(head[:m.start()], "(arrow)"), 1
    else:
        m = re.search(r"\)" + QUALIFIERS + RETURN_TYPE + r"$", header)
        if not m:
            return None
        close = m.start()
    depth = 0
    open_paren = None
    for k in range(close, -1, -1):
        if header[k] == ")":
            depth += 1
        elif header[k] == "(":
            depth -= 1
            if depth == 0:
                open_paren = k
                break
    if open_paren is None:
        return None
    before = header[:open_paren].rstrip()
    name = re.search(r"([~\w$:.<>]*[~\w$>])\s*$", before)
    if arrow:
        name_text = assigned_name(before, "(arrow)")
    elif javascript and re.search(r"(?:^|[=:(,]|\bfunction|\basync)$", before):
        name_text = assigned_name(before, "(function)")
    elif name:
        name_text = name.group(1)
        if name_text.split("::")[-1].split(".")[-1] in CONTROL_WORDS:
            return None
        if not javascript and re.search(r"\b(class|struct|enum|union|namespace)\b", before):
            return None
        if not javascript and before.endswith("]"):
            name_text = "(lambda)"
    elif not javascript and before.endswith("]"):
        name_text = "(lambda)"
    else:
        return None
    if javascript and name_text.split(".")[-1] in CONTROL_WORDS:
        return None
    return name_text, parameters(header[open_paren + 1:close])


def scanned(path, text):
    """The file's code blanked as blanked() does, and its literals. Of a
    page, the scripts are its code, and its attributes' values literals
    too."""
    if not path.endswith(".html"):
        return blanked(text, path.endswith(".js"))
    code, literals = [], []
    at = 0
    for m in re.finditer(r"(<script\b[^>]*>)(.*?)(</script>)", text, re.S):
        markup = text[at:m.start(2)]
        code.append(re.sub(r"[^\n]", " ", markup))
        script, script_literals = blanked(m.group(2), True)
        first = text.count("\n", 0, m.start(2))
        code.append(script)
        literals += [(line + first, literal) for line, literal in script_literals]
        at = m.end(2)
    code.append(re.sub(r"[^\n]", " ", text[at:]))
    for m in re.finditer(r"=\s*\"([^\"]*)\"", text):
        literals.append((text.count("\n", 0, m.start()) + 1, m.group(1)))
    return "".join(code), literals


def functions(path, text):
    """Each function of the file: (name, first line, lines, parameters)."""
    javascript = path.endswith((".js", ".html"))
    code, _ = scanned(path, text)
    found = []
    stack = []  # for each open brace: its function's name, line and parameters, or None
    line = 1
    last_break = 0  # where the text before the next brace starts
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        elif c in ";":
            last_break = i + 1
        elif c == "{":
            header = code[last_break:i]
            # A header starts on the line of its last non-blank text's start.
            fn = function_header(header, javascript)
            if fn:
                name_at = last_break + len(header) - len(header.lstrip())
                first = line - code[name_at:i].count("\n")
                stack.append((fn[0], first, fn[1]))
            else:
                stack.append(None)
            last_break = i + 1
        elif c == "}":
            if stack:
                fn = stack.pop()
                if fn:
                    found.append((fn[0], fn[1], line - fn[1] + 1, fn[2]))
            last_break = i + 1
    return found


def plan_options(top, program):
    """The long options of `vernier-plates plan`, by its --help or else by
    the man page's section of the plan command."""
    text = ""
    if program and os.access(program, os.X_OK):
        run = subprocess.run([program, "plan", "--help"], capture_output=True, text=True,
                             check=False)
        text = run.stdout
        lines = [l for l in text.splitlines() if l.lstrip().startswith("-")]
    else:
        with open(os.path.join(top, "man", "vernier-plates.1"), encoding="utf-8") as f:
            man = f.read().replace("\\-", "-")
        start = man.find(".SH PLAN") if ".SH PLAN" in man else man.find("plan")
        lines = [l for l in man[start:].splitlines() if l.startswith((".B", ".TP"))]
    names = []
    for l in lines:
        for name in re.findall(r"(?<![\w-])--([a-z][a-z0-9-]*)", l):
            if name not in names and name != "help":
                names.append(name)
    return names


def option_spellings(top, names):
    """For each option's name, the places it is spelled in plates/ and web/."""
    places = defaultdict(list)
    for path in sources(top, OPTION_FOLDERS):
        with open(os.path.join(top, path), encoding="utf-8", errors="replace") as f:
            _, literals = scanned(path, f.read())
        for line, literal in literals:
            for name in names:
                dashed = len(re.findall(r"(?<![\w-])--" + re.escape(name) + r"(?![\w-])", literal))
                alone = 1 if literal == name else 0
                for _ in range(dashed + alone):
                    places[name].append((path, line))
    return places


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--top", type=int, default=15, help="lines of each list (15)")
    parser.add_argument("--program", default="build/plates/vernier-plates",
                        help="vernier-plates, whose plan --help lists the options")
    parser.add_argument("--tree", default=".", help="the tree's top (.)")
    parser.add_argument("--places", metavar="OPTION",
                        help="list the places this option's name is spelled, and nothing else")
    args = parser.parse_args()
    top = args.tree
    program = args.program if os.path.isabs(args.program) else os.path.join(top, args.program)

    if args.places:
        name = args.places.lstrip("-")
        for path, line in option_spellings(top, [name])[name]:
            print(f"{path}:{line}")
        return 0

    files = sources(top, PRODUCT_FOLDERS)
    sizes, every_function, wrappers = [], [], []
    for path in files:
        with open(os.path.join(top, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        sizes.append((text.count("\n"), path))
        for name, first, lines, params in functions(path, text):
            if name == "(function)" and lines * 10 >= text.count("\n") * 8:
                wrappers.append((lines, path, first))  # (function () { the file })()
                continue
            every_function.append((lines, params, path, first, name))

    print(f"Source files: {len(files)}, {sum(s for s, _ in sizes)} lines")
    print(f"\nLargest files (lines):")
    for lines, path in sorted(sizes, key=lambda s: (-s[0], s[1]))[:args.top]:
        print(f"  {lines:6d}  {path}")
    print(f"\nLargest functions (lines), of {len(every_function)}:")
    for lines, _, path, first, name in sorted(every_function,
                                              key=lambda f: (-f[0], f[2], f[3]))[:args.top]:
        print(f"  {lines:6d}  {path}:{first}  {name}")
    for lines, path, first in wrappers:
        print(f"  (and {path}:{first}, the function that holds the file's code: {lines} lines)")
    print("\nLongest parameter lists (parameters):")
    for _, params, path, first, name in sorted(every_function,
                                               key=lambda f: (-f[1], f[2], f[3]))[:args.top]:
        print(f"  {params:6d}  {path}:{first}  {name}")

    names = plan_options(top, program)
    places = option_spellings(top, names)
    print(f"\nPlaces each option of vernier-plates plan is spelled in plates/ and web/ "
          f"({len(names)} options):")
    total = 0
    for name in sorted(names, key=lambda o: (-len(places[o]), o)):
        spelled = places[name]
        total += len(spelled)
        in_files = len({p for p, _ in spelled})
        print(f"  {len(spelled):4d} in {in_files:2d} files  --{name}")
    if names:
        print(f"  total {total}, {total / len(names):.1f} an option")
    return 0


if __name__ == "__main__":
    sys.exit(main())
