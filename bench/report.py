#!/usr/bin/env python3
"""Runs the benchmarks and writes their figures where the project shows them.

  bench/report.py [--min-time SECONDS]
  bench/report.py --smoke BINARY   (CI: run each benchmark of BINARY briefly, fail on any error)
  bench/report.py --sizes          (only print the size table)

Builds PunyCodeBench (preset "default"), runs each benchmark three times with JSON output,
and writes from the medians docs/performance.md (the tables), docs/scaling.png (a log-log
plot of the scaling series, drawn by gnuplot: Debian's gnuplot-nox) and the "Performance"
section of README.md, between its two marker comments. The machine is named from lscpu.
The size table comes from a shared build in build/size: the stripped library, and the code
and tables of each layer, from the symbols of its object files (nm).
"""
import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "build", "default", "bench", "PunyCodeBench")
DOCS = os.path.join(ROOT, "docs")
BEGIN = "<!-- performance:begin (written by bench/report.py) -->"
END = "<!-- performance:end -->"


def run(command, **kwargs):
    return subprocess.run(command, cwd=ROOT, check=True, **kwargs)


def machine():
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return "unknown machine"
    fields = dict(
        (key.strip(), value.strip())
        for key, _, value in (line.partition(":") for line in out.splitlines())
    )
    return "{}, {} logical CPUs, {}, g++ {}".format(
        fields.get("Model name", "unknown CPU"),
        fields.get("CPU(s)", "?"),
        fields.get("Hypervisor vendor", "no hypervisor") + " guest"
        if "Hypervisor vendor" in fields
        else "bare metal",
        subprocess.run(["g++", "-dumpfullversion"], capture_output=True, text=True).stdout.strip(),
    )


def benchmarks(min_time):
    run(["cmake", "--preset", "default"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", "--preset", "default", "--target", "PunyCodeBench"],
        stdout=subprocess.DEVNULL)
    # The median of three runs of each, after a warm-up: a single run of the first few
    # benchmarks can take twice as long as the rest while the machine settles.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run([BENCH, "--benchmark_min_time={}".format(min_time),
             "--benchmark_min_warmup_time=0.2", "--benchmark_repetitions=3",
             "--benchmark_report_aggregates_only=true",
             "--benchmark_out_format=json", "--benchmark_out=" + out.name],
            stdout=subprocess.DEVNULL)
        data = json.load(open(out.name))
    return {b["run_name"]: dict(b, name=b["run_name"]) for b in data["benchmarks"]
            if b.get("aggregate_name") == "median"}


