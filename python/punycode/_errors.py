"""IdnaError, which every UTS #46 conversion of the punycode package raises for a name in
error, and Idna2008Error, which the IDNA2008 ones raise."""

class IdnaError(ValueError):
    """A name that IDNA processing finds in error.

    name: the name as given; errors: the error bits (those of the C and C++ interfaces);
    codes: the codes of the Unicode conformance data, e.g. ("V7", "A3"); result: the
    processed name, which is not to be used; the message says it in a sentence, the library's
    own (text, from IdnaErrorText), or the codes alone when none is given.
    """

    def __init__(self, name, errors, codes, result, why=None, text=None):
        self.name = name
        self.errors = errors
        self.codes = tuple(codes.split())
        self.result = result
        reasons = [text] if text else list(self.codes)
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
