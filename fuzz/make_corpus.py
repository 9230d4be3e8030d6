#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into corpus/<target>/ from the RFC 3492
samples and a list of tricky inputs. Run it again after changing either; its output is
committed, so builds never run it.

usage: make_corpus.py [SAMPLES.tsv]   (default: ../tests/data/rfc3492-samples.tsv)
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FLAGS, UTF32, DECODE = 1, 2, 4

# The samples file is read as the oracle of the differential test reads it.
sys.path.insert(0, os.path.join(HERE, "..", "tests", "differential"))
from punycode_oracle import read_samples  # noqa: E402


def encoder_input(mode, capacity, points, flags=None):
    data = bytearray([mode]) + struct.pack("<H", capacity)
    for j, p in enumerate(points):
        data += struct.pack("<I", p)[:3 if mode & UTF32 else 2]
        if mode & FLAGS:
            data.append(flags[j] if flags else 0)
    return bytes(data)


def decoder_input(mode, capacity, text):
    return bytes([mode]) + struct.pack("<H", capacity) + text.encode("latin-1")


def units16(text):
    return b"".join(struct.pack("<H", ord(c)) for c in text)


def main():
    samples_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        HERE, "..", "tests", "data", "rfc3492-samples.tsv")
    samples = read_samples(samples_path)
    corpus = {"Encode": {}, "Decode": {}, "DomainToAscii": {}, "DomainToUnicode": {},
              "DomainToAsciiUtf8": {}, "DomainToUnicodeUtf8": {}}

    for name, cps, flags, text in samples:
        corpus["Encode"]["rfc-%s" % name] = encoder_input(0, 0xFFFF, cps)
        corpus["Encode"]["rfc-%s-flags" % name] = encoder_input(FLAGS, 7, cps, flags)
        corpus["Encode"]["rfc-%s-utf32" % name] = encoder_input(UTF32 | FLAGS, 3, cps, flags)
        corpus["Decode"]["rfc-%s" % name] = decoder_input(0, 0xFFFF, text)
        corpus["Decode"]["rfc-%s-flags" % name] = decoder_input(FLAGS, 5, text)
        corpus["Decode"]["rfc-%s-utf32" % name] = decoder_input(UTF32, 9, text.lower())
        label = "".join(chr(c) for c in cps).replace(".", "")
        corpus["DomainToAscii"]["rfc-%s" % name] = units16(label + ".example")
        corpus["DomainToUnicode"]["rfc-%s" % name] = ("xn--%s.example" % text).encode("latin-1")
        corpus["DomainToAsciiUtf8"]["rfc-%s" % name] = (label + ".example").encode("utf-8")
        corpus["DomainToUnicodeUtf8"]["rfc-%s" % name] = corpus["DomainToUnicode"]["rfc-%s" % name]

    encoder_cases = {
        "empty": (0, 0, []),
        "basic-only": (0, 4, [0x61, 0x62, 0x63]),
        "first-non-basic": (0, 2, [0x80]),
        "last-unit": (0, 2, [0xFFFF, 0x61]),
        "surrogate-pair": (0, 8, [0xD83D, 0xDE00]),
        "lone-surrogates": (FLAGS, 8, [0xDFFF, 0x41, 0xD800]),
        "astral": (UTF32, 12, [0x1F600, 0x10FFFF, 0x10000, 0x41]),
        "not-scalar": (UTF32, 12, [0x61, 0xD800, 0x110000]),
        "nul-and-dot": (FLAGS, 9, [0x00, 0x2E, 0xE9, 0x2D]),
        "same-value-twice": (0, 6, [0x4E00, 0x61, 0x4E00]),
        "spread": (0, 40, [0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFE, 0xFFFF]),
    }
    for name, (mode, cap, points) in encoder_cases.items():
        flags = [1 if i % 2 else 0 for i in range(len(points))]
        corpus["Encode"][name] = encoder_input(mode, cap, points, flags)

    decoder_texts = {
        "empty": "", "delimiter": "-", "two-delimiters": "--", "basic": "abc-",
        "delimiter-first": "-abc", "seven-nines": "9999999", "eight-nines": "99999999",
        "upper-case": "BCHER-KVA", "mixed-digits": "Bcher-KvA", "high-before": "\xe9-a",
        "high-after": "a-\xe9", "nul": "a\x00-a", "astral": "ls8h", "u10000": "2n7c", "u1f600": "e28h",
        "overflow-n": "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
        "many-delimiters": "a-b-c--d-ba", "unfinished": "abc-z", "surrogate": "ib9b",
        "low-surrogate": "a-po7g", "u10ffff": "dn32g", "u110000": "en32g", "n-max": "ww902716a",
    }
    for name, text in decoder_texts.items():
        corpus["Decode"][name] = decoder_input(0, 40, text)
        corpus["Decode"][name + "-flags"] = decoder_input(FLAGS | UTF32, 3, text)

    ascii_names = {
        "empty": "", "dots": "a..b.", "only-dot": ".", "ideographic-stop": "a\u3002b.\u00e9",
        "ace-label": "xn--bcher-kva.de", "nul-inside": "b\u00fccher\x00.evil",
        "lone-surrogate": "\ud800x.\udfff", "upper": "B\u00dcCHER.DE",
        "ascii-ace-lookalike": "xn--abc-.xn--zz",
    }
    for name, text in ascii_names.items():
        corpus["DomainToAscii"][name] = units16(text)

    unicode_names = {
        "empty": "", "dots": "a..b.", "bare-prefix": "xn--.xn--a", "upper-prefix": "XN--BCHER-KVA.DE",
        "forged": "xn--example-.com", "non-canonical": "xn--bcher-KVA.xn--Bcher-kva",
        "astral": "xn--xp7c.xn--ep7c.xn--2n7c", "invalid": "xn--99999999.xn--a-\xc3\xa9",
        "nul-inside": "xn--bcher-kva\x00.evil", "utf8": "b\xc3\xbccher.\xff\xfe.\xed\xa0\x80",
        "dot-in-basic": "xn--a-.b", "ace-of-ascii": "xn--abc-",
    }
    for name, text in unicode_names.items():
        corpus["DomainToUnicode"][name] = text.encode("latin-1")

    for name, text in unicode_names.items():
        corpus["DomainToUnicodeUtf8"][name] = text.encode("latin-1")
    utf8_names = {
        "empty": b"", "astral": "\U0001F4A9.la".encode(), "bmp": "b\u00fccher.de".encode(),
        "invalid": b"\xff\xfe.a\xc3", "overlong": b"\xc0\xaf.\xe0\x80\xaf",
        "surrogate": b"\xed\xa0\x80.x", "nul-inside": "\u00e9\x00.\u00e8".encode(),
        "mixed": "a\u00e9\U00010000z.\u3002.".encode(), "max": "\U0010FFFF".encode(),
    }
    for name, data in utf8_names.items():
        corpus["DomainToAsciiUtf8"][name] = data
    corpus["DomainToUnicodeUtf8"]["utf32-astral"] = b"xn--ls8h.xn--dn32g.xn--en32g.xn--ib9b"

    # The path target reads the encoder's inputs, and the decoder's with bit 2 of the mode.
    corpus["CodecPaths"] = dict(("encode-" + name, data) for name, data in corpus["Encode"].items())
    for name, data in corpus["Decode"].items():
        corpus["CodecPaths"]["decode-" + name] = bytes([data[0] | DECODE]) + data[1:]

    for target, files in corpus.items():
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            os.remove(os.path.join(folder, old))
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        print("%s: %d seeds" % (target, len(files)))


if __name__ == "__main__":
    main()
