// The fast paths' arithmetic: 32-bit counters tested through 64-bit sums, division by the
// small divisors of the inner loops without a divide instruction, and bit counts. Each
// gives exactly the value of the plain operation. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_ARITHMETIC_H
#define PUNYCODE_SRC_CODEC_ARITHMETIC_H

#include <array>
#include <cstdint>

#include "base/Platform.h"
#include "codec/shared/Bootstring.h"

namespace PunyCode::Detail {

// The counters stay 32-bit as RFC 3492 section 6.4 assumes; a 64-bit sum or product is
// compared with MaxInt instead of dividing first, which is the same test as MulAddFits.
constexpr bool Fits32(std::uint64_t value) noexcept {
  return value <= MaxInt;
}

#if PUNYCODE_INT128
__extension__ using TUint128 = unsigned __int128;

// The high half of a 64 x 64-bit product.
constexpr std::uint64_t MulHigh(std::uint64_t a, std::uint64_t b) noexcept {
  return static_cast<std::uint64_t>((static_cast<TUint128>(a) * b) >> 64);
}
#endif

// Divisors below this bound have a reciprocal in the table: every Base - t of a digit, and
// the point counts of the paths that divide by them most.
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
#if PUNYCODE_INT128
  return static_cast<std::uint32_t>(MulHigh(Reciprocals[d], n));
#else
  return n / d;
#endif
}

// n / d for 1 <= d < Limit, a bound that the caller knows: without a divide instruction
// when it is below SmallDivisorLimit, and then for smaller d only above it.
template <std::uint32_t Limit = MaxInt>
constexpr std::uint32_t Divide(std::uint32_t n, std::uint32_t d) noexcept {
  if (Limit > SmallDivisorLimit && d >= SmallDivisorLimit) return n / d;
  return d == 1 ? n : DivideByTable(n, d);
}

// n / d for d >= 1 by a test alone where n < d: the quotients of long labels of few values,
// where the dividends are small counts and the divisor a point count that grows with the
// label, so that the division is rare and its test predictable.
constexpr std::uint32_t DivideRarely(std::uint32_t n, std::uint32_t d) noexcept {
  return n < d ? 0 : n / d;
}

// One divisor for a few divisions: its reciprocal is computed as soon as the divisor is
// known, so that each quotient later costs a multiply instead of a divide instruction in the
// chain of the dividends.
class TDivisor {
 public:
  explicit TDivisor(std::uint32_t d) noexcept : FD(d) {
#if PUNYCODE_INT128
    FReciprocal = d > 1 ? ~std::uint64_t{0} / d + 1 : 0;
#endif
  }
  std::uint32_t Value() const noexcept {
    return FD;
  }
  std::uint32_t Quotient(std::uint32_t n) const noexcept {
#if PUNYCODE_INT128
    return FD > 1 ? static_cast<std::uint32_t>(MulHigh(FReciprocal, n)) : n;
#else
    return n / FD;
#endif
  }

 private:
  std::uint32_t FD;
#if PUNYCODE_INT128
  std::uint64_t FReciprocal;  // ceil(2^64 / d), as in Reciprocals
#endif
};

// The number of set bits, inline: std::popcount calls a library routine where the POPCNT
// instruction is not known to be there, which the library never assumes.
constexpr std::uint32_t CountBits(std::uint64_t x) noexcept {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::uint32_t>((x * 0x0101010101010101u) >> 56);
}

// The bits set in each byte value, for masks of at most 16 bits.
inline constexpr std::array<std::uint8_t, 256> ByteBits = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::uint32_t x = 1; x < table.size(); ++x)
    table[x] = static_cast<std::uint8_t>(table[x / 2] + x % 2);
  return table;
}();

constexpr std::uint32_t CountBits16(std::uint32_t x) noexcept {
  return std::uint32_t{ByteBits[x & 0xFF]} + ByteBits[x >> 8 & 0xFF];
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_ARITHMETIC_H
