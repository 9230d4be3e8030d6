// The Unicode data that IDNA2008 reads beyond what UnicodeData.h gives: the derived property
// of RFC 5892 per code point, and the scripts that its contextual rules name. The tables are
// generated from Idna2008.txt and Scripts.txt (see Idna2008Tables.cpp). Internal.
#ifndef PUNYCODE_SRC_UNICODE_IDNA2008DATA_H
#define PUNYCODE_SRC_UNICODE_IDNA2008DATA_H

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "unicode/Idna2008Tables.h"
#include "unicode/UnicodeData.h"

namespace PunyCode::Detail {

// The derived property (RFC 5892 section 2), in the order of the generator's list.
enum TIdna2008Category : std::uint8_t {
  icPvalid,
  icContextJ,  // valid only where a joiner rule allows it
  icContextO,  // valid only where another contextual rule allows it
  icDisallowed,
  icUnassigned,
};

// Any 32-bit value: surrogates and values above 0x10FFFF are disallowed.
[[nodiscard]] inline TIdna2008Category Idna2008CategoryOf(char32_t c) noexcept {
  // The leaf stage begins with the values of U+0000..U+007F, in order.
  if (c < 0x80) return static_cast<TIdna2008Category>(Idna2008Leaf[c]);
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return icDisallowed;
  return static_cast<TIdna2008Category>(
      Idna2008Leaf[TrieLeafOffset<Idna2008MidBits, Idna2008LeafBits>(Idna2008Top, Idna2008Mid, c)]);
}

// The scripts that the contextual rules of RFC 5892 appendix A test, and csOther for the rest.
enum TContextScript : std::uint8_t {
  csOther,
  csGreek,
  csHebrew,
  csHiragana,
  csKatakana,
  csHan,
};

// The Script property of c, as far as the contextual rules need it. This is the one place
// that reads scripts, so that a full script lookup can later take its place.
[[nodiscard]] inline TContextScript ContextScriptOf(char32_t c) noexcept {
  // The run that holds c is the last one starting at or before it; the first starts at 0.
  const std::uint32_t key = static_cast<std::uint32_t>(std::min<char32_t>(c, 0x10FFFF)) << 3 | 7;
  const std::uint32_t* run =
      std::upper_bound(std::begin(ContextScriptRuns), std::end(ContextScriptRuns), key) - 1;
  return static_cast<TContextScript>(*run & 7);
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_UNICODE_IDNA2008DATA_H
