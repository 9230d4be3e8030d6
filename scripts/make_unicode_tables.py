#!/usr/bin/env python3
"""Writes the Unicode tables of the IDNA processing and the NFC normaliser.

usage: make_unicode_tables.py DATA_DIR OUTPUT_DIR

DATA_DIR holds the Unicode Character Database files of one version, laid out as the
Unicode site publishes them (UnicodeData.txt, DerivedNormalizationProps.txt,
CompositionExclusions.txt, ArabicShaping.txt, extracted/Derived*.txt,
idna/IdnaMappingTable.txt, idna/Idna2008.txt, and for the display decision Scripts.txt,
ScriptExtensions.txt, PropertyValueAliases.txt, DerivedCoreProperties.txt, PropList.txt and
security/*.txt). OUTPUT_DIR receives UnicodeTables.h/.cpp, SecurityTables.h/.cpp and
Idna2008Tables.h/.cpp, formatted as clang-format leaves them. The same files give the same
bytes.

Only the standard library is used, and never its unicodedata module: the tables must hold
the version of the files, not the one Python was built with.
"""

import os
import re
import sys

SCRIPT = "scripts/make_unicode_tables.py"
CODE_POINTS = 0x110000

# Each trie: code point >> (MidBits + LeafBits) indexes the top stage, the next MidBits
# bits a block of the mid stage, the last LeafBits bits a block of the leaf stage. On
# Unicode 17.0.0 these give the fewest bytes of 3 to 8 mid bits and 3 to 6 leaf bits.
PROPS_BITS = (6, 4)
MAPPING_BITS = (6, 4)
DECOMPOSITION_BITS = (6, 4)

# TIdnaStatus, TBidiClass and TJoiningType, which this script writes into UnicodeTables.h, so
# that the values it stores and the names the library reads them by are listed once.
STATUSES = ["valid", "mapped", "deviation", "ignored", "disallowed"]
STATUS_NAMES = ["isValid", "isMapped", "isDeviation", "isIgnored", "isDisallowed"]
STATUS_COMMENTS = ["", "", "valid, but mapped under transitional processing",
                   "removed: mapped to nothing", ""]
BIDI_CLASSES = ["L", "R", "AL", "AN", "EN", "ES", "CS", "ET", "ON", "BN", "NSM"]
BIDI_OTHER = {"B", "S", "WS", "LRE", "LRO", "RLE", "RLO", "PDF", "LRI", "RLI", "FSI", "PDI"}
BIDI_NAMES = ["bc" + name for name in BIDI_CLASSES] + ["bcOther"]
JOINING_TYPES = ["U", "L", "R", "D", "T", "C"]
JOINING_NAMES = ["jtNonJoining", "jtLeft", "jtRight", "jtDual", "jtTransparent", "jtCausing"]


def enum_lines(comment, name, values, comments):
    """A C++ enumeration of the given values, each with its comment."""
    lines = ["// " + line for line in comment] + ["enum " + name + " : std::uint8_t {"]
    # Trailing comments of consecutive values aligned, as the format check wants them.
    rows = list(zip(values, comments))
    for k, (value, note) in enumerate(rows):
        if not note:
            lines.append("  " + value + ",")
            continue
        start = k
        while start > 0 and rows[start - 1][1]:
            start -= 1
        stop = k
        while stop + 1 < len(rows) and rows[stop + 1][1]:
            stop += 1
        width = max(len(v) for v, _ in rows[start:stop + 1]) + 1
        lines.append("  " + (value + ",").ljust(width) + "  // " + note)
    return lines + ["};", ""]


def property_enums():
    return (enum_lines(["The status of a code point in the IDNA mapping table (UTS #46 section 5)."],
                       "TIdnaStatus", STATUS_NAMES, STATUS_COMMENTS) +
            enum_lines(["Bidi_Class, with the classes that the Bidi rule (RFC 5893 section 2) "
                        "does not name merged", "into bcOther."], "TBidiClass", BIDI_NAMES,
                       [""] * len(BIDI_CLASSES) + [", ".join(sorted(BIDI_OTHER))]) +
            enum_lines(["Joining_Type (as DerivedJoiningType.txt gives it, T included)."],
                       "TJoiningType", JOINING_NAMES, JOINING_TYPES))

# Long value names that the @missing lines use.
LONG_NAMES = {
    "Left_To_Right": "L", "Right_To_Left": "R", "Arabic_Letter": "AL",
    "European_Terminator": "ET", "Boundary_Neutral": "BN", "Arabic_Number": "AN",
    "Nonspacing_Mark": "NSM", "Other_Neutral": "ON", "Non_Joining": "U",
    "Not_Reordered": "0", "Unassigned": "Cn", "Yes": "Y", "No": "N", "Maybe": "M",
}

# Bits of TPropsRow::Flags.
FLAG_MARK = 1
FLAG_QC_NO = 2
FLAG_QC_MAYBE = 4
FLAG_DECOMPOSES = 8

HANGUL_FIRST, HANGUL_COUNT = 0xAC00, 11172
MAPPING_LONG = 7  # length code: the length is the pool entry before the mapping


class DataError(Exception):
    pass


def read_lines(data, name):
    path = os.path.join(data, name)
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()
    except OSError as error:
        raise DataError(f"cannot read {name}: {error.strerror}") from error


def code_range(text):
    first, _, last = text.strip().partition("..")
    return int(first, 16), int(last or first, 16)


def records(lines):
    """(first, last, fields) for every data line of a UCD file."""
    for line in lines:
        body = line.split("#", 1)[0].strip()
        if body:
            fields = [field.strip() for field in body.split(";")]
            first, last = code_range(fields[0])
            yield first, last, fields[1:]


def short_name(value):
    return LONG_NAMES.get(value, value)


