// What each code-unit type of the codec holds and what it refuses. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_UNITRULES_H
#define PUNYCODE_SRC_CODEC_UNITRULES_H

#include <cstdint>

namespace PunyCode::Detail {

template <class TUnit>
struct TUnitRules;

template <>
struct TUnitRules<char16_t> {
  // A decoded value above this is refused rather than truncated to its low 16 bits,
  // which would forge ASCII, full stops and zero units inside a label.
  static constexpr std::uint32_t MaxValue = 0xFFFF;
  // Every 16-bit value is encoded, surrogates included.
  static constexpr bool IsScalarValueOnly = false;
};

template <>
struct TUnitRules<char32_t> {
  static constexpr std::uint32_t MaxValue = 0x10FFFF;
  static constexpr bool IsScalarValueOnly = true;
};

constexpr bool IsSurrogate(std::uint32_t value) noexcept {
  return value - 0xD800u < 0x800u;
}

// True for an input value that the encoder refuses with pcBadInput.
template <class TUnit>
constexpr bool IsRefused(std::uint32_t c) noexcept {
  if constexpr (TUnitRules<TUnit>::IsScalarValueOnly) {
    return c > TUnitRules<TUnit>::MaxValue || IsSurrogate(c);
  } else {
    return false;
  }
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_UNITRULES_H
