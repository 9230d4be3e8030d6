"""Internationalised domain names for Python, on the PunyCode C++ library.

to_ascii and to_unicode are UTS #46 processing, as browsers and resolvers do it;
to_ascii_many and to_unicode_many convert whole lists without holding the GIL; encode and
decode take the arguments of the idna package's functions of those names; punycode_encode
and punycode_decode are the bare codec of RFC 3492. punycode.dask converts Dask dataframe
columns.
"""

from ._errors import IdnaError
from ._punycode import (
    decode,
    encode,
    error_codes,
    punycode_decode,
    punycode_encode,
    to_ascii,
    to_ascii_many,
    to_unicode,
    to_unicode_many,
)

__all__ = [
    "IdnaError",
    "decode",
    "encode",
    "error_codes",
    "punycode_decode",
    "punycode_encode",
    "to_ascii",
    "to_ascii_many",
    "to_unicode",
    "to_unicode_many",
]