def property_values(data, name, select=None):
    """Per code point the value of one property of a derived file, or None where the file
    gives none: first its @missing lines in their order (later ones are narrower), then
    its listed ranges. select names the property in files that hold several; a binary
    property's listed code points get True."""
    lines = read_lines(data, name)
    values = [None] * CODE_POINTS

    def assign(first, last, fields):
        if select is not None:
            if not fields or fields[0] != select:
                return
            fields = fields[1:]
        value = short_name(fields[0]) if fields else True
        values[first:last + 1] = [value] * (last - first + 1)

    for line in lines:
        if line.startswith("# @missing:"):
            fields = [field.strip() for field in line[len("# @missing:"):].split(";")]
            assign(*code_range(fields[0]), fields[1:])
    for first, last, fields in records(lines):
        assign(first, last, fields)
    return values


def file_version(data, name):
    """The version that a file's first lines state: "# Version: 17.0.0" or the
    "-17.0.0.txt" of its name."""
    for line in read_lines(data, name)[:12]:
        match = re.match(r"# Version: (\S+)$|# \S+-(\d+\.\d+\.\d+)\.txt$", line.strip())
        if match:
            return match.group(1) or match.group(2)
    raise DataError(f"{name} names no version")


class TData:
    """The properties of every code point, read from the files."""

    def __init__(self, data):
        versions = {name: file_version(data, name) for name in (
            "idna/IdnaMappingTable.txt", "DerivedNormalizationProps.txt",
            "extracted/DerivedBidiClass.txt", "extracted/DerivedCombiningClass.txt",
            "extracted/DerivedGeneralCategory.txt", "extracted/DerivedJoiningType.txt")}
        if len(set(versions.values())) != 1:
            raise DataError(f"the files are of different versions: {versions}")
        self.version = versions["idna/IdnaMappingTable.txt"]
        self.read_idna(data)
        self.bidi = property_values(data, "extracted/DerivedBidiClass.txt")
        self.joining = property_values(data, "extracted/DerivedJoiningType.txt")
        self.ccc = [int(value) for value in
                    property_values(data, "extracted/DerivedCombiningClass.txt")]
        category = property_values(data, "extracted/DerivedGeneralCategory.txt")
        self.category = [value or "Cn" for value in category]
        self.nfc_qc = [value or "Y" for value in
                       property_values(data, "DerivedNormalizationProps.txt", "NFC_QC")]
        self.nfd_no = [value == "N" for value in
                       property_values(data, "DerivedNormalizationProps.txt", "NFD_QC")]
        exclusion = property_values(data, "DerivedNormalizationProps.txt",
                                    "Full_Composition_Exclusion")
        self.excluded = {c for c in range(CODE_POINTS) if exclusion[c]}
        self.read_decompositions(data)
        self.check_consistency(data)

    def read_idna(self, data):
        self.status = [None] * CODE_POINTS
        self.mapping = [()] * CODE_POINTS
        for first, last, fields in records(read_lines(data, "idna/IdnaMappingTable.txt")):
            if fields[0] not in STATUSES:
                raise DataError(f"IdnaMappingTable.txt: unknown status {fields[0]}")
            mapping = tuple(int(x, 16) for x in fields[1].split()) if len(fields) > 1 else ()
            if (fields[0] == "mapped") != bool(mapping) and fields[0] != "deviation":
                raise DataError(f"IdnaMappingTable.txt: {first:04X} has a wrong mapping")
            for c in range(first, last + 1):
                if self.status[c] is not None:
                    raise DataError(f"IdnaMappingTable.txt: {c:04X} is listed twice")
                self.status[c] = fields[0]
                self.mapping[c] = mapping
        if None in self.status:
            raise DataError("IdnaMappingTable.txt leaves code points out")

    def read_decompositions(self, data):
        self.single = {}  # canonical decomposition mappings, one level
        for first, _, fields in records(read_lines(data, "UnicodeData.txt")):
            if int(fields[2]) != self.ccc[first]:
                raise DataError(f"UnicodeData.txt: {first:04X} has another combining class")
            if fields[4] and not fields[4].startswith("<"):
                self.single[first] = tuple(int(x, 16) for x in fields[4].split())

        def full(c):
            if c in self.single:
                return tuple(x for part in self.single[c] for x in full(part))
            return (c,)

        self.full = {c: full(c) for c in self.single}
        # Primary composites: two-code-point canonical decompositions not excluded.
        self.pairs = {}
        for c, parts in sorted(self.single.items()):
            if len(parts) == 2 and c not in self.excluded:
                self.pairs[parts] = c

    def check_consistency(self, data):
        """Where two files state the same fact, they must agree."""
        for c in range(CODE_POINTS):
            hangul = HANGUL_FIRST <= c < HANGUL_FIRST + HANGUL_COUNT
            if self.nfd_no[c] != (c in self.single or hangul):
                raise DataError(f"NFD_QC of {c:04X} disagrees with UnicodeData.txt")
        exclusions = set()
        for first, last, _ in records(read_lines(data, "CompositionExclusions.txt")):
            exclusions.update(range(first, last + 1))
        derived = {c for c, parts in self.single.items()
                   if c in exclusions or len(parts) == 1 or self.ccc[c] != 0
                   or self.ccc[parts[0]] != 0}
        if derived != self.excluded:
            raise DataError("Full_Composition_Exclusion disagrees with CompositionExclusions.txt")
        for first, last, fields in records(read_lines(data, "ArabicShaping.txt")):
            if any(self.joining[c] != fields[1] for c in range(first, last + 1)):
                raise DataError(f"ArabicShaping.txt: {first:04X} has another joining type")
        for c, parts in self.full.items():
            if len(parts) > 4:
                raise DataError(f"{c:04X} decomposes to more than four code points")
        for c in range(CODE_POINTS):
            # The normaliser restarts at a starter that passes the quick check; neither it
            # nor the first code point of its decomposition may combine with what precedes.
            if self.ccc[c] == 0 and self.nfc_qc[c] == "Y":
                first = self.full.get(c, (c,))[0]
                if self.ccc[first] != 0 or self.nfc_qc[first] != "Y":
                    raise DataError(f"{c:04X} passes the quick check but is no boundary")