def smoke(binary):
    out = subprocess.run([binary, "--benchmark_min_time=0.001", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    ran = json.loads(out)["benchmarks"]
    failed = [b["name"] for b in ran if b.get("error_occurred")]
    if not ran or failed:
        print("bench/report.py: benchmarks failed: " + (", ".join(failed) or "none ran"))
        return 1
    print("bench/report.py: {} benchmarks ran".format(len(ran)))
    return 0


def ns_per_item(b):
    return 1e9 / b["items_per_second"]


def ms(b):
    seconds = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return seconds * 1e3


def label_table(results):
    corpora = [name.split("/")[1] for name in results
               if name.startswith("LabelEncode/") and name.endswith("/chosen")]
    lines = [
        "| corpus | encode pair | in-place | decode pair | in-place | encode, one call | "
        "decode, one call |",
        "|---|---:|---:|---:|---:|---:|---:|",
    ]
    for corpus in corpora:
        row = [corpus]
        for direction in ("LabelEncode", "LabelDecode"):
            for path in ("chosen", "inplace"):
                row.append("{:,.0f}".format(ns_per_item(results[f"{direction}/{corpus}/{path}"])))
        for direction in ("LabelEncodeOnce", "LabelDecodeOnce"):
            once = results.get(f"{direction}/{corpus}/chosen")
            row.append("{:,.0f}".format(ns_per_item(once)) if once else "")
        lines.append("| " + " | ".join(row) + " |")
    return lines


def ns(b):
    return ms(b) * 1e6 if b["name"].startswith("Scale") else ns_per_item(b)


def nice(value):
    if value >= 1e6:
        return "{:,.2f} ms".format(value / 1e6)
    if value >= 1e4:
        return "{:,.1f} µs".format(value / 1e3)
    return "{:,.1f} ns".format(value)


def domain_table(results):
    lines = ["| routine | names | ns per name | MB/s of input |", "|---|---|---:|---:|"]
    for name in ("DomainToAscii/names", "DomainToUnicode/names", "DomainToAscii/ascii-names",
                 "DomainToUnicode/ascii-names", "Utf16ToUtf8/ascii-names"):
        b = results[name]
        routine, corpus = name.split("/")
        lines.append("| `{}` | {} | {:,.0f} | {:,.1f} |".format(
            routine, "2 to 4 labels, IDN" if corpus == "names" else "2 to 4 labels, ASCII only",
            ns_per_item(b), b["bytes_per_second"] / 1e6))
    return lines


IDNA_NAMES = {
    "psl-names": "public-suffix-list names with non-ASCII, 1 to 3 labels",
    "www-names": "www.<label>.<tld>, mixed scripts",
    "mixed-names": "2 to 4 labels, one of them IDN",
    "ascii-names": "2 to 4 labels, ASCII only",
}


def idna_table(results):
    copy = ns_per_item(results["CopyRow/ascii-names"])
    lines = ["| routine | names | ns per name | target | met |", "|---|---|---:|---:|---|"]
    for corpus, what in IDNA_NAMES.items():
        for column, routine in enumerate(("IdnaToAscii", "IdnaToUnicode")):
            ours = ns_per_item(results["{}Row/{}".format(routine, corpus)])
            if corpus == "ascii-names":
                goal, label = 2 * copy, "twice a copy"
            else:
                goal, label = None, ""
            met = "" if goal is None else "yes" if ours <= goal else "no ({:.2f}×)".format(
                ours / goal)
            target = "" if goal is None else "{:,.0f} ({})".format(goal, label)
            lines.append("| `Append{}` | {} | {:,.1f} | {} | {} |".format(
                routine, what, ours, target, met))
    lines.append("| `std::string::append` | 2 to 4 labels, ASCII only | {:,.1f} | | |".format(copy))
    return lines


def idna2008_table(results):
    """IDNA2008's ToASCII in both modes beside UTS #46's on the same names, against 1.5 times
    UTS #46's time."""
    lines = ["| names | `AppendIdnaToAscii` | registration | lookup | target | met |",
             "|---|---:|---:|---:|---:|---|"]
    for corpus, what in IDNA_NAMES.items():
        uts46 = ns_per_item(results["IdnaToAsciiRow/{}".format(corpus)])
        modes = [ns_per_item(results["Idna2008ToAscii{}Row/{}".format(mode, corpus)])
                 for mode in ("Registration", "Lookup")]
        goal = 1.5 * uts46
        worst = max(modes)
        met = "yes" if worst <= goal else "no ({:.2f}×)".format(worst / goal)
        lines.append("| {} | {:,.1f} | {:,.1f} | {:,.1f} | {:,.1f} | {} |".format(
            what, uts46, modes[0], modes[1], goal, met))
    return lines


def display_table(results):
    lines = ["| names | `AppendIdnaToUnicode` | default display | strict display | strict / "
             "ToUnicode | `Skeleton` |", "|---|---:|---:|---:|---:|---:|"]
    for corpus, what in IDNA_NAMES.items():
        unicode = ns_per_item(results["IdnaToUnicodeRow/" + corpus])
        default = ns_per_item(results["IdnaToDisplayDefaultRow/" + corpus])
        strict = ns_per_item(results["IdnaToDisplayStrictRow/" + corpus])
        skeleton = ns_per_item(results["SkeletonRow/" + corpus])
        lines.append("| {} | {:,.1f} | {:,.1f} | {:,.1f} | {:.2f}× | {:,.1f} |".format(
            what, unicode, default, strict, strict / unicode, skeleton))
    lines += ["", "| strict display with known names, www names | ns per name |", "|---|---:|"]
    for count in (1000, 1000000):
        lines.append("| {:,} known names | {:,.1f} |".format(
            count, ns_per_item(results["IdnaToDisplayKnownRow/www-names/{}".format(count)])))
    return lines


URL_HOSTS = {
    "psl-names": "public-suffix-list names with non-ASCII, 1 to 3 labels",
    "ascii-names": "2 to 4 labels, ASCII only",
    "ipv4-hosts": "IPv4 addresses, dotted and other forms",
    "ipv6-hosts": "IPv6 addresses in brackets",
}


def url_table(results):
    lines = ["| hosts | `UrlHostToAscii` ns per host | `IdnaToAscii` ns per host | ratio | "
             "within 1.5× |", "|---|---:|---:|---:|---|"]
    for corpus, what in URL_HOSTS.items():
        url = ns_per_item(results["UrlHostToAsciiRow/" + corpus])
        idna = ns_per_item(results["IdnaToAsciiValueRow/" + corpus])
        lines.append("| {} | {:,.1f} | {:,.1f} | {:.2f} | {} |".format(
            what, url, idna, url / idna, "yes" if url <= 1.5 * idna else "no"))
    return lines


def scaling(results):
    series = {}
    for name, b in results.items():
        match = re.fullmatch(r"Scale(Encode|Decode)/(many|few)/(chosen|inplace)/(\d+)", name)
        if match:
            direction, kind, path, length = match.groups()
            series.setdefault((direction, kind, path), {})[int(length)] = ms(b)
    return series


def scaling_table(series):
    lengths = sorted({n for points in series.values() for n in points})
    keys = [(d, k, p) for d in ("Encode", "Decode") for k in ("many", "few")
            for p in ("chosen", "inplace")]
    head = ["units"] + ["{} {} {}".format(d.lower(), k, "(in-place)" if p == "inplace" else "")
                        .strip() for d, k, p in keys]
    lines = ["| " + " | ".join(head) + " |", "|" + "---:|" * len(head)]
    for n in lengths:
        cells = ["{:,}".format(n)]
        for key in keys:
            value = series.get(key, {}).get(n)
            cells.append("" if value is None else "{:,.2f}".format(value))
        lines.append("| " + " | ".join(cells) + " |")
    return lines


HUGE_ROWS = [("encode", "HugeEncode"), ("decode", "HugeDecode"),
             ("IdnaToAscii", "HugeIdnaToAscii"), ("IdnaToUnicode", "HugeIdnaToUnicode")]


def huge_table(results):
    """One huge label at 0.1, 1 and 10 million units: ms, and the exponent of each tenfold
    step (log10 of the time's ratio), which is 1 where the time grows as the length."""
    lengths = (100000, 1000000, 10000000)
    lines = ["| row | " + " | ".join("{:,} units".format(n) for n in lengths)
             + " | exponent, first step | exponent, second step |",
             "|---|" + "---:|" * (len(lengths) + 2)]
    for what, prefix in HUGE_ROWS:
        times = [results.get("{}/{}".format(prefix, n)) for n in lengths]
        if None in times:
            continue
        times = [ms(b) for b in times]
        steps = [math.log10(times[k + 1] / times[k]) for k in range(len(times) - 1)]
        lines.append("| {} | {} | {} |".format(
            what, " | ".join("{:,.1f}".format(t) for t in times),
            " | ".join("{:.2f}".format(e) for e in steps)))
    return lines


def plot(series, path):
    with tempfile.TemporaryDirectory() as scratch:
        plots = []
        for (direction, kind, way), points in sorted(series.items()):
            data = os.path.join(scratch, f"{direction}-{kind}-{way}.dat")
            with open(data, "w") as out:
                for n in sorted(points):
                    out.write(f"{n} {points[n]}\n")
            title = "{} {}{}".format(direction.lower(), kind,
                                     ", in-place" if way == "inplace" else "")
            style = "dashtype 2" if way == "inplace" else "dashtype 1"
            plots.append(f"'{data}' using 1:2 with linespoints {style} lw 2 title '{title}'")
        script = "\n".join([
            "set terminal pngcairo size 800,560 font 'sans,11'",
            f"set output '{path}'",
            "set logscale xy",
            "set xrange [500:2000000]",
            "set format x '10^{%L}'",
            "set xlabel 'label length (units)'",
            "set ylabel 'measure + write (ms)'",
            "set key bottom right",
            "set grid",
            "plot " + ", \\\n     ".join(plots),
        ])
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


# The layers by the folder of their sources under punycode/src; the codec's is an object
# library of its own.
LAYERS = ["codec", "text", "domain", "unicode", "idna", "display", "idna2008", "url", "capi"]


def layer_of(path):
    parts = path.replace(os.sep, "/").split("/")
    if "PunyCodeCodec.dir" in parts:
        return "codec"
    if "src" in parts:
        below = parts[parts.index("src") + 1:]
        if below and below[0] in LAYERS:
            return below[0]
    return "other"


def sizes():
    """The stripped shared library's size and each layer's code and tables, in bytes."""
    build = os.path.join(ROOT, "build", "size")
    run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
         "-DBUILD_SHARED_LIBS=ON", "-DPUNYCODE_BUILD_TESTS=OFF", "-DPUNYCODE_BUILD_BENCH=OFF",
         "-DPUNYCODE_BUILD_DEMO=OFF", "-DPUNYCODE_BUILD_CLI=OFF"], stdout=subprocess.DEVNULL)
    # From clean, so that no object file of an earlier layout is counted.
    run(["cmake", "--build", build, "--clean-first", "--target", "punycode"],
        stdout=subprocess.DEVNULL)
    library = os.path.realpath(os.path.join(build, "punycode", "libpunycode.so"))
    with tempfile.TemporaryDirectory() as scratch:
        stripped = os.path.join(scratch, "libpunycode.so")
        run(["strip", "--strip-all", "-o", stripped, library])
        total = os.path.getsize(stripped)
    code, tables = {}, {}
    for folder, _, files in os.walk(os.path.join(build, "punycode")):
        for name in files:
            if not name.endswith(".o"):
                continue
            layer = layer_of(os.path.join(folder, name))
            out = subprocess.run(["nm", "--defined-only", "-S", os.path.join(folder, name)],
                                 capture_output=True, text=True, check=True).stdout
            for line in out.splitlines():
                fields = line.split()
                if len(fields) < 4:
                    continue
                size, kind = int(fields[1], 16), fields[2]
                if kind in "tTwW":
                    code[layer] = code.get(layer, 0) + size
                elif kind in "rRdDvVuBb":
                    tables[layer] = tables.get(layer, 0) + size
    return total, code, tables


