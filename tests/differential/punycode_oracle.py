#!/usr/bin/env python3
"""An independent Punycode codec (RFC 3492), written from the RFC's prose, used as the
oracle of the differential test. Standard library only.

It works on lists of integer code points of any value from 0 to 0xFFFFFFFF, so one list
may hold the whole BMP, the astral planes or surrogate values alike. All counters follow
the 32-bit unsigned rules of RFC 3492 section 6.4: where a counter would pass 0xFFFFFFFF
the call raises OverflowFault, and text that is not Punycode raises BadInputFault.

Run as a program with the path of the RFC 3492 section 7.1 samples file, it checks
itself against them in both directions, with and without case flags.
"""

import sys

BASE = 36
TMIN = 1
TMAX = 26
SKEW = 38
DAMP = 700
INITIAL_BIAS = 72
INITIAL_N = 0x80
DELIMITER = "-"
MAX_UINT32 = 0xFFFFFFFF


class PunycodeFault(ValueError):
    """Base of the codec's failures; status names the C++ status it corresponds to."""

    status = "unknown"


class BadInputFault(PunycodeFault):
    status = "bad input"


class OverflowFault(PunycodeFault):
    status = "overflow"


def adapt(delta, numpoints, firsttime):
    """Bias adaptation, RFC 3492 section 6.1."""
    delta = delta // DAMP if firsttime else delta // 2
    delta += delta // numpoints
    k = 0
    while delta > ((BASE - TMIN) * TMAX) // 2:
        delta //= BASE - TMIN
        k += BASE
    return k + ((BASE - TMIN + 1) * delta) // (delta + SKEW)


def threshold(k, bias):
    # RFC 3492 section 6.2/6.3: t is clamped to the range [tmin, tmax].
    if k <= bias:
        return TMIN
    if k >= bias + TMAX:
        return TMAX
    return k - bias


def digit_char(d, upper=False):
    """RFC 3492 section 5: 0-25 are a-z, 26-35 are 0-9."""
    if d < 26:
        c = chr(ord("a") + d)
        return c.upper() if upper else c
    return chr(ord("0") + d - 26)


def digit_value(c):
    """The digit value of one character, or None when it is not a base-36 digit."""
    o = ord(c)
    if 0x30 <= o <= 0x39:
        return o - 0x30 + 26
    if 0x41 <= o <= 0x5A:
        return o - 0x41
    if 0x61 <= o <= 0x7A:
        return o - 0x61
    return None


def is_upper_letter(o):
    return 0x41 <= o <= 0x5A


def _check_points(code_points):
    for c in code_points:
        if not isinstance(c, int) or c < 0 or c > MAX_UINT32:
            raise ValueError("code point out of the 32-bit range: %r" % (c,))


def encode(code_points, case_flags=None):
    """Encodes a list of code points into Punycode text (RFC 3492 section 6.3).

    case_flags, when given, holds one truth value per code point: a basic letter takes the
    case of its flag, and the last digit of each non-basic code point's delta is written
    in upper case when its flag is set (RFC 3492 section 5, mixed-case annotation)."""
    _check_points(code_points)
    if case_flags is not None and len(case_flags) != len(code_points):
        raise ValueError("case_flags must have one entry per code point")
    out = []
    for j, c in enumerate(code_points):
        if c < 0x80:
            ch = chr(c)
            if case_flags is not None and ch.isalpha():
                ch = ch.upper() if case_flags[j] else ch.lower()
            out.append(ch)
    b = len(out)
    h = b
    if b > 0:
        out.append(DELIMITER)
    n = INITIAL_N
    delta = 0
    bias = INITIAL_BIAS
    length = len(code_points)
    # The distinct non-basic values in ascending order are the successive values of m.
    pending = iter(sorted(set(c for c in code_points if c >= n)))
    while h < length:
        m = next(pending)
        if (m - n) > (MAX_UINT32 - delta) // (h + 1):
            raise OverflowFault("delta passes 32 bits on the step from n to m")
        delta += (m - n) * (h + 1)
        n = m
        for j, c in enumerate(code_points):
            if c < n:
                delta += 1
                if delta > MAX_UINT32:
                    raise OverflowFault("delta passes 32 bits")
            elif c == n:
                q = delta
                k = BASE
                while True:
                    t = threshold(k, bias)
                    if q < t:
                        break
                    out.append(digit_char(t + (q - t) % (BASE - t)))
                    q = (q - t) // (BASE - t)
                    k += BASE
                out.append(digit_char(q, bool(case_flags[j]) if case_flags is not None else False))
                bias = adapt(delta, h + 1, h == b)
                delta = 0
                h += 1
        delta += 1
        n += 1
    return "".join(out)