def props_rows(unicode):
    """The distinct property rows and the row of every code point."""
    seconds = sorted({second for _, second in unicode.pairs})
    second_index = {second: k + 1 for k, second in enumerate(seconds)}
    rows, index, row_of = [], {}, [0] * CODE_POINTS
    for c in range(CODE_POINTS):
        bidi = unicode.bidi[c]
        flags = 0
        if unicode.category[c] in ("Mn", "Mc", "Me"):
            flags |= FLAG_MARK
        if unicode.nfc_qc[c] == "N":
            flags |= FLAG_QC_NO
        elif unicode.nfc_qc[c] == "M":
            flags |= FLAG_QC_MAYBE
        if unicode.nfd_no[c]:
            flags |= FLAG_DECOMPOSES
        row = (STATUSES.index(unicode.status[c]),
               len(BIDI_CLASSES) if bidi in BIDI_OTHER else BIDI_CLASSES.index(bidi),
               JOINING_TYPES.index(unicode.joining[c]), unicode.ccc[c], flags,
               second_index.get(c, 0))
        if row not in index:
            index[row] = len(rows)
            rows.append(row)
        row_of[c] = index[row]
    # Values above U+10FFFF: disallowed, with the defaults of the other properties.
    beyond = (STATUSES.index("disallowed"), 0, 0, 0, 0, 0)
    if beyond not in index:
        index[beyond] = len(rows)
        rows.append(beyond)
    if len(rows) > 256:
        raise DataError("more than 256 property rows")
    return rows, row_of, seconds, index[beyond]


def lay(text, s):
    """text with s found in it, laid over its end or appended, and the offset of s."""
    found = text.find(s)
    if found >= 0:
        return text, found
    for overlap in range(len(s) - 1, 0, -1):
        if text.endswith(s[:overlap]):
            return text + s[overlap:], len(text) - overlap
    return text + s, len(text)


class TPool:
    """Strings laid out in one array, each one found again where it already occurs."""

    def __init__(self):
        self.text = ""

    def place(self, values):
        self.text, offset = lay(self.text, "".join(map(chr, values)))
        return offset

    def append(self, values):
        self.text += "".join(map(chr, values))

    def values(self):
        return [ord(x) for x in self.text]


def mapping_values(unicode):
    """The leaf value of every code point that is mapped or a deviation: the pool offset
    times 8 plus the length, or plus MAPPING_LONG with the length in the entry before."""
    pool = TPool()
    ascii_lower = pool.place(range(ord("a"), ord("z") + 1))
    strings = {unicode.mapping[c] for c in range(CODE_POINTS)
               if unicode.status[c] in ("mapped", "deviation")}
    offsets = {}
    for mapping in sorted(strings, key=lambda m: (-len(m), m)):
        if len(mapping) >= MAPPING_LONG:
            pool.append([len(mapping)])
            offsets[mapping] = len(pool.text)
            pool.append(mapping)
        else:
            offsets[mapping] = pool.place(mapping) if mapping else 0
    values = [0] * CODE_POINTS
    for c in range(CODE_POINTS):
        if unicode.status[c] in ("mapped", "deviation"):
            mapping = unicode.mapping[c]
            values[c] = offsets[mapping] << 3 | min(len(mapping), MAPPING_LONG)
    if len(pool.text) >= 1 << 13:
        raise DataError("the mapping pool passes 13 bits of offset")
    return values, pool.values(), ascii_lower


def utf16(values):
    units = []
    for c in values:
        if c >= 0x10000:
            units += [0xD800 | (c - 0x10000) >> 10, 0xDC00 | (c & 0x3FF)]
        else:
            units.append(c)
    return units


def decomposition_values(unicode):
    """The leaf value of every code point with a canonical decomposition (Hangul
    syllables excepted): the pool offset times 8 plus the length, both in UTF-16 units."""
    pool = TPool()
    offsets = {}
    for parts in sorted({tuple(utf16(parts)) for parts in unicode.full.values()},
                        key=lambda m: (-len(m), m)):
        if len(parts) > 7:
            raise DataError("a decomposition takes more than seven UTF-16 units")
        offsets[parts] = pool.place(parts)
    values = [0] * CODE_POINTS
    for c, parts in unicode.full.items():
        units = tuple(utf16(parts))
        values[c] = offsets[units] << 3 | len(units)
    if len(pool.text) >= 1 << 13:
        raise DataError("the decomposition pool passes 13 bits of offset")
    return values, pool.values()


def composition_lists(unicode, seconds):
    """For each second code point of a pair, the low 16 bits of its firsts in the Basic
    Multilingual Plane, sorted, then those of its firsts in plane 1, and beside them the
    low 16 bits of their composites, which lie in the plane of their first."""
    starts, firsts, composites = [0], [], []
    for second in seconds:
        pairs = sorted((first, c) for (first, s), c in unicode.pairs.items() if s == second)
        for plane in (0, 1):
            for first, composite in pairs:
                if first >> 16 == plane:
                    if composite >> 16 != plane:
                        raise DataError(f"{composite:04X} lies in another plane than its first")
                    firsts.append(first & 0xFFFF)
                    composites.append(composite & 0xFFFF)
            starts.append(len(firsts))
        if any(first >> 16 > 1 for first, _ in pairs):
            raise DataError(f"{second:04X} has a first beyond plane 1")
    return starts, firsts, composites


