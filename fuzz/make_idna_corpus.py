#!/usr/bin/env python3
"""Writes the seed corpus of the IDNA fuzz target into corpus/Idna/ from the Unicode IDNA
conformance data: the first line of each distinct set of ToUnicode status codes, and every 40th line,
each under options that vary from seed to seed. Run it again with the data folder when the
data changes; its output is committed, so builds never run it.

usage: make_idna_corpus.py UNICODE-DATA-FOLDER   (the folder that holds idna/IdnaTestV2.txt)
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Options bytes that the seeds cycle through: the defaults, all checks on, transitional,
# strict with transitional, checks off, and IgnoreInvalidPunycode.
OPTIONS = [0x00, 0x29, 0x10, 0x39, 0x06, 0x40]


def unescape(field):
    def code_point(match):
        return chr(int(match.group(1) or match.group(2), 16))
    return re.sub(r"\\u([0-9A-Fa-f]{4})|\\x\{([0-9A-Fa-f]+)\}", code_point, field)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    path = os.path.join(sys.argv[1], "idna", "IdnaTestV2.txt")
    seeds = {}
    seen = set()
    with open(path, encoding="utf-8") as data:
        for number, line in enumerate(data, 1):
            line = line.split("#", 1)[0]
            if not line.strip():
                continue
            fields = [field.strip() for field in line.split(";")]
            statuses = fields[2]
            if statuses in seen and number % 40 != 0:
                continue
            seen.add(statuses)
            source = "" if fields[0] == '""' else unescape(fields[0])
            # A lone surrogate goes in as its three bytes, which are not UTF-8.
            name = source.encode("utf-8", "surrogatepass")
            options = OPTIONS[len(seeds) % len(OPTIONS)]
            seeds["line-%05d" % number] = bytes([options]) + name
    folder = os.path.join(HERE, "corpus", "Idna")
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    for name, data in sorted(seeds.items()):
        with open(os.path.join(folder, name), "wb") as seed:
            seed.write(data)
    print("wrote %d seeds to %s" % (len(seeds), os.path.relpath(folder)))


if __name__ == "__main__":
    main()
