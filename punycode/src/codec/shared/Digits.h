// The digits of section 6's variable-length integers for every fast path: their thresholds
// and characters by table, the one writer of a delta's digits, and the one step that adds a
// digit to a number being read. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_DIGITS_H
#define PUNYCODE_SRC_CODEC_DIGITS_H

#include <algorithm>
#include <array>
#include <cstdint>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"

namespace PunyCode::Detail {

// The thresholds of a number's digits (RFC 3492 section 6.2) under each bias: row bias,
// column j for k = 36 * (j + 1). Adapt never returns more than 204.
inline constexpr std::uint32_t ThresholdRows = 256;
inline constexpr std::uint32_t ThresholdColumns = 16;
inline constexpr auto Thresholds = [] {
  std::array<std::array<std::uint8_t, ThresholdColumns>, ThresholdRows> table{};
  for (std::uint32_t bias = 0; bias < ThresholdRows; ++bias) {
    for (std::uint32_t j = 0; j < ThresholdColumns; ++j)
      table[bias][j] = static_cast<std::uint8_t>(Threshold(Base * (j + 1), bias));
  }
  return table;
}();
static_assert(Adapt(MaxInt, 1, false) < ThresholdRows && InitialBias < ThresholdRows);

// Row bias, column k: the largest number that takes at most k + 1 digits under that bias
// (MaxInt where every 32-bit number does), so a number's digit count is one plus the
// bounds it passes.
inline constexpr std::uint32_t DigitBoundColumns = 10;
inline constexpr auto DigitBounds = [] {
  std::array<std::array<std::uint32_t, DigitBoundColumns>, ThresholdRows> table{};
  for (std::uint32_t bias = 0; bias < ThresholdRows; ++bias) {
    std::uint64_t bound = 0;
    std::uint64_t weight = 1;
    for (std::uint32_t k = 0; k < DigitBoundColumns; ++k) {
      const std::uint32_t t = Threshold(Base * (k + 1), bias);
      bound += t * weight;  // the smallest number of k + 2 digits
      table[bias][k] = static_cast<std::uint32_t>(std::min<std::uint64_t>(bound - 1, MaxInt));
      weight *= Base - t;
    }
  }
  return table;
}();

// The most digits that a number below limit takes under any bias.
constexpr std::uint32_t MostDigits(std::uint64_t limit) {
  std::uint32_t most = 1;
  for (const auto& bounds : DigitBounds) {
    std::uint32_t digits = 1;
    for (const std::uint32_t bound : bounds)
      digits += bound + std::uint64_t{1} < limit;
    most = std::max(most, digits);
  }
  return most;
}

// A 32-bit number takes at most ten digits: each but the last multiplies the weight by 10
// at least. The columns reach past them, so a count of them is a count of digits.
inline constexpr std::uint32_t MaxDigits = MostDigits(std::uint64_t{MaxInt} + 1);
static_assert(MaxDigits == 10 && MaxDigits < DigitBoundColumns + 1 &&
              DigitBoundColumns < ThresholdColumns);

// EncodeDigit as a table.
inline constexpr std::array<char, Base> DigitChars = [] {
  std::array<char, Base> chars{};
  for (std::uint32_t d = 0; d < Base; ++d)
    chars[d] = EncodeDigit(d, false);
  return chars;
}();

// DecodeDigit as a table, one load per character.
inline constexpr std::array<std::uint8_t, 256> DigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  for (std::uint32_t c = 0; c < values.size(); ++c)
    values[c] = static_cast<std::uint8_t>(DecodeDigit(c));
  return values;
}();

// The digits of q under bias, for a q that takes at most Most of them: one plus the
// bounds it passes, without a branch.
template <std::uint32_t Most = MaxDigits>
PUNYCODE_ALWAYS_INLINE std::uint32_t DigitCount(std::uint32_t q, std::uint32_t bias) noexcept {
  const std::uint32_t* bounds = DigitBounds[bias].data();
  std::uint32_t digits = 1;
#pragma GCC unroll 10
  for (std::uint32_t k = 0; k + 1 < Most; ++k)
    digits += q > bounds[k];
  return digits;
}

// Writes q's digits at output + out, least significant first (section 6.3), and steps out
// past them; q takes at most Most digits.
template <std::uint32_t Most = MaxDigits>
PUNYCODE_ALWAYS_INLINE void WriteDigits(std::uint32_t q, std::uint32_t bias, bool flag,
                                        char* output, std::uint32_t& out) noexcept {
  const std::uint8_t* thresholds = Thresholds[bias].data();
  // The last of Most digits is below its threshold, so the loop ends before it.
#pragma GCC unroll 10
  for (std::uint32_t j = 0; j + 1 < Most; ++j) {
    const std::uint32_t t = thresholds[j];
    if (q < t) break;
    const std::uint32_t rest = q - t;
    q = DivideByTable(rest, Base - t);
    output[out++] = DigitChars[t + rest - q * (Base - t)];
  }
  // A last digit is below t, at most 26, so a letter, which the flag can raise.
  output[out++] = static_cast<char>(DigitChars[q] - (flag ? 0x20 : 0));
}

