// The Unicode character data that IDNA processing needs, looked up per code point, and the
// NFC normaliser. The tables behind these are generated from the Unicode Character Database
// and the IDNA mapping table (see UnicodeTables.cpp). Internal to the library.
#ifndef PUNYCODE_SRC_IDNA_UNICODEDATA_H
#define PUNYCODE_SRC_IDNA_UNICODEDATA_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CodePoints.h"

namespace PunyCode::Detail {

// The status of a code point in the IDNA mapping table (UTS #46 section 5).
enum TIdnaStatus : std::uint8_t {
  isValid,
  isMapped,
  isDeviation,  // valid, but mapped under transitional processing
  isIgnored,    // removed: mapped to nothing
  isDisallowed,
};

// A code point's row of the IDNA mapping table.
struct TIdnaMapping {
  TIdnaStatus Status;
  // isMapped: the replacement, never empty; isDeviation: the transitional replacement, which
  // may be empty; otherwise empty.
  std::u32string_view Mapping;
};

// Any 32-bit value: surrogates and values above 0x10FFFF are disallowed.
[[nodiscard]] TIdnaMapping IdnaMappingOf(char32_t c) noexcept;

// Bidi_Class, with the classes that the Bidi rule (RFC 5893 section 2) does not name merged
// into bcOther.
enum TBidiClass : std::uint8_t {
  bcL,
  bcR,
  bcAL,
  bcAN,
  bcEN,
  bcES,
  bcCS,
  bcET,
  bcON,
  bcBN,
  bcNSM,
  bcOther,  // B, S, WS, LRE, LRO, RLE, RLO, PDF, LRI, RLI, FSI, PDI
};

// Joining_Type (as DerivedJoiningType.txt gives it, T included).
enum TJoiningType : std::uint8_t {
  jtNonJoining,   // U
  jtLeft,         // L
  jtRight,        // R
  jtDual,         // D
  jtTransparent,  // T
  jtCausing,      // C
};

// The properties that the validity criteria read, in one lookup.
struct TCharProps {
  TIdnaStatus Status;
  TBidiClass Bidi;
  TJoiningType Joining;
  std::uint8_t CombiningClass;  // Canonical_Combining_Class; 9 is Virama
  bool IsMark;                  // General_Category Mn, Mc or Me
};

// Any 32-bit value; unassigned code points get the defaults of the data files' @missing lines.
[[nodiscard]] TCharProps CharPropsOf(char32_t c) noexcept;

// True when text is certainly in NFC: the quick check (NFC_QC) says Yes for every code point
// and the combining classes of each run of non-starters do not descend. False means
// "maybe not": only normalising tells.
[[nodiscard]] bool IsNfcQuick(std::u32string_view text) noexcept;

// True when text is in NFC; quick for text that passes IsNfcQuick.
[[nodiscard]] bool IsNfc(std::u32string_view text);

// Puts text[from ..] into NFC, in place: canonical decomposition (Hangul by algorithm),
// canonical ordering, canonical composition with the composition exclusions. Text that
// passes IsNfcQuick is left as it is at the cost of that check.
void NormalizeToNfc(TCodePoints& text, std::size_t from = 0);

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_IDNA_UNICODEDATA_H
