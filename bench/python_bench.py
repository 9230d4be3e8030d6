#!/usr/bin/env python3
"""The Python module's speed on a million mixed names, against the idna package (Debian's
python3-idna, timed as a black box) and against the C++ routine on the same names.

  bench/python_bench.py [--build DIR] [--names N] [--idna-names N] [--runs R]
  bench/python_bench.py --smoke [--build DIR]   (CI: a few thousand names, checks only)

DIR is a build folder with the module (DIR/python) and PunyCodeBatchBench (default build/ci).
Prints a Markdown table: nanoseconds per name, and how many times faster the module is than
the idna package and how close to C++. The idna package is slow, so it is timed on the first
--idna-names names only (per name, it is the same mix).
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What host name columns hold: mostly ASCII hosts, some in capitals, internationalised names
# of several scripts, names already in "xn--" form, and a few in error.
ASCII_WORDS = ["www", "mail", "api", "cdn", "shop", "example", "news", "static", "login",
               "images", "m", "blog", "app", "docs", "video"]
TLDS = ["com", "net", "org", "de", "jp", "ru", "io", "co.uk", "fr", "cn"]
UNICODE_WORDS = ["b\u00fccher", "m\u00fcnchen", "\u043f\u0440\u0438\u043c\u0435\u0440",
                 "\u4f8b\u3048", "\u0645\u062b\u0627\u0644", "\u03c0\u03b1\u03c1\u03ac\u03b4\u03b5\u03b9\u03b3\u03bc\u03b1",
                 "\u0909\u0926\u093e\u0939\u0930\u0923", "\u00e9cole", "\u30c6\u30b9\u30c8",
                 "\ud55c\uad6d"]
ACE_WORDS = ["xn--bcher-kva", "xn--mnchen-3ya", "xn--e1afmkfd", "xn--r8jz45g", "xn--zckzah"]
UNICODE_TLDS = ["\u0440\u0444", "\u4e2d\u56fd", "\u0645\u0635\u0631"]


def mixed_names(count, seed=22):
    rng = random.Random(seed)
    names = []
    for _ in range(count):
        kind = rng.random()
        tld = rng.choice(TLDS)
        if kind < 0.60:
            labels = rng.sample(ASCII_WORDS, rng.randint(1, 2)) + [str(rng.randint(0, 999))]
            name = ".".join(labels[:-1]) + labels[-1] + "." + tld
        elif kind < 0.70:
            name = (rng.choice(ASCII_WORDS) + "." + rng.choice(ASCII_WORDS) + "." + tld).upper()
        elif kind < 0.88:
            word = rng.choice(UNICODE_WORDS)
            if rng.random() < 0.3:
                word = word.capitalize()
            name = word + "." + (rng.choice(UNICODE_TLDS) if rng.random() < 0.2 else tld)
        elif kind < 0.98:
            name = rng.choice(ASCII_WORDS) + "." + rng.choice(ACE_WORDS) + "." + tld
        else:
            name = rng.choice(["a\u200cb", "xn--a-", "-bad-", "\U0001F4A9"]) + "." + tld
        names.append(name)
    return names


def best_of(runs, work):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "ci"))
    parser.add_argument("--names", type=int, default=1_000_000)
    parser.add_argument("--idna-names", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    if args.smoke:
        args.names, args.idna_names, args.runs = 5000, 500, 1

    sys.path.insert(0, os.path.join(args.build, "python"))
    import punycode

    names = mixed_names(args.names)

    def one_by_one():
        for name in names:
            try:
                punycode.to_ascii(name)
            except punycode.IdnaError:
                pass

    batch_s = best_of(args.runs, lambda: punycode.to_ascii_many(names))
    call_s = best_of(args.runs, one_by_one)
    results = punycode.to_ascii_many(names)
    assert len(results) == len(names) and any(r is None for r in results)

    rows = [("punycode.to_ascii_many (batch)", batch_s * 1e9 / len(names)),
            ("punycode.to_ascii (one call a name)", call_s * 1e9 / len(names))]

    try:
        import idna
    except ImportError:
        idna = None
    if idna is not None:
        sample = names[: args.idna_names]

        def idna_each():
            for name in sample:
                try:
                    idna.encode(name, uts46=True)
                except idna.IDNAError:
                    pass

        idna_s = best_of(1 if args.smoke else min(args.runs, 2), idna_each)
        rows.append(("idna.encode(uts46=True), idna %s" % idna.__version__,
                     idna_s * 1e9 / len(sample)))

    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as listing:
        listing.write("\n".join(names) + "\n")
        listing.flush()
        out = subprocess.run([os.path.join(args.build, "bench", "PunyCodeBatchBench"),
                              listing.name, str(max(args.runs, 3))],
                             check=True, capture_output=True, text=True).stdout
    cpp = json.loads(out)
    rows += [("C++ IdnaToAscii, name by name", cpp["cpp_by_name_ns"]),
             ("C++ AppendIdnaToAscii into one buffer, name by name",
              cpp["cpp_append_by_name_ns"]),
             ("C PunyCodeIdnaToAsciiColumn (batch)", cpp["c_column_ns"])]

    table = dict(rows)
    print("%d mixed names (%d for the idna package), best of %d runs\n"
          % (len(names), min(args.idna_names, len(names)), args.runs))
    print("| what | ns per name |\n| --- | ---: |")
    for what, ns in rows:
        print("| %s | %.0f |" % (what, ns))
    print()
    cpp_ns = cpp["cpp_by_name_ns"]
    ratios = []
    if idna is not None:
        idna_ns = rows[2][1]
        ratios += [("batch against the idna package (aim: 50x or more)", idna_ns / rows[0][1]),
                   ("one call against the idna package (aim: 20x or more)", idna_ns / rows[1][1])]
    ratios += [("batch against C++ name by name (aim: within 3x)", rows[0][1] / cpp_ns),
               ("C column against C++ name by name (aim: within 1.2x)",
                table["C PunyCodeIdnaToAsciiColumn (batch)"] / cpp_ns)]
    for what, ratio in ratios:
        print("- %s: %.2fx" % (what, ratio))


if __name__ == "__main__":
    main()