def size_table(total, code, tables):
    kb = lambda n: "{:,.1f}".format(n / 1024)
    lines = ["| part | code (KB) | tables (KB) |", "|---|---:|---:|",
             "| shared library, stripped | {} in all | |".format(kb(total))]
    for layer in LAYERS + ["other"]:
        if layer in code or layer in tables:
            lines.append("| {} | {} | {} |".format(layer, kb(code.get(layer, 0)),
                                                   kb(tables.get(layer, 0))))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--min-time", default="0.5", help="seconds per benchmark (default 0.5)")
    parser.add_argument("--smoke", metavar="BINARY", help="only run BINARY's benchmarks briefly")
    parser.add_argument("--sizes", action="store_true", help="only print the size table")
    args = parser.parse_args()
    if args.smoke:
        return smoke(args.smoke)
    if args.sizes:
        print("\n".join(size_table(*sizes())))
        return 0
    if shutil.which("gnuplot") is None:
        print("bench/report.py: gnuplot is missing; install it with: apt-get install gnuplot-nox")
        return 1
    results = benchmarks(args.min_time)
    library_sizes = sizes()
    series = scaling(results)
    os.makedirs(DOCS, exist_ok=True)
    plot(series, os.path.join(DOCS, "scaling.png"))

    section = [
        "Measured by `bench/report.py` on {}. A pair is a measuring call and a writing call "
        "into a buffer of the measured size; one call writes into a buffer known to be large "
        "enough, as the domain layer now does.".format(machine()),
        "",
        "The corpora are generated from fixed seeds or listed in `bench/Corpus.cpp`.",
        "",
        "Label-level, ns per label (in-place: the straightforward RFC 3492 loops, which the "
        "fast paths fall back to):",
        "",
    ] + label_table(results) + [
        "",
        "`short-repeated` is the `short` corpus with each label 32 times in a row, so that the "
        "branch predictor has learnt it: the difference from `short` is what mispredicted "
        "branches cost on labels that come in no order.",
        "",
    ] + domain_table(results) + [
        "",
        "`Utf16ToUtf8` is the plain conversion of the same ASCII names, the cost of a copy. "
        "No other IDNA implementation is run beside these.",
        "",
        "IDNA processing, ns per name, each appended into one reused buffer, with the default "
        "options; `std::string::append` is a plain copy of the same ASCII names' bytes:",
        "",
    ] + idna_table(results) + [
        "",
        "The names are listed in `bench/IdnaBench.cpp` (the public-suffix-list names average "
        "5.7 code points).",
        "",
        "IDNA2008 (`AppendIdna2008ToAscii`), ns per name, in both modes beside UTS #46's "
        "`AppendIdnaToAscii` on the same names; the target is 1.5 times UTS #46's time:",
        "",
    ] + idna2008_table(results) + [
        "",
        "The display decision, ns per name, on the same names as ToUnicode meets them (their "
        "ASCII forms), each appended into one reused buffer; the aim is the strict decision "
        "within twice ToUnicode. `Skeleton` returns a new string per name:",
        "",
    ] + display_table(results) + [
        "",
        "URL hosts, ns per host, each a new string, beside IDNA on the same strings (which "
        "takes an address for a name and only copies it):",
        "",
    ] + url_table(results) + [
        "",
        "Scaling, ms per measure + write of one label (many: every non-ASCII 16-bit value; "
        "few: six Cyrillic and two ASCII letters); the in-place path is timed only while it "
        "takes under a second or so:",
        "",
    ] + scaling_table(series) + [
        "",
        "![Scaling series, log-log](docs/scaling.png)",
        "",
        "One huge label, ms per call (encode and decode: a measure + write pair of every "
        "non-ASCII 16-bit value, its text 0.3 to 30 MB; IDNA: one label of CJK characters, "
        "0.3 to 30 MB of UTF-8, and its ASCII form):",
        "",
    ] + huge_table(results) + [
        "",
        "Size, from a shared build (`-DBUILD_SHARED_LIBS=ON`, the same flags): the stripped "
        "library, and each layer's code and tables as the symbols of its object files give "
        "them (code shared between object files is counted in each):",
        "",
    ] + size_table(*library_sizes)
    with open(os.path.join(DOCS, "performance.md"), "w") as out:
        out.write("# Performance\n\n" + "\n".join(section).replace("docs/scaling.png", "scaling.png")
                  + "\n")
    readme_path = os.path.join(ROOT, "README.md")
    readme = open(readme_path).read()
    block = BEGIN + "\n" + "\n".join(section) + "\n" + END
    if BEGIN in readme:
        readme = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: block, readme,
                        flags=re.S)
    else:
        readme = readme.rstrip("\n") + "\n\n## Performance\n\n" + block + "\n"
    with open(readme_path, "w") as out:
        out.write(readme)
    print("bench/report.py: wrote docs/performance.md, docs/scaling.png and README.md's Performance")


if __name__ == "__main__":
    sys.exit(main())
