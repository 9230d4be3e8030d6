# The C++ routines as an oracle for the Python tests (tests/python/CppOracle.cpp), run once
# per batch of names.
import os
import subprocess

import pytest

FLAG_BITS = {
    "check_hyphens": 1 << 0,
    "check_bidi": 1 << 1,
    "check_joiners": 1 << 2,
    "std3_rules": 1 << 3,
    "transitional": 1 << 4,
    "verify_dns_length": 1 << 5,
    "ignore_invalid_punycode": 1 << 6,
    "strict_display": 1 << 8,
    "map_first": 1 << 9,
    "all_full_stops": 1 << 10,
}
DEFAULTS = {"check_bidi": True, "check_joiners": True}


class CppOracle:
    def __init__(self, path):
        self.path = path

    def convert(self, form, names, mode=None, **options):
        """[(result, error or reason bits)] from the C++ routine, for each name (str, with lone
        surrogates encoded as they are, so ill-formed); mode for the IDNA2008 forms."""
        settings = dict(DEFAULTS, **options)
        flags = sum(bit for key, bit in FLAG_BITS.items() if settings.get(key))
        records = b"".join(
            b"%d\n%s" % (len(data), data)
            for data in (name.encode("utf-8", "surrogatepass") for name in names)
        )
        out = subprocess.run(
            [self.path, form, str(flags)] + ([mode] if mode else []),
            input=records,
            capture_output=True,
            check=True,
        ).stdout
        results = []
        at = 0
        for _ in names:
            line_end = out.index(b"\n", at)
            errors, length = map(int, out[at:line_end].split())
            at = line_end + 1 + length
            results.append((out[line_end + 1 : at].decode("utf-8", "replace"), errors))
        return results


@pytest.fixture(scope="session")
def oracle():
    path = os.environ.get("PUNYCODE_CPP_ORACLE")
    assert path, "PUNYCODE_CPP_ORACLE must name the C++ oracle program (CTest sets it)"
    return CppOracle(path)
