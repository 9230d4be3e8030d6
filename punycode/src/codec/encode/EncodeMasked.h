// The masked encoder: labels of up to MaskedLimit units, on the stack. The non-basic units
// are sorted once by value, then by position, so each distinct value and its occurrences
// come in the order of the in-place loop; the handled units between two occurrences are
// counted with a popcount over a 64-bit mask of positions. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODEMASKED_H
#define PUNYCODE_SRC_CODEC_ENCODEMASKED_H

#include <algorithm>
#include <cstdint>

#include <punycode/PunyCodeStatus.h>
#include "codec/encode/EncodeWalk.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/Limits.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// A masked encoder's key: value << MaskedPositionBits | position, which fits 32 bits for
// every accepted value (at most 0x10FFFF).
inline constexpr std::uint32_t MaskedPositionBits = 6;
inline constexpr std::uint32_t MaskedPositionMask = (1u << MaskedPositionBits) - 1;
static_assert(MaskedLimit <= 1u << MaskedPositionBits &&
              (std::uint64_t{0x10FFFF} << MaskedPositionBits | MaskedPositionMask) <= MaxInt);

template <class TUnit, bool Writing>
TPunycodeStatus EncodeMasked(std::uint32_t inputLength, const TUnit* input,
                             std::uint32_t& outputLength, char* output,
                             const std::uint8_t* flags) noexcept {
  constexpr std::uint32_t InsertionLimit = 16;  // above this, std::sort wins
  constexpr std::uint32_t Most = MostDigits(DeltaLimit(TUnitRules<TUnit>::MaxValue, MaskedLimit));
  std::uint32_t keys[MaskedLimit];
  std::uint32_t count;
  std::uint64_t handled;  // the positions of the units below n
  if (!ScanKeys<TUnit, MaskedPositionBits>(inputLength, input, keys, count, handled)) {
    return pcBadInput;
  }
  if (count > InsertionLimit) {
    std::sort(keys, keys + count);
  } else {
    for (std::uint32_t e = 1; e < count; ++e) {
      const std::uint32_t key = keys[e];
      std::uint32_t f = e;
      for (; f > 0 && keys[f - 1] > key; --f)
        keys[f] = keys[f - 1];
      keys[f] = key;
    }
  }
  const std::uint32_t capacity = outputLength;
  const std::uint32_t b = inputLength - count;
  std::uint32_t out;
  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(inputLength, input, b, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  struct TKeys {
    const std::uint32_t* Keys;
    std::uint32_t Value(std::uint32_t g) const noexcept { return Keys[g] >> MaskedPositionBits; }
    std::uint32_t Position(std::uint32_t g) const noexcept { return Keys[g] & MaskedPositionMask; }
  };
  struct TCounter {
    const std::uint32_t* Keys;
    std::uint64_t Handled;  // the positions of the units below n
    std::uint32_t Before(std::uint32_t p) const noexcept {
      return CountBits(Handled & ((std::uint64_t{1} << p) - 1));
    }
    void Handle(std::uint32_t from, std::uint32_t to) noexcept {
      for (std::uint32_t e = from; e < to; ++e)
        Handled |= std::uint64_t{1} << (Keys[e] & MaskedPositionMask);
    }
  };
  TCounter counter{keys, handled};
  if (const TPunycodeStatus status = WalkSorted<Writing, Most, MaskedLimit + 1>(
          TKeys{keys}, count, b, counter, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_ENCODEMASKED_H
