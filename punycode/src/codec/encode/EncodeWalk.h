// What the fast encoders share: the basic code points and their delimiter, and the walk of
// the sorting encoders over the non-basic units in the order of the in-place loop. Each
// makes the in-place loop's tests in its order, so every status and length comes out the
// same. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODEWALK_H
#define PUNYCODE_SRC_CODEC_ENCODEWALK_H

#include <cstdint>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/FastAdapt.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// Above every delta of a label of at most length units, none above maxValue: the steps of n
// between two occurrences, each over at most length points, and the units passed.
constexpr std::uint64_t DeltaLimit(std::uint32_t maxValue, std::uint32_t length) noexcept {
  return (std::uint64_t{maxValue} - InitialN + 2) * (std::uint64_t{length} + 1);
}

// The one input scan of the sorting encoders: refuses a unit the type cannot hold (false),
// records each non-basic unit's key, c << PositionBits | j, in order, and marks the basic
// units' positions in handled.
template <class TUnit, std::uint32_t PositionBits, class TMask>
PUNYCODE_ALWAYS_INLINE bool ScanKeys(std::uint32_t inputLength, const TUnit* input,
                                     std::uint32_t* keys, std::uint32_t& count,
                                     TMask& handled) noexcept {
  count = 0;
  handled = 0;
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (IsRefused<TUnit>(c)) return false;
    const bool basic = c < InitialN;
    handled |= TMask{basic} << j;
    keys[count] = c << PositionBits | j;  // count <= j, below the path's limit
    count += !basic;
  }
  return true;
}

// The same scan for the encoders that keep no keys: refuses what the type cannot hold
// (false), and counts the basic units in b.
template <class TUnit>
PUNYCODE_ALWAYS_INLINE bool CountBasic(std::uint32_t inputLength, const TUnit* input,
                                       std::uint32_t& b) noexcept {
  b = 0;
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (IsRefused<TUnit>(c)) return false;
    b += c < InitialN;
  }
  return true;
}

// The first basic units of a label that fit before the capacity fails, as the in-place loop
// writes them: as long as a char of room remains for the delimiter.
template <class TUnit>
[[gnu::noinline]] TPunycodeStatus WriteBasicThatFit(const TUnit* input, std::uint32_t capacity,
                                                    char* output,
                                                    const std::uint8_t* flags) noexcept {
  for (std::uint32_t j = 0, written = 0; written + 1 < capacity; ++j) {
    const std::uint32_t c = input[j];
    if (c >= InitialN) continue;
    output[written++] = flags != nullptr ? EncodeBasic(c, flags[j] != 0) : static_cast<char>(c);
  }
  return pcBigOutput;
}

// The b basic code points of the label and their delimiter (RFC 3492 section 6.3), if b > 0;
// out: the length after them. The in-place loop keeps room for the delimiter before each
// basic unit, which fails exactly when the capacity is below b + 1.
template <class TUnit, bool Writing>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus WriteBasic(std::uint32_t inputLength, const TUnit* input,
                                                  std::uint32_t b, std::uint32_t capacity,
                                                  char* output, const std::uint8_t* flags,
                                                  std::uint32_t& out) noexcept {
  out = 0;
  if (b == 0) return pcSuccess;
  if constexpr (Writing) {
    if (capacity <= b) return WriteBasicThatFit(input, capacity, output, flags);
    // Every unit is written at the next basic place and only a basic one takes it, so a
    // non-basic unit's byte is overwritten by the next basic unit or the delimiter.
    std::uint32_t written = 0;
    if (flags != nullptr) {
      for (std::uint32_t j = 0; j < inputLength; ++j) {
        const std::uint32_t c = input[j];
        output[written] = EncodeBasic(c, flags[j] != 0);
        written += c < InitialN;
      }
    } else {
      for (std::uint32_t j = 0; j < inputLength; ++j) {
        const std::uint32_t c = input[j];
        output[written] = static_cast<char>(c);
        written += c < InitialN;
      }
    }
    output[b] = Delimiter;
  }
  if (b == MaxInt) return pcOverflow;
  out = b + 1;
  return pcSuccess;
}

// The walk of the sorting encoders over the count non-basic units, sorted by value and then
// by position, which is the order of the in-place loop. keys gives a unit's Value(g) and
// Position(g); counter gives the handled units Before(position) and counts the units of
// one value as handled, by Handle(from, to), once all of them are written. Most: the most
// digits a delta can take; PointLimit: a bound above every point count, and the label too
// short for its length to reach MaxInt when it is below MaxInt.
template <bool Writing, std::uint32_t Most, std::uint32_t PointLimit, class TKeys, class TCounter>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus WalkSorted(const TKeys& keys, std::uint32_t count,
                                                  std::uint32_t b, TCounter& counter,
                                                  std::uint32_t capacity, char* output,
                                                  const std::uint8_t* flags,
                                                  std::uint32_t& out) noexcept {
  std::uint32_t n = InitialN;
  std::uint32_t delta = 0;
  std::uint32_t bias = InitialBias;
  std::uint32_t h = b;
  for (std::uint32_t g = 0; g < count;) {
    const std::uint32_t m = keys.Value(g);
    std::uint64_t sum = delta + std::uint64_t{m - n} * (h + 1);
    if (!Fits32(sum)) return pcOverflow;
    delta = static_cast<std::uint32_t>(sum);
    const std::uint32_t first = g;
    const std::uint32_t handledBefore = h;
    std::uint32_t seen = 0;  // handled units before the previous occurrence of m
    do {
      const std::uint32_t p = keys.Position(g);
      const std::uint32_t before = counter.Before(p);
      sum = std::uint64_t{delta} + (before - seen);
      if (!Fits32(sum)) return pcOverflow;
      delta = static_cast<std::uint32_t>(sum);
      if (const TPunycodeStatus status =
              EmitDelta<Writing, Most, /*Bounded=*/(PointLimit < MaxInt)>(
                  delta, bias, Writing && flags != nullptr && flags[p] != 0, out, capacity, output);
          status != pcSuccess) {
        return status;
      }
      bias = FastAdapt<PointLimit>(delta, h + 1, h == b);
      delta = 0;
      ++h;
      seen = before;
    } while (++g < count && keys.Value(g) == m);
    counter.Handle(first, g);
    // The handled units after the last occurrence, and the step of n past m.
    delta = handledBefore - seen + 1;
    n = m + 1;
  }
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_ENCODEWALK_H
