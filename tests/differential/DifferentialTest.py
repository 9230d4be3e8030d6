#!/usr/bin/env python3
"""Differential test: this library (through the driver program) against the independent
codec in punycode_oracle.py, on many thousands of strings generated from a fixed seed.

usage: DifferentialTest.py DRIVER [SEED]

For every generated string both must give the same Punycode text (or the same failure);
each text is then decoded by both and must give the same units. Random and damaged texts
check that both reject the same inputs with the same status.
"""

import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import punycode_oracle as oracle  # noqa: E402

DEADLINE_SECONDS = 120

# Blocks that real labels draw from, plus the edges of the BMP.
SCRIPTS = [
    (0x00C0, 0x024F),  # Latin-1 letters and Latin Extended
    (0x0370, 0x03FF),  # Greek
    (0x0400, 0x04FF),  # Cyrillic
    (0x0590, 0x05FF),  # Hebrew
    (0x0600, 0x06FF),  # Arabic
    (0x0900, 0x097F),  # Devanagari
    (0x0E00, 0x0E7F),  # Thai
    (0x1E00, 0x1EFF),  # Latin Extended Additional (Vietnamese)
    (0x3040, 0x30FF),  # Hiragana and Katakana
    (0x4E00, 0x9FFF),  # CJK ideographs
    (0xAC00, 0xD7A3),  # Hangul syllables
    (0xE000, 0xF8FF),  # private use, just above the surrogates
    (0xFF00, 0xFFFF),  # half-width forms up to the last unit
    (0x0080, 0x00BF),  # the first non-basic values
]
ASCII_LABEL = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"


def bmp_unit(rng):
    """Any BMP value except a surrogate."""
    while True:
        u = rng.randrange(0x10000)
        if not 0xD800 <= u <= 0xDFFF:
            return u


def gen_bmp_string(rng, length):
    """A string without surrogates mixing ASCII, one or two scripts and stray BMP units."""
    scripts = rng.sample(SCRIPTS, rng.randint(1, 2))
    ascii_share = rng.choice([0.0, 0.0, 0.2, 0.5, 0.9])
    units = []
    for _ in range(length):
        r = rng.random()
        if r < ascii_share:
            if rng.random() < 0.05:
                units.append(rng.randrange(0x80))  # controls, NUL and punctuation too
            else:
                units.append(ord(rng.choice(ASCII_LABEL)))
        elif r < ascii_share + 0.1:
            units.append(bmp_unit(rng))
        else:
            lo, hi = rng.choice(scripts)
            units.append(rng.randint(lo, hi))
    return units


def gen_length(rng):
    r = rng.random()
    if r < 0.85:
        return rng.randint(0, 60)
    if r < 0.95:
        return rng.randint(61, 300)
    # Around the powers of two, where implementations change buffers or methods.
    return max(0, 2 ** rng.randint(5, 11) + rng.randint(-2, 2))


def gen_long_string(rng, length):
    """A long string over a pool of a few hundred values, so the oracle stays quick."""
    pool = gen_bmp_string(rng, rng.randint(20, 300))
    return [rng.choice(pool) if rng.random() < 0.7 else ord(rng.choice(ASCII_LABEL))
            for _ in range(length)]


def gen_random_text(rng):
    """Text that is mostly near Punycode: digits, delimiters, now and then a stray byte."""
    alphabet = "abcdefghijklmnopqrstuvwxyz0123456789" * 3 + "ABCXYZ" + "-" * 4
    length = rng.randint(0, 30)
    chars = []
    for _ in range(length):
        if rng.random() < 0.03:
            chars.append(chr(rng.choice([0x00, 0x2E, 0x20, 0x7F, 0x80, 0xC3, 0xFF])))
        else:
            chars.append(rng.choice(alphabet))
    return "".join(chars)


def damage(rng, text):
    """A copy of a valid text with one character replaced, inserted or removed."""
    if not text:
        return rng.choice(ASCII_LABEL)
    pos = rng.randrange(len(text))
    op = rng.randrange(3)
    c = rng.choice("az09-Z9")
    if op == 0:
        return text[:pos] + c + text[pos + 1:]
    if op == 1:
        return text[:pos] + c + text[pos:]
    return text[:pos] + text[pos + 1:]


def hexes(values):
    return " ".join("%X" % v for v in values)


def oracle_encode(units, refused=None):
    if refused is not None and any(refused(u) for u in units):
        return "err bad input"
    try:
        return "ok" + "".join(" %X" % ord(c) for c in oracle.encode(units))
    except oracle.PunycodeFault as fault:
        return "err " + fault.status