def decode_with_flags(text, max_code_point=MAX_UINT32, reject_surrogates=False):
    """Decodes Punycode text (RFC 3492 section 6.2) into (code points, case flags).

    The flag of a basic code point is 1 when it is an upper-case letter; that of a decoded
    code point is 1 when the last digit of its delta is an upper-case letter.
    A decoded value above max_code_point raises OverflowFault as soon as it is computed,
    before it is inserted (the 16-bit codec passes 0xFFFF); with reject_surrogates, a value
    in 0xD800-0xDFFF raises BadInputFault at the same point (code points must be scalar
    values)."""
    for ch in text:
        if ord(ch) > 0xFF:
            raise BadInputFault("text holds a character beyond 8 bits")
    b = text.rfind(DELIMITER)
    if b < 0:
        b = 0
    output = []
    flags = []
    for ch in text[:b]:
        if ord(ch) >= 0x80:
            raise BadInputFault("non-basic character before the delimiter")
        output.append(ord(ch))
        flags.append(1 if is_upper_letter(ord(ch)) else 0)
    # The delimiter is consumed only when basic code points stood before it.
    pos = b + 1 if b > 0 else 0
    n = INITIAL_N
    i = 0
    bias = INITIAL_BIAS
    while pos < len(text):
        oldi = i
        w = 1
        k = BASE
        while True:
            if pos >= len(text):
                raise BadInputFault("text ends inside a number")
            ch = text[pos]
            pos += 1
            digit = digit_value(ch)
            if digit is None:
                raise BadInputFault("not a digit: %r" % ch)
            if digit > (MAX_UINT32 - i) // w:
                raise OverflowFault("i passes 32 bits")
            i += digit * w
            t = threshold(k, bias)
            if digit < t:
                break
            if w > MAX_UINT32 // (BASE - t):
                raise OverflowFault("w passes 32 bits")
            w *= BASE - t
            k += BASE
        count = len(output) + 1
        bias = adapt(i - oldi, count, oldi == 0)
        if i // count > MAX_UINT32 - n:
            raise OverflowFault("n passes 32 bits")
        n += i // count
        i %= count
        if n > max_code_point:
            raise OverflowFault("decoded value 0x%X passes 0x%X" % (n, max_code_point))
        if reject_surrogates and 0xD800 <= n <= 0xDFFF:
            raise BadInputFault("decoded value 0x%X is a surrogate" % n)
        output.insert(i, n)
        flags.insert(i, 1 if is_upper_letter(ord(ch)) else 0)
        i += 1
    return output, flags


def decode(text, max_code_point=MAX_UINT32, reject_surrogates=False):
    """Decodes Punycode text into a list of code points; see decode_with_flags."""
    return decode_with_flags(text, max_code_point, reject_surrogates)[0]


def read_samples(path):
    """Rows of the samples file: (name, code points, flags, text)."""
    samples = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, points, text = line.split("\t")
            cps = [int(p[2:], 16) for p in points.split()]
            flags = [1 if p.startswith("U+") else 0 for p in points.split()]
            samples.append((name, cps, flags, text))
    return samples


def _self_test(path):
    samples = read_samples(path)
    if len(samples) < 19:
        print("expected the 19 samples of RFC 3492 section 7.1, found %d" % len(samples))
        return 1
    failures = 0

    def check(what, got, want):
        nonlocal failures
        if got != want:
            failures += 1
            print("FAIL %s: got %r, want %r" % (what, got, want))

    for name, cps, flags, text in samples:
        check(name + " encode with flags", encode(cps, flags), text)
        check(name + " encode without flags, case-insensitively", encode(cps).lower(), text.lower())
        got_cps, got_flags = decode_with_flags(text)
        # Only letters carry case; the flags of other basic code points come back 0.
        want_flags = [f if (c >= 0x80 or chr(c).isalpha()) else 0 for c, f in zip(cps, flags)]
        check(name + " decode", got_cps, cps)
        check(name + " decode flags", got_flags, want_flags)
        check(name + " decode lower-case text", decode(text.lower()), [
            (c | 0x20) if 0x41 <= c <= 0x5A else c for c in cps])

    # Failures the 32-bit rules prescribe, each with its reason.
    faults = [
        ("99999999", OverflowFault),  # w passes 32 bits within one number
        ("9999999", BadInputFault),  # ends inside a number
        ("-abc", BadInputFault),  # a lone leading delimiter is read as a digit
        ("ab\u00e9-cd", BadInputFault),  # non-basic before the delimiter
        ("a-b!", BadInputFault),  # not a digit after the delimiter
    ]
    for text, fault in faults:
        try:
            decode(text)
        except fault:
            continue
        except PunycodeFault as e:
            failures += 1
            print("FAIL %r: raised %s, want %s" % (text, e.status, fault.status))
            continue
        failures += 1
        print("FAIL %r: decoded, want %s" % (text, fault.status))
    check("empty encode", encode([]), "")
    check("empty decode", decode(""), [])
    check("basic only", encode([0x61, 0x62]), "ab-")
    check("double delimiter", decode("--"), [0x2D])
    check("astral", decode(encode([0x1F600, 0x10FFFF, 0x61])), [0x1F600, 0x10FFFF, 0x61])
    try:
        decode(encode([0x10000]), max_code_point=0xFFFF)
        failures += 1
        print("FAIL 16-bit limit not applied")
    except OverflowFault:
        pass
    try:
        encode([0x80] + [MAX_UINT32] * 2)
        failures += 1
        print("FAIL encoder overflow not raised")
    except OverflowFault:
        pass
    print("%d samples, %d failures" % (len(samples), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: punycode_oracle.py RFC3492-SAMPLES.tsv", file=sys.stderr)
        sys.exit(2)
    sys.exit(_self_test(sys.argv[1]))
