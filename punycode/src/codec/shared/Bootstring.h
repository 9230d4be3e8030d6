// The Bootstring parameters that make Punycode (RFC 3492 section 5) and the small pure
// functions that every path of the encoder and decoder shares, bias adaptation as the RFC
// writes it among them. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_BOOTSTRING_H
#define PUNYCODE_SRC_CODEC_BOOTSTRING_H

#include <cstdint>

namespace PunyCode::Detail {

inline constexpr std::uint32_t Base = 36;
inline constexpr std::uint32_t TMin = 1;
inline constexpr std::uint32_t TMax = 26;
inline constexpr std::uint32_t Skew = 38;
inline constexpr std::uint32_t Damp = 700;
inline constexpr std::uint32_t InitialBias = 72;
inline constexpr std::uint32_t InitialN = 0x80;
inline constexpr char Delimiter = '-';

// All codec arithmetic is on 32-bit unsigned counters, as RFC 3492 section 6.4 assumes;
// this is the bound of every overflow test.
inline constexpr std::uint32_t MaxInt = 0xFFFFFFFF;

// True when a + b * c stays within 32 bits (c > 0). Every overflow test of the codec is
// this one test, made before the arithmetic so that nothing ever wraps.
constexpr bool MulAddFits(std::uint32_t a, std::uint32_t b, std::uint32_t c) noexcept {
  return b <= (MaxInt - a) / c;
}

// True for "A" to "Z" only: the case flag that a basic letter or a digit carries.
constexpr bool Flagged(std::uint32_t c) noexcept {
  return c - 0x41u < 26u;
}

// The digit value of c: "0"-"9" give 26-35, "A"-"Z" and "a"-"z" give 0-25, and any
// other value gives Base, the mark of a character that is not a digit.
constexpr std::uint32_t DecodeDigit(std::uint32_t c) noexcept {
  if (c - 0x30u < 10u) return c - 22u;
  if (c - 0x41u < 26u) return c - 0x41u;
  if (c - 0x61u < 26u) return c - 0x61u;
  return Base;
}

// The character of digit d (below 36): "a"-"z" for 0-25, "0"-"9" for 26-35; upper case
// when flag is set, which callers do only for a last digit, and that is always a letter.
constexpr char EncodeDigit(std::uint32_t d, bool flag) noexcept {
  return static_cast<char>(d + 22u + 75u * (d < 26u) - 32u * static_cast<std::uint32_t>(flag));
}

// A basic code point as the encoder writes it under a case flag: letters in upper case
// for flag 1 and in lower case for flag 0, everything else unchanged.
constexpr char EncodeBasic(std::uint32_t c, bool flag) noexcept {
  c -= static_cast<std::uint32_t>(c - 0x61u < 26u) << 5;
  c += static_cast<std::uint32_t>(!flag && c - 0x41u < 26u) << 5;
  return static_cast<char>(c);
}

// The threshold t of the digit at position k (36, 72, ...) under the current bias,
// clamped to [TMin, TMax] (RFC 3492 section 6.2).
constexpr std::uint32_t Threshold(std::uint32_t k, std::uint32_t bias) noexcept {
  if (k <= bias) return TMin;
  if (k >= bias + TMax) return TMax;
  return k - bias;
}

// The bound of section 6.1's loop: a delta above it is divided by Base - TMin once more.
inline constexpr std::uint32_t AdaptLimit = ((Base - TMin) * TMax) / 2;
static_assert(AdaptLimit == 455);

// Bias adaptation, RFC 3492 section 6.1, as written there. numPoints is never 0. The fast
// paths compute the same value by tables (FastAdapt.h).
constexpr std::uint32_t Adapt(std::uint32_t delta, std::uint32_t numPoints,
                              bool firstTime) noexcept {
  delta = firstTime ? delta / Damp : delta / 2;
  delta += delta / numPoints;
  std::uint32_t k = 0;
  // For any 32-bit delta this runs at most five times.
  while (delta > AdaptLimit) {
    delta /= Base - TMin;
    k += Base;
  }
  return k + (Base - TMin + 1) * delta / (delta + Skew);
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_BOOTSTRING_H
