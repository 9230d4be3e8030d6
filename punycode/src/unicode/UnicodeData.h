// The Unicode character data that IDNA processing needs, looked up per code point; the
// normaliser's interface is Nfc.h. The tables behind these are generated from the Unicode
// Character Database and the IDNA mapping table (see UnicodeTables.cpp). Internal to the
// library.
#ifndef PUNYCODE_SRC_UNICODE_UNICODEDATA_H
#define PUNYCODE_SRC_UNICODE_UNICODEDATA_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/CodePoints.h"
#include "unicode/UnicodeTables.h"

namespace PunyCode::Detail {

// TIdnaStatus, TBidiClass and TJoiningType come from UnicodeTables.h, whose generator stores
// the values by them.

// A code point's row of the IDNA mapping table.
struct TIdnaMapping {
  TIdnaStatus Status;
  // isMapped: the replacement, never empty; isDeviation: the transitional replacement, which
  // may be empty; otherwise empty.
  std::u32string_view Mapping;
};

// Any 32-bit value: surrogates and values above 0x10FFFF are disallowed.
[[nodiscard]] inline TIdnaMapping IdnaMappingOf(char32_t c) noexcept;

// The properties that the validity criteria read, in one lookup.
struct TCharProps {
  TIdnaStatus Status;
  TBidiClass Bidi;
  TJoiningType Joining;
  std::uint8_t CombiningClass;  // Canonical_Combining_Class; 9 is Virama
  bool IsMark;                  // General_Category Mn, Mc or Me
  bool NfcYes;                  // NFC_Quick_Check is Yes
};

// Any 32-bit value; unassigned code points get the defaults of the data files' @missing lines.
[[nodiscard]] inline TCharProps CharPropsOf(char32_t c) noexcept;

// The lookups are inline, so that they inline into the loops over a name's code points; the
// tables are UnicodeTables.cpp's. Each table is a three-stage trie: the top stage, indexed
// by c >> (MidBits + LeafBits), gives the offset of a block of the mid stage; that entry,
// indexed by the next MidBits bits, gives the offset of a block of the leaf stage, indexed
// by the low LeafBits bits. Identical blocks are stored once, and blocks overlap where the
// end of one matches the start of the next.
template <unsigned MidBits, unsigned LeafBits, class TTop, class TMid>
[[nodiscard]] constexpr std::uint32_t TrieLeafOffset(const TTop* top, const TMid* mid,
                                                     char32_t c) noexcept {
  const std::uint32_t block =
      mid[top[c >> (MidBits + LeafBits)] + ((c >> LeafBits) & ((1u << MidBits) - 1))];
  return block + (c & ((1u << LeafBits) - 1));
}

// The properties of c, with those of the normaliser.
[[nodiscard]] inline const TPropsRow& PropsRowOf(char32_t c) noexcept {
  // The leaf stage begins with the rows of U+0000..U+007F, in order.
  if (c < 0x80) return PropsRows[PropsLeaf[c]];
  if (c > 0x10FFFF) return PropsRows[PropsRowBeyond];
  return PropsRows[PropsLeaf[TrieLeafOffset<PropsMidBits, PropsLeafBits>(PropsTop, PropsMid, c)]];
}

inline TIdnaMapping IdnaMappingOf(char32_t c) noexcept {
  if (c < 0x80) {
    // The generator checks that A-Z map to a-z and the rest of ASCII is valid.
    if (c - U'A' < 26) return {isMapped, {MappingPool + AsciiLowerOffset + (c - U'A'), 1}};
    return {isValid, {}};
  }
  const auto status = static_cast<TIdnaStatus>(PropsRowOf(c).Status);
  if (status != isMapped && status != isDeviation) return {status, {}};
  // Only mapped code points are looked up, and all of them lie below MappingLimit.
  const std::uint32_t value =
      MappingLeaf[TrieLeafOffset<MappingMidBits, MappingLeafBits>(MappingTop, MappingMid, c)];
  const char32_t* mapping = MappingPool + (value >> 3);
  std::size_t length = value & 7;
  if (length == MappingLongLength) length = mapping[-1];
  return {status, {mapping, length}};
}

inline TCharProps CharPropsOf(char32_t c) noexcept {
  const TPropsRow& row = PropsRowOf(c);
  return {static_cast<TIdnaStatus>(row.Status),
          static_cast<TBidiClass>(row.Bidi),
          static_cast<TJoiningType>(row.Joining),
          row.CombiningClass,
          (row.Flags & pfMark) != 0,
          (row.Flags & (pfQcNo | pfQcMaybe)) == 0};
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_UNICODE_UNICODEDATA_H
