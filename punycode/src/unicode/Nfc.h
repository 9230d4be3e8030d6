// The normaliser (Nfc.cpp): NFC and NFD of code points, on the tables of UnicodeData.h.
// Internal to the library.
#ifndef PUNYCODE_SRC_UNICODE_NFC_H
#define PUNYCODE_SRC_UNICODE_NFC_H

#include <cstddef>
#include <string_view>

#include "text/CodePoints.h"

namespace PunyCode::Detail {

// True when text is certainly in NFC: the quick check (NFC_QC) says Yes for every code point
// and the combining classes of each run of non-starters do not descend. False means
// "maybe not": only normalising tells.
[[nodiscard]] bool IsNfcQuick(std::u32string_view text) noexcept;

// True when text is in NFC; quick for text that passes IsNfcQuick. Allocates nothing when
// the text and its normal form both fit TCodePoints::InlineCapacity.
[[nodiscard]] bool IsNfc(std::u32string_view text);
// The same, normalising in the spare room of room (past its size), which stays as it is, or
// on the heap when that is short: for a text of a large buffer, so that the stack holds one.
[[nodiscard]] bool IsNfc(std::u32string_view text, TCodePointBuffer& room);

// Puts text[from ..] into NFC, in place: canonical decomposition (Hangul by algorithm),
// canonical ordering, canonical composition with the composition exclusions. Text that
// passes IsNfcQuick is left as it is at the cost of that check. Allocates nothing when the
// normal form fits text's room and the part that needs normalising (from the last starter
// that passes the quick check) fits TCodePoints::InlineCapacity, as a whole text of that
// length does; a text of larger room (a mapped name) lends its spare room instead, and
// allocates nothing while that holds five times the part.
void NormalizeToNfc(TCodePointBuffer& text, std::size_t from = 0);

// Puts text[from ..] into NFD, in place: canonical decomposition and canonical ordering, as
// above. Allocates nothing when the text and its normal form both fit
// TCodePoints::InlineCapacity.
void NormalizeToNfd(TCodePoints& text, std::size_t from = 0);

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_UNICODE_NFC_H
