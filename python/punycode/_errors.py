"""IdnaError, which every UTS #46 conversion of the punycode package raises for a name in
error, and Idna2008Error, which the IDNA2008 ones raise."""

# One phrase per code of the Unicode conformance data, for the message.
_PHRASES = {
    "B1": "a label of a right-to-left name that does not start with a strong letter (Bidi)",
    "B2": "a right-to-left label with a character of a class it may not hold (Bidi)",
    "B3": "a right-to-left label that ends with a character it may not end with (Bidi)",
    "B4": "a right-to-left label with both European and Arabic digits (Bidi)",
    "B5": "a left-to-right label with a character of a class it may not hold (Bidi)",
    "B6": "a left-to-right label that ends with a character it may not end with (Bidi)",
    "C1": "a ZERO WIDTH NON-JOINER out of context",
    "C2": "a ZERO WIDTH JOINER out of context",
    "P1": "a character that mapping refuses",
    "P4": 'an "xn--" label that is not valid Punycode of a Unicode label',
    "V1": "a label not in NFC",
    "V2": 'a label with "--" in the 3rd and 4th places',
    "V3": 'a label that starts or ends with "-"',
    "V4": 'a decoded label that starts with "xn--"',
    "V5": "a label that holds a full stop",
    "V6": "a label that starts with a combining mark",
    "V7": "a disallowed character",
    "V8": "a character not valid in a label",
    "U1": 'ASCII other than letters, digits and "-"',
    "A3": "a label that Punycode cannot encode",
    "A4_1": "a name empty or longer than 253",
    "A4_2": "a label empty or longer than 63",
    "X4_2": "an empty label",
}


class IdnaError(ValueError):
    """A name that IDNA processing finds in error.

    name: the name as given; errors: the error bits (those of the C and C++ interfaces);
    codes: the codes of the Unicode conformance data, e.g. ("V7", "A3"); result: the
    processed name, which is not to be used; the message says it in a sentence.
    """

    def __init__(self, name, errors, codes, result, why=None):
        self.name = name
        self.errors = errors
        self.codes = tuple(codes.split())
        self.result = result
        reasons = [_PHRASES.get(code, code) for code in self.codes]
        if why:
            reasons.insert(0, why)
        detail = " (" + " ".join(self.codes) + ")" if self.codes else ""
        super().__init__(f"{name!r} is not a valid domain name{detail}: " + "; ".join(reasons))

    def __reduce__(self):
        # So that an error crosses processes (a Dask worker's, multiprocessing's) intact.
        return (_rebuild, (self.name, self.errors, " ".join(self.codes), self.result,
                           str(self)))


def _rebuild(name, errors, codes, result, message):
    error = IdnaError.__new__(IdnaError)
    ValueError.__init__(error, message)
    error.name, error.errors, error.codes, error.result = name, errors, tuple(codes.split()), result
    return error


class Idna2008Error(ValueError):
    """A name that IDNA2008 (idna2008_to_ascii, idna2008_to_unicode) finds in error.

    A sibling of IdnaError, not a kind of it: its bits are those of the C++ TIdna2008Error
    (and the C TPunyCodeIdna2008Error), not UTS #46 codes. Catch ValueError for either.
    name: the name as given; errors: the error bits; text: one sentence per bit, joined by
    "; "; result: the converted name, which is not to be used.
    """

    def __init__(self, name, errors, text, result):
        self.name = name
        self.errors = errors
        self.text = text
        self.result = result
        super().__init__(f"{name!r} is not a valid IDNA2008 name: {text}")

    def __reduce__(self):
        return (Idna2008Error, (self.name, self.errors, self.text, self.result))
