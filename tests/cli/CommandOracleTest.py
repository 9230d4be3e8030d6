#!/usr/bin/env python3
"""The punycode command's plain conversion (--raw), hence the UTF-8 domain routines and the
code-point codec, against the independent codec of tests/differential/punycode_oracle.py,
over names drawn from every plane of Unicode with a fixed seed.

usage: CommandOracleTest.py PATH-TO-punycode [SEED]
"""
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "differential"))
import punycode_oracle as oracle  # noqa: E402

DEADLINE = 120
NAMES = 4000
LDH = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"


def scalar_in_plane(rng, plane):
    """A Unicode scalar value of the plane (0-16), never a surrogate."""
    while True:
        value = plane * 0x10000 + rng.randrange(0x10000)
        if plane > 0 or value >= 0x80 and not 0xD800 <= value <= 0xDFFF:
            return value


def gen_label(rng):
    """Code points of one label: ASCII letters, digits and hyphens mixed with values of a
    few planes, every plane equally likely, or now and then an ASCII label."""
    length = rng.choice([1, 1, 2, 3, 5, 8, 13, 20, 40])
    if rng.random() < 0.15:
        return [ord(rng.choice(LDH)) for _ in range(length)]
    planes = rng.sample(range(17), rng.randint(1, 3))
    ascii_share = rng.choice([0.0, 0.3, 0.7])
    label = []
    for _ in range(length):
        if rng.random() < ascii_share:
            label.append(ord(rng.choice(LDH)))
        else:
            label.append(scalar_in_plane(rng, rng.choice(planes)))
    return label


def gen_ace_label(rng):
    """An ASCII label with the prefix in some case and a text that may or may not be
    canonical Punycode, to test what decoding refuses."""
    prefix = rng.choice(["xn--", "XN--", "Xn--", "xN--"])
    kind = rng.random()
    if kind < 0.4:
        text = oracle.encode(gen_label(rng))
        if rng.random() < 0.5:
            text = "".join(c.upper() if rng.random() < 0.5 else c for c in text)
    elif kind < 0.7:
        # Damage a real text: a changed, dropped or added character.
        text = list(oracle.encode(gen_label(rng)) or "a")
        spot = rng.randrange(len(text))
        action = rng.choice(["change", "drop", "add"])
        if action == "change":
            text[spot] = rng.choice(LDH)
        elif action == "drop":
            del text[spot]
        else:
            text.insert(spot, rng.choice(LDH))
        text = "".join(text)
    elif kind < 0.8:
        # Valid Punycode of ASCII alone, as "xn--example-": never decoded.
        text = "".join(rng.choice(LDH) for _ in range(rng.randint(1, 12))) + "-"
    else:
        text = "".join(rng.choice(LDH) for _ in range(rng.randint(1, 12)))
    return prefix + text


def to_text(points):
    return "".join(map(chr, points))


def expected_ascii_label(points):
    if all(c < 0x80 for c in points):
        return to_text(points)
    return "xn--" + oracle.encode(points)


def expected_unicode_label(label):
    """The decoding rule, as the library documents it, written again over the oracle."""
    if len(label) <= 4 or label[:4].lower() != "xn--":
        return label
    text = label[4:]
    try:
        points = oracle.decode(text, max_code_point=0x10FFFF, reject_surrogates=True)
    except oracle.PunycodeFault:
        return label
    if all(c < 0x80 for c in points) or oracle.encode(points).lower() != text.lower():
        return label
    return to_text(points)


def run(option, lines):
    """The command on lines; -a and -u by RFC 3492 alone (--raw), as the oracle converts."""
    stdin = "".join(line + "\n" for line in lines).encode("utf-8")
    arguments = [BINARY, "--raw", option] if option in ("-a", "-u") else [BINARY, option]
    done = subprocess.run(arguments, input=stdin, capture_output=True, timeout=DEADLINE)
    return done.returncode, done.stdout.decode("utf-8").split("\n")[:-1], done.stderr.decode()


def compare(what, got, want, inputs):
    failures = [(j, inputs[j], g, w) for j, (g, w) in enumerate(zip(got, want)) if g != w]
    if len(got) != len(want):
        failures.append((-1, "line count", len(got), len(want)))
    for j, given, g, w in failures[:10]:
        print("FAIL %s line %d: %r gave %r, want %r" % (what, j + 1, given, g, w))
    return len(failures)


def main():
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 3492
    rng = random.Random(seed)
    failures = 0

    # Names across all planes, to ASCII and back.
    names = []
    for _ in range(NAMES):
        names.append([gen_label(rng) for _ in range(rng.choice([1, 2, 2, 3]))])
    unicode_names = [".".join(to_text(label) for label in name) for name in names]
    want_ascii = [".".join(expected_ascii_label(label) for label in name) for name in names]
    code, got, err = run("-a", unicode_names)
    failures += compare("-a", got, want_ascii, unicode_names) + (code != 0) + (err != "")
    want_back = [".".join(expected_unicode_label(l) for l in name.split(".")) for name in want_ascii]
    code, got, err = run("-u", want_ascii)
    failures += compare("-u", got, want_back, want_ascii) + (code != 0) + (err != "")
    # Apart from ASCII labels that happen to be canonical ACE labels, that is the source.
    differing = sum(1 for a, b in zip(want_back, unicode_names) if a != b)
    if differing > NAMES // 100:
        print("FAIL the round trip changed %d names" % differing)
        failures += 1

    # Prefixed labels in every case, canonical, damaged and random: what is decoded.
    ace_names = [".".join(gen_ace_label(rng) for _ in range(rng.randint(1, 3)))
                 for _ in range(NAMES)]
    want = [".".join(expected_unicode_label(l) for l in name.split(".")) for name in ace_names]
    code, got, err = run("-u", ace_names)
    failures += compare("-u on ACE labels", got, want, ace_names) + (code != 0) + (err != "")
    decoded = sum(1 for a, b in zip(want, ace_names) if a != b)
    if not NAMES // 10 < decoded < NAMES - NAMES // 10:
        print("FAIL the ACE names are too one-sided: %d of %d decoded" % (decoded, NAMES))
        failures += 1

    # Bare Punycode both ways, failures named in words, the line copied.
    labels = [to_text(label) for name in names for label in name][:NAMES]
    code, got, err = run("-e", labels)
    want = [oracle.encode([ord(c) for c in label]) for label in labels]
    failures += compare("-e", got, want, labels) + (code != 0) + (err != "")
    texts = [name.split(".")[0][4:] for name in ace_names]  # without the prefix
    want, want_err = [], []
    for j, text in enumerate(texts):
        try:
            want.append(to_text(oracle.decode(text, max_code_point=0x10FFFF,
                                              reject_surrogates=True)))
        except oracle.PunycodeFault as fault:
            want.append(text)
            want_err.append("punycode: line %d: %s\n" % (j + 1, fault.status))
    code, got, err = run("-d", texts)
    failures += compare("-d", got, want, texts)
    if err != "".join(want_err) or code != (1 if want_err else 0):
        print("FAIL -d reports: exit %d, first lines %r, want %r" % (code, err[:200],
                                                                   "".join(want_err)[:200]))
        failures += 1

    print("%d names, seed %d: %d failures" % (NAMES, seed, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv[1]
    sys.exit(main())