class TTrie:
    """A three-stage trie: blocks of each stage stored once, each laid over the end of
    the stage when it overlaps it or found inside it when it occurs there already."""

    def __init__(self, values, bits, identity_prefix=0, limit=CODE_POINTS):
        mid_bits, leaf_bits = bits
        self.mid_bits, self.leaf_bits = mid_bits, leaf_bits
        leaf_size, mid_size = 1 << leaf_bits, 1 << mid_bits
        # Code points from limit on, a whole number of top-stage entries, all have the
        # value 0 and are never looked up.
        span = 1 << (mid_bits + leaf_bits)
        self.limit = min(CODE_POINTS, (limit + span - 1) // span * span)
        if any(values[self.limit:]):
            raise DataError("a trie's values pass its limit")
        # The first identity_prefix values lie at the same offsets in the leaf stage, so
        # that the lookup can read them there without the upper stages.
        self.leaf = "".join(map(chr, values[:identity_prefix]))
        leaf_blocks = {}
        mid_values = []
        for start in range(0, self.limit, leaf_size):
            block = "".join(map(chr, values[start:start + leaf_size]))
            if start < identity_prefix:
                offset = start
            elif block in leaf_blocks:
                offset = leaf_blocks[block]
            else:
                offset = self.place(block)
            leaf_blocks.setdefault(block, offset)
            mid_values.append(offset)
        self.mid = ""
        mid_blocks = {}
        self.top = []
        for start in range(0, len(mid_values), mid_size):
            block = "".join(map(chr, mid_values[start:start + mid_size]))
            if block not in mid_blocks:
                mid_blocks[block] = self.place_mid(block)
            self.top.append(mid_blocks[block])
        self.leaf = [ord(x) for x in self.leaf]
        self.mid = [ord(x) for x in self.mid]

    def place(self, block):
        self.leaf, offset = lay(self.leaf, block)
        return offset

    def place_mid(self, block):
        self.mid, offset = lay(self.mid, block)
        return offset


def integer_type(values):
    top = max(values)
    if top < 1 << 8:
        return "std::uint8_t", 1
    if top < 1 << 16:
        return "std::uint16_t", 2
    return "std::uint32_t", 4


class TWriter:
    def __init__(self):
        self.header = []
        self.source = []
        self.bytes = 0

    def array(self, name, ctype, size, values, comment=None, width=None):
        """One table: its declaration in the header and its definition in the source."""
        self.bytes += size * len(values)
        if comment:
            self.header.append(f"// {comment}")
        self.header.append(f"extern const {ctype} {name}[{len(values)}];")
        self.source.append(f"const {ctype} {name}[{len(values)}] = {{")
        digits = width or 2 * size
        per_line = 96 // (digits + 4)
        for start in range(0, len(values), per_line):
            chunk = values[start:start + per_line]
            self.source.append("    " + ", ".join(f"0x{v:0{digits}X}" for v in chunk) + ",")
        self.source.append("};")
        self.source.append("")

    def trie(self, prefix, trie, comment):
        """The three stages of a trie, with its shifts and, unless it covers every code
        point, the first code point past it."""
        self.header.append(f"// {comment}")
        self.header.append(f"inline constexpr unsigned {prefix}MidBits = {trie.mid_bits};")
        self.header.append(f"inline constexpr unsigned {prefix}LeafBits = {trie.leaf_bits};")
        if trie.limit < CODE_POINTS:
            self.header.append(f"inline constexpr char32_t {prefix}Limit = 0x{trie.limit:X};")
        for stage, values in (("Top", trie.top), ("Mid", trie.mid), ("Leaf", trie.leaf)):
            ctype, size = integer_type(values)
            self.array(prefix + stage, ctype, size, values)


def check_ascii(unicode):
    """The lookups answer U+0000..U+007F without the tables: A-Z map to a-z, the rest is
    valid."""
    for c in range(0x80):
        upper = ord("A") <= c <= ord("Z")
        expected = ("mapped", (c + 0x20,)) if upper else ("valid", ())
        if (unicode.status[c], unicode.mapping[c]) != expected:
            raise DataError(f"{c:04X} is not mapped as the ASCII lookup assumes")


def notice_lines(data):
    """The copyright and permission notice of the Unicode License, as a comment."""
    lines = read_lines(data, "unicode-license.txt")
    try:
        start = next(i for i, line in enumerate(lines) if line.startswith("Copyright"))
    except StopIteration as error:
        raise DataError("unicode-license.txt holds no copyright line") from error
    body = lines[start:]
    while body and not body[-1].strip():
        body.pop()
    return ["// " + line if line.strip() else "//" for line in body]


def source_lines(generated, total, version, data, includes, body):
    """A generated .cpp file: its banner, the size and the licence notice, its includes (one
    block each), then body inside the namespace."""
    lines = generated + [
        f"// The tables take {total:,} bytes in all.",
        "//",
        f"// They are derived from the Unicode data files {version}, which are",
        "// distributed under the Unicode License V3:",
        "//",
    ] + notice_lines(data)
    for include in includes:
        lines += [f'#include "{include}"', ""]
    return lines + ["namespace PunyCode::Detail {", ""] + body + ["}  // namespace PunyCode::Detail"]


def generate(data):
    unicode = TData(data)
    rows, row_of, seconds, beyond = props_rows(unicode)
    props = TTrie(row_of, PROPS_BITS, identity_prefix=0x80)
    mapping, mapping_pool, ascii_lower = mapping_values(unicode)
    # Looked up only for code points that are mapped, or have a decomposition, so the tries
    # end after the last of them. A deviation to nothing has the value 0.
    last_mapped = max(c for c in range(CODE_POINTS)
                      if unicode.status[c] in ("mapped", "deviation"))
    mappings = TTrie(mapping, MAPPING_BITS, limit=last_mapped + 1)
    decomposition, decomposition_pool = decomposition_values(unicode)
    decompositions = TTrie(decomposition, DECOMPOSITION_BITS, limit=max(unicode.full) + 1)
    starts, firsts, composites = composition_lists(unicode, seconds)
    check_ascii(unicode)

    w = TWriter()
    w.trie("Props", props, "Code point to the index of its row in PropsRows.")
    w.bytes += 6 * len(rows)
    w.header.append(f"inline constexpr std::size_t PropsRowCount = {len(rows)};")
    w.header.append("extern const TPropsRow PropsRows[PropsRowCount];")
    w.header.append("// The row of the values above U+10FFFF.")
    w.header.append(f"inline constexpr std::uint8_t PropsRowBeyond = {beyond};")
    w.header.append("")
    w.source.append("const TPropsRow PropsRows[PropsRowCount] = {")
    for status, bidi, joining, ccc, flags, second in rows:
        names = f"{STATUS_NAMES[status]}, {BIDI_NAMES[bidi]}, {JOINING_NAMES[joining]}"
        w.source.append(f"    {{{names}, {ccc}, {flags}, {second}}},")
    w.source.append("};")
    w.source.append("")
    w.trie("Mapping", mappings, "Mapped code point to offset << 3 | length in MappingPool.")
    w.header.append(f"inline constexpr std::size_t MappingLongLength = {MAPPING_LONG};")
    w.header.append("// Where the pool holds a-z, in order.")
    w.header.append(f"inline constexpr std::size_t AsciiLowerOffset = {ascii_lower};")
    w.array("MappingPool", "char32_t", 4, mapping_pool,
            "The mappings; one of MappingLongLength or more code points follows its length.", 6)
    w.header.append("")
    w.trie("Decomposition", decompositions,
           "Code point to its full canonical decomposition: offset << 3 | length in the pool.")
    w.array("DecompositionPool", "char16_t", 2, decomposition_pool,
            "The decompositions' code points, in UTF-16.")
    w.header.append("")
    w.array("CompositionStarts", "std::uint16_t", 2, starts,
            "For the second code point of each pair (numbered from 1 in TPropsRow::Second)"
            " and plane 0 and 1,")
    w.array("CompositionFirsts", "std::uint16_t", 2, firsts,
            "the first code points of its pairs there, sorted (the low 16 bits),")
    w.array("CompositionComposites", "std::uint16_t", 2, composites,
            "and their composites (the low 16 bits; each lies in the plane of its first).")
    w.header.append("")

    version = unicode.version
    total = w.bytes
    generated = [
        f"// Generated by {SCRIPT} from the Unicode Character Database {version}",
        "// and the IDNA mapping table of the same version. Do not edit: run the script.",
    ]
    header = generated + [
        "// The tables behind UnicodeData.h; their layout is stated there. Internal.",
        "#ifndef PUNYCODE_SRC_UNICODE_UNICODETABLES_H",
        "#define PUNYCODE_SRC_UNICODE_UNICODETABLES_H",
        "",
        "#include <cstddef>",
        "#include <cstdint>",
        "",
        "namespace PunyCode::Detail {",
        "",
    ] + property_enums() + [
        f'inline constexpr char UnicodeVersion[] = "{version}";',
        f"// All the tables below take {total:,} bytes.",
        f"inline constexpr std::size_t UnicodeTableBytes = {total};",
        "",
        "// The properties of a code point, one byte each.",
        "struct TPropsRow {",
        "  std::uint8_t Status;   // TIdnaStatus",
        "  std::uint8_t Bidi;     // TBidiClass",
        "  std::uint8_t Joining;  // TJoiningType",
        "  std::uint8_t CombiningClass;",
        "  std::uint8_t Flags;   // TPropsFlag bits",
        "  std::uint8_t Second;  // 0, or the number of its list when it is the second of a pair",
        "};",
        "",
        "enum TPropsFlag : std::uint8_t {",
        f"  pfMark = {FLAG_MARK},        // General_Category Mn, Mc or Me",
        f"  pfQcNo = {FLAG_QC_NO},        // NFC_Quick_Check No",
        f"  pfQcMaybe = {FLAG_QC_MAYBE},     // NFC_Quick_Check Maybe",
        f"  pfDecomposes = {FLAG_DECOMPOSES},  // a canonical decomposition (NFD_Quick_Check No)",
        "};",
        "",
    ] + w.header + [
        "}  // namespace PunyCode::Detail",
        "",
        "#endif  // PUNYCODE_SRC_UNICODE_UNICODETABLES_H",
    ]
    source = source_lines(generated, total, version, data,
                          ["unicode/UnicodeTables.h", "unicode/UnicodeData.h"], w.source)
    return "\n".join(header) + "\n", "\n".join(source) + "\n", total

# The display decision's tables (UTS #39): a row of security properties per code point and
# the confusable prototypes. They share the trie layout and pools of the tables above.
SECURITY_BITS = (6, 4)
PROTOTYPE_BITS = (6, 4)
PROTOTYPE_LENGTH_BITS = 5
SCRIPT_WORDS = 3  # a script set is this many 64-bit words

# Bits of TSecurityRow::Flags.
SECURITY_FLAGS = [
    ("sfAllowed", "Identifier_Status Allowed"),
    ("sfIgnorable", "Default_Ignorable_Code_Point"),
    ("sfSoftDotted", "Soft_Dotted: a dot that a mark above hides"),
    ("sfNonspacing", "General_Category Mn or Me"),
    ("sfDecimal", "Numeric_Type Decimal (General_Category Nd); Digit holds its value"),
    ("sfDigitLike", "a decimal digit, or confusable with an ASCII digit"),
    ("sfPunctuationLike", 'confusable with "/", ".", "-" or U+00B7 without being it'),
    ("sfNfdMatters", "a mark or a canonical decomposition: the checks on NFD must look"),
]
# Identifier_Type values, one bit each in TSecurityRow::Types, in this order.
IDENTIFIER_TYPES = ["Not_Character", "Deprecated", "Default_Ignorable", "Not_NFKC", "Not_XID",
                    "Exclusion", "Obsolete", "Technical", "Uncommon_Use", "Limited_Use",
                    "Inclusion", "Recommended"]
# The augmented script sets (UTS #39 section 5.1): Han, Hiragana, Katakana, Hangul and
# Bopomofo also count as the writing systems they take part in.
AUGMENTED = {"Hani": ("Hanb", "Jpan", "Kore"), "Hira": ("Jpan",), "Kana": ("Jpan",),
             "Hang": ("Kore",), "Bopo": ("Hanb",)}
# Scripts that a resolved set names by constant in SecurityData.h.
NAMED_SCRIPTS = ["Latn", "Cyrl", "Grek", "Hani", "Hira", "Kana", "Hang", "Bopo", "Hanb", "Jpan",
                 "Kore", "Arab", "Hebr"]


def security_versions(data):
    names = ("security/confusables.txt", "security/IdentifierStatus.txt",
             "security/IdentifierType.txt", "Scripts.txt", "ScriptExtensions.txt",
             "PropertyValueAliases.txt", "DerivedCoreProperties.txt", "PropList.txt")
    versions = {name: file_version(data, name) for name in names}
    if len(set(versions.values())) != 1:
        raise DataError(f"the files are of different versions: {versions}")
    return versions["security/confusables.txt"]


def script_codes(data):
    """Long script names to their four-letter codes."""
    codes = {}
    for _, _, fields in records_plain(read_lines(data, "PropertyValueAliases.txt")):
        if fields[0] == "sc":
            codes[fields[2]] = fields[1]
            codes[fields[1]] = fields[1]
    return codes


def records_plain(lines):
    """The fields of every data line of a file whose first field is no code range."""
    for line in lines:
        body = line.split("#", 1)[0].strip()
        if body:
            yield None, None, [field.strip() for field in body.split(";")]


class TCharacterData:
    """What the display tables need from UnicodeData.txt: canonical decompositions, combining
    classes, general categories and decimal digit values."""

    def __init__(self, data):
        self.single, self.ccc, self.category, self.digit = {}, {}, {}, {}
        lines = read_lines(data, "UnicodeData.txt")
        pending = None
        for line in lines:
            fields = line.split(";")
            c = int(fields[0], 16)
            if fields[1].endswith(", Last>") and pending is not None:
                for d in range(pending + 1, c + 1):
                    self.category[d] = fields[2]
                pending = None
            elif fields[1].endswith(", First>"):
                pending = c
            self.category[c] = fields[2]
            if fields[3] != "0":
                self.ccc[c] = int(fields[3])
            if fields[5] and not fields[5].startswith("<"):
                self.single[c] = tuple(int(x, 16) for x in fields[5].split())
            if fields[2] == "Nd":
                self.digit[c] = int(fields[6])

    def decompose(self, c, out):
        s = c - HANGUL_FIRST
        if 0 <= s < HANGUL_COUNT:
            out.append(0x1100 + s // 588)
            out.append(0x1161 + (s % 588) // 28)
            if s % 28:
                out.append(0x11A7 + s % 28)
        elif c in self.single:
            for part in self.single[c]:
                self.decompose(part, out)
        else:
            out.append(c)

    def nfd(self, text):
        out = []
        for c in text:
            self.decompose(c, out)
        # Canonical ordering: each run of non-starters, stably by class.
        j = 0
        while j < len(out):
            if self.ccc.get(out[j], 0) == 0:
                j += 1
                continue
            k = j
            while k < len(out) and self.ccc.get(out[k], 0) != 0:
                k += 1
            out[j:k] = sorted(out[j:k], key=lambda x: self.ccc[x])
            j = k
        return tuple(out)


def generate_security(data):
    version = security_versions(data)
    codes = script_codes(data)
    script = [codes[value] if value else "Zzzz"
              for value in property_values(data, "Scripts.txt")]
    extensions = {}
    for first, last, fields in records(read_lines(data, "ScriptExtensions.txt")):
        for c in range(first, last + 1):
            extensions[c] = tuple(fields[0].split())
    names = sorted(set(script) - {"Zyyy", "Zinh"} | {"Hanb", "Jpan", "Kore"})
    if len(names) > 64 * SCRIPT_WORDS:
        raise DataError("more scripts than a script set holds")
    number = {name: k for k, name in enumerate(names)}
    every = (1 << len(names)) - 1

    def own_set(c):
        values = extensions.get(c, (script[c],))
        if values in (("Zyyy",), ("Zinh",)):
            return every
        bits = 0
        for value in values:
            if value not in number:
                raise DataError(f"ScriptExtensions.txt: {c:04X} names an unknown script")
            bits |= 1 << number[value]
            for extra in AUGMENTED.get(value, ()):
                bits |= 1 << number[extra]
        return bits

    allowed = [value == "Allowed" for value in
               property_values(data, "security/IdentifierStatus.txt")]
    types = [0] * CODE_POINTS
    lines = read_lines(data, "security/IdentifierType.txt")
    for first, last, fields in records(lines):
        bits = 0
        for value in fields[0].split():
            if value not in IDENTIFIER_TYPES:
                raise DataError(f"IdentifierType.txt: unknown type {value}")
            bits |= 1 << IDENTIFIER_TYPES.index(value)
        types[first:last + 1] = [bits] * (last - first + 1)
    missing = 1 << IDENTIFIER_TYPES.index("Not_Character")
    listed = set()
    for first, last, _ in records(lines):
        listed.update(range(first, last + 1))
    types = [types[c] if c in listed else missing for c in range(CODE_POINTS)]
    ignorable = property_values(data, "DerivedCoreProperties.txt",
                                "Default_Ignorable_Code_Point")
    soft_dotted = property_values(data, "PropList.txt", "Soft_Dotted")
    chars = TCharacterData(data)

    prototypes = {}
    for first, last, fields in records(read_lines(data, "security/confusables.txt")):
        if first != last or fields[1] != "MA":
            raise DataError("confusables.txt: a line that is not one MA mapping")
        prototypes[first] = tuple(int(x, 16) for x in fields[0].split())

    # The skeleton of ASCII text is read character by character (Security.cpp): every
    # prototype of an ASCII character is made of starters that NFD leaves as they are.
    for c in range(0x80):
        for x in prototypes.get(c, ()):
            if chars.ccc.get(x, 0) != 0 or chars.nfd((x,)) != (x,) or ignorable[x]:
                raise DataError(f"the prototype of {c:04X} is not its own NFD")

    def skeleton(text):
        text = [c for c in chars.nfd(text) if not ignorable[c]]
        return chars.nfd([x for c in text for x in prototypes.get(c, (c,))])

    # The scripts in which each skeleton can be written with one allowed character: those
    # of the characters that have it, Common and Inherited ones left out.
    studied = sorted({c for c in range(CODE_POINTS) if allowed[c]} | set(prototypes))
    skeletons = {c: skeleton((c,)) for c in studied}
    writable = {}
    for c in studied:
        if allowed[c] and own_set(c) != every:
            writable[skeletons[c]] = writable.get(skeletons[c], 0) | own_set(c)
    digit_skeletons = {skeletons[c] for c in range(ord("0"), ord("9") + 1)}
    punctuation = {(ord("/"),), (ord("."),), (ord("-"),), (0xB7,)}

    sets, set_index = [every], {every: 0}
    rows, row_index, row_of = [], {}, [0] * CODE_POINTS
    recommended = 0
    for c in range(CODE_POINTS):
        own = own_set(c)
        confusable = own if own == every else own | writable.get(skeletons.get(c), 0)
        flags = 0
        if allowed[c]:
            flags |= 1
        if ignorable[c]:
            flags |= 2
        if soft_dotted[c]:
            flags |= 4
        if chars.category.get(c, "Cn") in ("Mn", "Me"):
            flags |= 8
        if c in chars.digit:
            flags |= 16
        if c in chars.digit or skeletons.get(c) in digit_skeletons:
            flags |= 32
        if skeletons.get(c) in punctuation and (c,) not in punctuation:
            flags |= 64
        if chars.category.get(c, "Cn") in ("Mn", "Mc", "Me") or chars.nfd((c,)) != (c,):
            flags |= 128
        if types[c] & 1 << IDENTIFIER_TYPES.index("Recommended") and own != every:
            recommended |= own
        for bits in (own, confusable):
            if bits not in set_index:
                set_index[bits] = len(sets)
                sets.append(bits)
        row = (set_index[own], set_index[confusable], types[c], flags, chars.digit.get(c, 0))
        if row not in row_index:
            row_index[row] = len(rows)
            rows.append(row)
        row_of[c] = row_index[row]
    if len(rows) >= 1 << 16 or len(sets) >= 1 << 16:
        raise DataError("more than 65,536 security rows or script sets")
    # The augmented members count with the scripts they stand for.
    for name in ("Hanb", "Jpan", "Kore"):
        recommended |= 1 << number[name]

    security = TTrie(row_of, SECURITY_BITS, identity_prefix=0x80)
    # Each distinct prototype once, numbered from 1 in the order of its first character.
    pool = TPool()
    placed = {}
    for target in sorted(set(prototypes.values()), key=lambda m: (-len(m), m)):
        if len(target) >= 1 << PROTOTYPE_LENGTH_BITS:
            raise DataError("a prototype is too long")
        placed[target] = pool.place(utf16(target)) << PROTOTYPE_LENGTH_BITS | len(utf16(target))
    distinct, numbers = [0], {}
    values = [0] * CODE_POINTS
    for c, target in sorted(prototypes.items()):
        if target not in numbers:
            numbers[target] = len(distinct)
            distinct.append(placed[target])
        values[c] = numbers[target]
    if len(pool.text) >= 1 << (32 - PROTOTYPE_LENGTH_BITS):
        raise DataError("the prototype pool is too long")
    trie = TTrie(values, PROTOTYPE_BITS, limit=max(prototypes) + 1)

    def words(bits):
        return [bits >> (64 * k) & (1 << 64) - 1 for k in range(SCRIPT_WORDS)]

    w = TWriter()
    w.trie("Security", security, "Code point to the index of its row in SecurityRows.")
    w.bytes += 8 * len(rows)
    w.header.append(f"inline constexpr std::size_t SecurityRowCount = {len(rows)};")
    w.header.append("extern const TSecurityRow SecurityRows[SecurityRowCount];")
    w.header.append("")
    w.source.append("const TSecurityRow SecurityRows[SecurityRowCount] = {")
    for own, confusable, kinds, flags, digit in rows:
        w.source.append(f"    {{{own}, {confusable}, 0x{kinds:03X}, 0x{flags:02X}, {digit}}},")
    w.source.append("};")
    w.source.append("")
    w.bytes += 8 * SCRIPT_WORDS * len(sets)
    w.header.append("// The script sets that the rows name; set 0 holds every script.")
    w.header.append(f"inline constexpr std::size_t ScriptSetCount = {len(sets)};")
    w.header.append("extern const TScriptSet ScriptSets[ScriptSetCount];")
    w.source.append("const TScriptSet ScriptSets[ScriptSetCount] = {")
    for bits in sets:
        w.source.append("    {{" + ", ".join(f"0x{x:016X}" for x in words(bits)) + "}},")
    w.source.append("};")
    w.source.append("")
    w.header.append("// The scripts of characters whose Identifier_Type is Recommended.")
    w.header.append("inline constexpr TScriptSet RecommendedScripts = {{" +
                    ", ".join(f"0x{x:016X}" for x in words(recommended)) + "}};")
    w.header.append(f"inline constexpr std::size_t ScriptCount = {len(names)};")
    for name in NAMED_SCRIPTS:
        w.header.append(f"inline constexpr unsigned Script{name} = {number[name]};")
    w.header.append("")
    w.trie("Prototype", trie, "Code point to the number of its prototype, 0 when it has none.")
    w.header.append(f"inline constexpr unsigned PrototypeLengthBits = {PROTOTYPE_LENGTH_BITS};")
    w.array("Prototypes", "std::uint32_t", 4, distinct,
            "Each prototype as its offset in PrototypePool << PrototypeLengthBits | its length.")
    w.array("PrototypePool", "char16_t", 2, pool.values(),
            "The prototypes of confusables.txt in UTF-16, laid over each other where they can.")
    w.header.append("")

    total = w.bytes
    generated = [
        f"// Generated by {SCRIPT} from the Unicode Character Database {version}",
        "// and the Unicode security data of the same version. Do not edit: run the script.",
    ]
    flag_lines = []
    for k, (name, comment) in enumerate(SECURITY_FLAGS):
        flag_lines.append(f"  {name} = 0x{1 << k:02X},  // {comment}")
    type_lines = [f"  it{name.replace('_', '')} = 0x{1 << k:03X}," for k, name in
                  enumerate(IDENTIFIER_TYPES)]
    header = generated + [
        "// The tables behind SecurityData.h; their layout is stated there. Internal.",
        "#ifndef PUNYCODE_SRC_UNICODE_SECURITYTABLES_H",
        "#define PUNYCODE_SRC_UNICODE_SECURITYTABLES_H",
        "",
        "#include <cstddef>",
        "#include <cstdint>",
        "",
        "namespace PunyCode::Detail {",
        "",
        "// Laid out by the generator, one row a line.",
        "// clang-format off",
        f"// All the tables below take {total:,} bytes.",
        f"inline constexpr std::size_t SecurityTableBytes = {total};",
        "",
        "// A set of scripts, one bit per script numbered as the Script constants below.",
        "struct TScriptSet {",
        f"  std::uint64_t Words[{SCRIPT_WORDS}];",
        "};",
        "",
        "// The security properties of a code point.",
        "struct TSecurityRow {",
        "  std::uint16_t Scripts;            // its augmented Script_Extensions, in ScriptSets",
        "  std::uint16_t ConfusableScripts;  // and those of the allowed characters that look alike",
        "  std::uint16_t Types;              // TIdentifierType bits",
        "  std::uint8_t Flags;               // TSecurityFlag bits",
        "  std::uint8_t Digit;               // the value of a decimal digit",
        "};",
        "",
        "enum TSecurityFlag : std::uint8_t {",
    ] + flag_lines + [
        "};",
        "",
        "// Identifier_Type values (IdentifierType.txt), one bit each.",
        "enum TIdentifierType : std::uint16_t {",
    ] + type_lines + [
        "};",
        "",
    ] + w.header + [
        "// clang-format on",
        "",
        "}  // namespace PunyCode::Detail",
        "",
        "#endif  // PUNYCODE_SRC_UNICODE_SECURITYTABLES_H",
    ]
    source = source_lines(generated, total, version, data, ["unicode/SecurityTables.h"],
                          ["// clang-format off"] + w.source + ["// clang-format on", ""])
    return "\n".join(header) + "\n", "\n".join(source) + "\n", total


# IDNA2008: the derived property of RFC 5892 per code point, in the order of
# TIdna2008Category (unicode/Idna2008Data.h), and the few scripts that its contextual
# rules name, in the order of TContextScript. The trie's bits give the fewest bytes of 3 to
# 8 mid bits and 3 to 7 leaf bits on Unicode 17.0.0.
IDNA2008_BITS = (6, 4)
IDNA2008_CATEGORIES = ["PVALID", "CONTEXTJ", "CONTEXTO", "DISALLOWED", "UNASSIGNED"]
CONTEXT_SCRIPTS = ["Greek", "Hebrew", "Hiragana", "Katakana", "Han"]


def generate_idna2008(data):
    """Idna2008Tables.h and .cpp: a trie of the derived property and the runs of the
    scripts that the contextual rules read."""
    name = "idna/Idna2008.txt"
    versions = {file_version(data, name), file_version(data, "Scripts.txt")}
    if len(versions) != 1:
        raise DataError(f"Idna2008.txt and Scripts.txt are of different versions: {versions}")
    version = versions.pop()
    category = property_values(data, name)
    if None in category:
        raise DataError("Idna2008.txt leaves code points out")
    for value in set(category):
        if value not in IDNA2008_CATEGORIES:
            raise DataError(f"Idna2008.txt: unknown value {value}")
    values = [IDNA2008_CATEGORIES.index(value) for value in category]
    for c in range(0x80):
        lower = ord("a") <= c <= ord("z") or ord("0") <= c <= ord("9") or c == ord("-")
        if (values[c] == 0) != lower:
            raise DataError(f"Idna2008.txt: {c:04X} is not as the ASCII lookup assumes")
    trie = TTrie(values, IDNA2008_BITS, identity_prefix=0x80)

    script = property_values(data, "Scripts.txt")
    starts, kinds = [], []
    for c in range(CODE_POINTS):
        kind = CONTEXT_SCRIPTS.index(script[c]) + 1 if script[c] in CONTEXT_SCRIPTS else 0
        if not kinds or kinds[-1] != kind:
            starts.append(c)
            kinds.append(kind)
    runs = [start << 3 | kind for start, kind in zip(starts, kinds)]

    w = TWriter()
    w.trie("Idna2008", trie, "Code point to its TIdna2008Category.")
    w.header.append("")
    w.array("ContextScriptRuns", "std::uint32_t", 4, runs,
            "Runs of one TContextScript, sorted: the first code point << 3 | the script.")
    w.header.append("")
    total = w.bytes
    generated = [
        f"// Generated by {SCRIPT} from Idna2008.txt and Scripts.txt of the",
        f"// Unicode Character Database {version}. Do not edit: run the script.",
    ]
    header = generated + [
        "// The tables behind Idna2008Data.h; their layout is stated there. Internal.",
        "#ifndef PUNYCODE_SRC_UNICODE_IDNA2008TABLES_H",
        "#define PUNYCODE_SRC_UNICODE_IDNA2008TABLES_H",
        "",
        "#include <cstddef>",
        "#include <cstdint>",
        "",
        "namespace PunyCode::Detail {",
        "",
        f"// All the tables below take {total:,} bytes.",
        f"inline constexpr std::size_t Idna2008TableBytes = {total};",
        "",
    ] + w.header + [
        "}  // namespace PunyCode::Detail",
        "",
        "#endif  // PUNYCODE_SRC_UNICODE_IDNA2008TABLES_H",
    ]
    source = source_lines(generated, total, version, data, ["unicode/Idna2008Tables.h"],
                          w.source)
    return "\n".join(header) + "\n", "\n".join(source) + "\n", total


def main(argv):
    if len(argv) != 3:
        print("usage: make_unicode_tables.py DATA_DIR OUTPUT_DIR", file=sys.stderr)
        return 2
    data, output = argv[1], argv[2]
    try:
        header, source, total = generate(data)
        idna2008_header, idna2008_source, idna2008_total = generate_idna2008(data)
    except DataError as error:
        print(f"make_unicode_tables.py: {error}", file=sys.stderr)
        return 1
    try:
        security_header, security_source, security_total = generate_security(data)
    except DataError as error:
        print(f"make_unicode_tables.py: {error}", file=sys.stderr)
        return 1
    os.makedirs(output, exist_ok=True)
    for name, text in (("UnicodeTables.h", header), ("UnicodeTables.cpp", source),
                       ("SecurityTables.h", security_header),
                       ("SecurityTables.cpp", security_source),
                       ("Idna2008Tables.h", idna2008_header),
                       ("Idna2008Tables.cpp", idna2008_source)):
        with open(os.path.join(output, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print(f"make_unicode_tables.py: {total:,} bytes of tables, {security_total:,} more for"
          f" the display decision, {idna2008_total:,} for IDNA2008", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