// The digits of q that fit before the capacity, when not all of them do: the in-place loop
// writes those before it fails. None of them is the last.
[[gnu::noinline]] inline TPunycodeStatus WriteDigitsThatFit(std::uint32_t q, std::uint32_t bias,
                                                            std::uint32_t out,
                                                            std::uint32_t capacity,
                                                            char* output) noexcept {
  const std::uint8_t* thresholds = Thresholds[bias].data();
  for (std::uint32_t j = 0; out < capacity; ++j) {
    const std::uint32_t t = thresholds[j];
    const std::uint32_t rest = q - t;
    q = DivideByTable(rest, Base - t);
    output[out++] = DigitChars[t + rest - q * (Base - t)];
  }
  return pcBigOutput;
}

// One delta of the encoder: measuring counts its digits, writing writes them. The tests are
// the in-place loop's, made once for the whole number: pcBigOutput when the digits do not fit
// the capacity, pcOverflow when the length counter would pass MaxInt (measuring only: a
// writing call's capacity is below it). Bounded: the label is too short for the length to
// reach MaxInt.
template <bool Writing, std::uint32_t Most = MaxDigits, bool Bounded = false>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus EmitDelta(std::uint32_t q, std::uint32_t bias, bool flag,
                                                 std::uint32_t& out, std::uint32_t capacity,
                                                 char* output) noexcept {
  if constexpr (Writing) {
    if (capacity - out < Most && DigitCount<Most>(q, bias) > capacity - out) {
      return WriteDigitsThatFit(q, bias, out, capacity, output);
    }
    WriteDigits<Most>(q, bias, flag, output, out);
  } else {
    const std::uint32_t digits = DigitCount<Most>(q, bias);
    if (!Bounded && digits > MaxInt - out) return pcOverflow;
    out += digits;
  }
  return pcSuccess;
}

// Adds one digit of a number (section 6.2) to i, with the in-place loop's tests in its
// order: bad input for a char that is not a digit, overflow where i or the weight w would
// pass 32 bits. last: the digit, below its threshold t, ends the number.
PUNYCODE_ALWAYS_INLINE TPunycodeStatus AddDigit(std::uint32_t digit, std::uint32_t t,
                                                std::uint32_t& i, std::uint32_t& w,
                                                bool& last) noexcept {
  if (digit >= Base) return pcBadInput;
  const std::uint64_t sum = i + std::uint64_t{digit} * w;
  if (!Fits32(sum)) return pcOverflow;
  i = static_cast<std::uint32_t>(sum);
  last = digit < t;
  if (last) return pcSuccess;
  const std::uint64_t product = std::uint64_t{w} * (Base - t);
  if (!Fits32(product)) return pcOverflow;
  w = static_cast<std::uint32_t>(product);
  return pcSuccess;
}

// A number's first digits need no overflow test while i starts at most at UncheckedStart:
// each adds at most 35 times a weight of at most 35^j, and the weight after them is at most
// 35^6. The decoders' i starts at most at the count of positions, far below it.
inline constexpr std::uint32_t UncheckedDigits = 6;
inline constexpr std::uint32_t UncheckedStart = 1u << 31;
static_assert(UncheckedStart + 35ull * (1838265625ull - 1) / 34 <= MaxInt &&
              1838265625ull == 35ull * 35 * 35 * 35 * 35 * 35 && 1838265625ull <= MaxInt);

// The weight of each of those digits and of the next one under each bias: the product of
// Base - t over the digits before it.
inline constexpr auto DigitWeights = [] {
  std::array<std::array<std::uint32_t, UncheckedDigits + 2>, ThresholdRows> table{};
  for (std::uint32_t bias = 0; bias < ThresholdRows; ++bias) {
    std::uint32_t w = 1;
    for (std::uint32_t j = 0; j <= UncheckedDigits; ++j) {
      table[bias][j] = w;
      w *= Base - Thresholds[bias][j];
    }
  }
  return table;
}();

// Adds the number at text[in] to i and steps in past it (section 6.2), with the in-place
// loop's tests in its order. Padded: an on-stack text, of at most OnStackLimit chars and so
// i, followed by a zero, which fails as bad input as the end of the text does, so no test of
// the end is needed; otherwise end is the text's length. First: the first number, under the
// initial bias, whose thresholds and weights are then constants. Read: digits of the number
// added to i already, none of them the last.
template <bool Padded, bool First = false, std::uint32_t Read = 0>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus ReadNumber(const unsigned char* text, std::uint32_t& in,
                                                  std::uint32_t end, std::uint32_t& i,
                                                  std::uint32_t bias) noexcept {
  const std::uint8_t* thresholds = Thresholds[First ? InitialBias : bias].data();
  const std::uint32_t* weights = DigitWeights[First ? InitialBias : bias].data();
  static_assert(Read == 0 || (Padded && Read < UncheckedDigits));
  std::uint32_t j = Read;
  std::uint32_t w = weights[Read];
  if (Padded || (end - in >= UncheckedDigits && i <= UncheckedStart)) {
#pragma GCC unroll 6
    for (; j < UncheckedDigits; ++j) {
      const std::uint32_t digit = DigitValues[text[in + j]];
      if (digit >= Base) return pcBadInput;
      i += j == 0 ? digit : digit * weights[j];
      if (digit < thresholds[j]) {
        in += j + 1;
        return pcSuccess;
      }
    }
    in += UncheckedDigits;
    w = weights[UncheckedDigits];
  }
  for (;; ++j) {
    if (!Padded && in >= end) return pcBadInput;
    bool last;
    if (const TPunycodeStatus status = AddDigit(DigitValues[text[in++]], thresholds[j], i, w, last);
        status != pcSuccess || last) {
      return status;
    }
  }
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_DIGITS_H
