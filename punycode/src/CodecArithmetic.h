// Division by the small divisors of the codec's inner loops without a divide instruction,
// and bias adaptation built on it. The results are exactly those of plain division and of
// Adapt in Primitives.h; the divisions cost most of a short label's time otherwise.
// Internal to the library.
#ifndef PUNYCODE_SRC_CODECARITHMETIC_H
#define PUNYCODE_SRC_CODECARITHMETIC_H

#include <array>
#include <cstdint>

#include "Primitives.h"

namespace PunyCode::Detail {

#if defined(__SIZEOF_INT128__)
__extension__ using TUint128 = unsigned __int128;

// The high half of a 64 x 64-bit product.
constexpr std::uint64_t MulHigh(std::uint64_t a, std::uint64_t b) noexcept {
  return static_cast<std::uint64_t>((static_cast<TUint128>(a) * b) >> 64);
}
#endif

// Divisors up to this bound have a reciprocal in the table; 257 covers the point counts
// of the short paths and every 36 - t of a digit.
inline constexpr std::uint32_t SmallDivisorLimit = 257;

// For d >= 2, ceil(2^64 / d): then n / d is the high half of n * M for every 32-bit n
// (Lemire, Kaser and Kurz, "Faster remainder by direct computation", 2019).
inline constexpr std::array<std::uint64_t, SmallDivisorLimit> Reciprocals = [] {
  std::array<std::uint64_t, SmallDivisorLimit> table{};
  for (std::uint32_t d = 2; d < table.size(); ++d)
    table[d] = ~std::uint64_t{0} / d + 1;
  return table;
}();

// n / d for 2 <= d < SmallDivisorLimit, from the reciprocal table alone.
constexpr std::uint32_t DivideByTable(std::uint32_t n, std::uint32_t d) noexcept {
#if defined(__SIZEOF_INT128__)
  return static_cast<std::uint32_t>(MulHigh(Reciprocals[d], n));
#else
  return n / d;
#endif
}

// n / d for 1 <= d; without a divide instruction when d < SmallDivisorLimit.
constexpr std::uint32_t DivideSmall(std::uint32_t n, std::uint32_t d) noexcept {
  if (d < SmallDivisorLimit) return d == 1 ? n : DivideByTable(n, d);
  return n / d;
}

// The last step of Adapt for the values it can reach there (at most 455), as a table.
inline constexpr std::array<std::uint8_t, ((Base - TMin) * TMax) / 2 + 1> AdaptTail = [] {
  std::array<std::uint8_t, ((Base - TMin) * TMax) / 2 + 1> table{};
  for (std::uint32_t d = 0; d < table.size(); ++d) {
    table[d] = static_cast<std::uint8_t>((Base - TMin + 1) * d / (d + Skew));
  }
  return table;
}();

// Adapt of Primitives.h (RFC 3492 section 6.1), the same value for every argument.
constexpr std::uint32_t AdaptFast(std::uint32_t delta, std::uint32_t numPoints,
                                  bool firstTime) noexcept {
  delta = firstTime ? delta / Damp : delta / 2;
  delta += DivideSmall(delta, numPoints);
  std::uint32_t k = 0;
  while (delta > ((Base - TMin) * TMax) / 2) {
    delta /= Base - TMin;
    k += Base;
  }
  return k + AdaptTail[delta];
}

// Bias adaptation for fewer than SmallDivisorLimit points, the same value as Adapt.
constexpr std::uint32_t AdaptBounded(std::uint32_t delta, std::uint32_t numPoints,
                                     bool firstTime) noexcept {
  delta = firstTime ? delta / Damp : delta / 2;
#if defined(__SIZEOF_INT128__)
  delta +=
      numPoints == 1 ? delta : static_cast<std::uint32_t>(MulHigh(Reciprocals[numPoints], delta));
#else
  delta += delta / numPoints;
#endif
  std::uint32_t k = 0;
  while (delta > ((Base - TMin) * TMax) / 2) {
    delta /= Base - TMin;
    k += Base;
  }
  return k + AdaptTail[delta];
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODECARITHMETIC_H
