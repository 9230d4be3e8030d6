#!/usr/bin/env python3
"""Every C++ example of README.md compiles without a warning, in C++17, as a user would write it;
with CC set, every C example too, in C99.

usage: [CC=cc] ReadmeExamplesTest.py README CXX INCLUDE_DIR...

Each ```cpp block becomes a translation unit of its own: its #include lines at the top, the
rest as the body of a function that is handed `lines`, the names a loop may read. Compiling
with -Werror catches a discarded [[nodiscard]] result as well as a misspelt routine. Each
```c block is a translation unit as it stands (whole functions), under -pedantic.
"""
import os
import re
import subprocess
import sys
import tempfile

PREAMBLE = """#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <punycode/PunyCode.h>
"""


def blocks(readme, language="cpp"):
    found, current, start = [], None, 0
    with open(readme, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if current is None and line.rstrip() == "```" + language:
                current, start = [], number
            elif current is not None and line.startswith("```"):
                found.append((start, current))
                current = None
            elif current is not None:
                current.append(line.rstrip("\n"))
    return found


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    readme, cxx, includes = sys.argv[1], sys.argv[2], sys.argv[3:]
    examples = blocks(readme)
    if not examples:
        print("no ```cpp block in " + readme, file=sys.stderr)
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for start, body in examples:
            heads = [l for l in body if re.match(r"\s*#include", l)]
            rest = [l for l in body if not re.match(r"\s*#include", l)]
            source = (PREAMBLE + "\n".join(heads) +
                      "\n\nvoid Example(const std::vector<std::string_view>& lines) {\n"
                      "  (void)lines;\n" + "\n".join(rest) + "\n}\n")
            path = os.path.join(scratch, "example-{}.cpp".format(start))
            with open(path, "w", encoding="utf-8") as f:
                f.write(source)
            command = [cxx, "-std=c++17", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic",
                       "-Werror"] + ["-I" + d for d in includes] + [path]
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                failed += 1
                print("README.md line {}: the example does not compile cleanly:\n{}".format(
                    start, result.stderr), file=sys.stderr)
        cc = os.environ.get("CC")
        c_examples = blocks(readme, "c") if cc else []
        for start, body in c_examples:
            path = os.path.join(scratch, "example-{}.c".format(start))
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(body) + "\n")
            command = [cc, "-std=c99", "-fsyntax-only", "-Wall", "-Wextra", "-pedantic",
                       "-Werror"] + ["-I" + d for d in includes] + [path]
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                failed += 1
                print("README.md line {}: the C example does not compile cleanly:\n{}".format(
                    start, result.stderr), file=sys.stderr)
        examples += c_examples
    print("{} passed, {} failed".format(len(examples) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
