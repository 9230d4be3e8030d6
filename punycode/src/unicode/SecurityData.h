// The Unicode security data that the display decision reads (UTS #39 and the script
// properties), looked up per code point. The tables behind these are generated from the
// Unicode data files (see SecurityTables.cpp). Internal to the library.
#ifndef PUNYCODE_SRC_UNICODE_SECURITYDATA_H
#define PUNYCODE_SRC_UNICODE_SECURITYDATA_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "unicode/SecurityTables.h"
#include "unicode/UnicodeData.h"

namespace PunyCode::Detail {

// Set operations on script sets; set 0 of ScriptSets is the set of every script, which
// Common and Inherited characters have.
[[nodiscard]] constexpr TScriptSet Intersect(const TScriptSet& a, const TScriptSet& b) noexcept {
  TScriptSet result{};
  for (std::size_t k = 0; k < 3; ++k)
    result.Words[k] = a.Words[k] & b.Words[k];
  return result;
}
[[nodiscard]] constexpr bool IsEmpty(const TScriptSet& a) noexcept {
  return (a.Words[0] | a.Words[1] | a.Words[2]) == 0;
}
[[nodiscard]] constexpr bool Contains(const TScriptSet& a, unsigned script) noexcept {
  return (a.Words[script >> 6] >> (script & 63) & 1) != 0;
}
[[nodiscard]] constexpr bool Intersects(const TScriptSet& a, const TScriptSet& b) noexcept {
  return !IsEmpty(Intersect(a, b));
}
[[nodiscard]] constexpr TScriptSet Without(TScriptSet a, unsigned script) noexcept {
  a.Words[script >> 6] &= ~(std::uint64_t{1} << (script & 63));
  return a;
}
[[nodiscard]] constexpr TScriptSet ScriptSetOf(unsigned script) noexcept {
  TScriptSet result{};
  result.Words[script >> 6] = std::uint64_t{1} << (script & 63);
  return result;
}
[[nodiscard]] constexpr bool operator==(const TScriptSet& a, const TScriptSet& b) noexcept {
  return a.Words[0] == b.Words[0] && a.Words[1] == b.Words[1] && a.Words[2] == b.Words[2];
}
inline constexpr std::uint16_t EveryScript = 0;

// The security row of any 32-bit value; values above U+10FFFF get that of an unassigned
// code point (restricted, of the Unknown script).
[[nodiscard]] inline const TSecurityRow& SecurityRowOf(char32_t c) noexcept {
  // The leaf stage begins with the rows of U+0000..U+007F, in order.
  if (c < 0x80) return SecurityRows[SecurityLeaf[c]];
  if (c > 0x10FFFF) c = 0x10FFFF;
  return SecurityRows[SecurityLeaf[TrieLeafOffset<SecurityMidBits, SecurityLeafBits>(
      SecurityTop, SecurityMid, c)]];
}

// The prototype of c in confusables.txt, in UTF-16; empty when c is its own prototype.
[[nodiscard]] inline std::u16string_view PrototypeOf(char32_t c) noexcept {
  if (c >= PrototypeLimit) return {};
  const std::uint16_t number = PrototypeLeaf[TrieLeafOffset<PrototypeMidBits, PrototypeLeafBits>(
      PrototypeTop, PrototypeMid, c)];
  if (number == 0) return {};
  const std::uint32_t value = Prototypes[number];
  return {PrototypePool + (value >> PrototypeLengthBits),
          value & ((1u << PrototypeLengthBits) - 1)};
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_UNICODE_SECURITYDATA_H