def oracle_decode(text, wide):
    try:
        if wide:
            units = oracle.decode(text, max_code_point=0x10FFFF, reject_surrogates=True)
        else:
            units = oracle.decode(text, max_code_point=0xFFFF)
    except oracle.PunycodeFault as fault:
        return "err " + fault.status
    return "ok" + "".join(" %X" % u for u in units)


def not_scalar(v):
    return v > 0x10FFFF or 0xD800 <= v <= 0xDFFF


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    driver = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) == 3 else 3492
    rng = random.Random(seed)

    cases = []  # (what, request, expected answer)

    def add_encode(tag, units, verb, refused=None):
        expected = oracle_encode(units, refused)
        cases.append((tag, "%s %s" % (verb, hexes(units)), expected))
        if expected.startswith("ok"):
            text = "".join(chr(int(h, 16)) for h in expected.split()[1:])
            add_decode(tag + " decoded", text, verb == "E32")

    def add_decode(tag, text, wide):
        verb = "D32" if wide else "D16"
        cases.append((tag, "%s %s" % (verb, hexes(ord(c) for c in text)),
                      oracle_decode(text, wide)))

    for _ in range(8000):
        length = gen_length(rng)
        units = gen_bmp_string(rng, length) if length <= 600 else gen_long_string(rng, length)
        add_encode("bmp", units, "E16")
    for _ in range(12):
        add_encode("long", gen_long_string(rng, rng.randint(2000, 5000)), "E16")
    # The 16-bit codec takes surrogates as code points of their own.
    for _ in range(500):
        units = gen_bmp_string(rng, rng.randint(1, 40))
        for _ in range(rng.randint(1, 4)):
            units.insert(rng.randint(0, len(units)), rng.randint(0xD800, 0xDFFF))
        add_encode("surrogates", units, "E16")
    # Code points of the astral planes through the UTF-32 routines, and values that are
    # not scalar values, which they must refuse.
    for _ in range(2000):
        units = gen_bmp_string(rng, rng.randint(0, 40))
        for _ in range(rng.randint(0, 4)):
            units.insert(rng.randint(0, len(units)), rng.randint(0x10000, 0x10FFFF))
        if rng.random() < 0.05:
            units.insert(rng.randint(0, len(units)),
                         rng.choice([0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF]))
        add_encode("utf32", units, "E32", not_scalar)
    # One unit of each kind at the edges.
    for u in [0x80, 0xFF, 0x100, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFE, 0xFFFF]:
        add_encode("edge", [u], "E16")
        add_encode("edge", [0x61, u, 0x2D], "E16")
    for text in ["", "-", "--", "a-", "-a", "a", "99999999", "9999999", "zzzzzzzz"]:
        add_decode("fixed", text, False)
        add_decode("fixed", text, True)
    valid_texts = [oracle.encode(gen_bmp_string(rng, rng.randint(1, 20))) for _ in range(1500)]
    for text in valid_texts:
        add_decode("damaged", damage(rng, text), False)
        add_decode("damaged", damage(rng, text), True)
    for _ in range(3000):
        add_decode("random", gen_random_text(rng), rng.random() < 0.3)

    requests = "".join(request + "\n" for _, request, _ in cases)
    try:
        run = subprocess.run([driver], input=requests, capture_output=True, text=True,
                             timeout=DEADLINE_SECONDS, check=False)
    except subprocess.TimeoutExpired:
        print("the driver did not answer within %d s" % DEADLINE_SECONDS)
        return 1
    if run.returncode != 0:
        print("the driver failed with exit code %d: %s" % (run.returncode, run.stderr))
        return 1
    answers = run.stdout.split("\n")[:-1]
    if len(answers) != len(cases):
        print("asked %d questions, got %d answers" % (len(cases), len(answers)))
        return 1
    failures = 0
    for (tag, request, expected), answer in zip(cases, answers):
        if answer != expected:
            failures += 1
            if failures <= 20:
                print("MISMATCH [%s]\n  request: %s\n  library: %s\n  oracle:  %s"
                      % (tag, request[:300], answer[:300], expected[:300]))
    kinds = {}
    for _, _, expected in cases:
        key = expected.split()[0] if expected.startswith("ok") else expected
        kinds[key] = kinds.get(key, 0) + 1
    print("seed %d: %d cases (%s), %d mismatches" % (
        seed, len(cases), ", ".join("%s: %d" % kv for kv in sorted(kinds.items())), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
