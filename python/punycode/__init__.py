"""Internationalised domain names for Python, on the PunyCode C++ library.

to_ascii and to_unicode are UTS #46 processing, as browsers and resolvers do it;
to_ascii_many and to_unicode_many convert whole lists without holding the GIL; encode and
decode take the arguments of the idna package's functions of those names; punycode_encode
and punycode_decode are the bare codec of RFC 3492. to_display, to_display_many, KnownNames
and skeleton decide which form of a name to show people (UTS #39); idna2008_to_ascii and
idna2008_to_unicode follow IDNA2008 itself and raise Idna2008Error. punycode.dask converts
Dask dataframe columns.
"""

from ._errors import Idna2008Error, IdnaError
from ._punycode import (
    KnownNames,
    decode,
    display_reason_text,
    encode,
    error_codes,
    idna2008_to_ascii,
    idna2008_to_unicode,
    punycode_decode,
    punycode_encode,
    skeleton,
    to_ascii,
    to_ascii_many,
    to_display,
    to_display_many,
    to_unicode,
    to_unicode_many,
)

__all__ = [
    "Idna2008Error",
    "IdnaError",
    "KnownNames",
    "decode",
    "display_reason_text",
    "encode",
    "error_codes",
    "idna2008_to_ascii",
    "idna2008_to_unicode",
    "punycode_decode",
    "punycode_encode",
    "skeleton",
    "to_ascii",
    "to_ascii_many",
    "to_display",
    "to_display_many",
    "to_unicode",
    "to_unicode_many",
]
