// The ranked encoder: labels of up to RankedLimit units, as most are. The non-basic units
// are ranked without branches, each key against all RankedLimit slots, the empty ones above
// every key, and one pass over them in that order does the work of the in-place loop, a new
// value at a time. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODERANKED_H
#define PUNYCODE_SRC_CODEC_ENCODERANKED_H

#include <cstdint>
#include <cstring>

#include <punycode/PunyCodeStatus.h>
#include "base/Platform.h"
#include "codec/encode/EncodeWalk.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/FastAdapt.h"
#include "codec/shared/Limits.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// A ranked encoder's key: value << RankedPositionBits | position.
inline constexpr std::uint32_t RankedPositionBits = 4;
inline constexpr std::uint32_t RankedPositionMask = (1u << RankedPositionBits) - 1;
static_assert(RankedLimit == 1u << RankedPositionBits);

// Above every key (values are at most 0x10FFFF), and positive as a signed number, so that
// keys can be compared as either; each of its bytes the same, so that memset writes it.
inline constexpr std::uint32_t RankedEmptyKey = 0x7F7F7F7F;
static_assert((std::uint32_t{0x10FFFF} << RankedPositionBits | RankedPositionMask) <
                  RankedEmptyKey &&
              RankedEmptyKey == (RankedEmptyKey & 0xFF) * 0x01010101u);

// Puts the count distinct keys of keys[0 .. count) (the rest of the RankedLimit slots hold
// RankedEmptyKey) in ascending order: each key goes to its rank, the number of keys below
// it, which takes no branch on the keys.
inline void RankKeys(const std::uint32_t* keys, std::uint32_t count,
                     std::uint32_t* sorted) noexcept {
  static_assert(RankedLimit == 16);
#if PUNYCODE_VECTORS
  // The ranks of all sixteen slots at once, one key below them at a time.
  using TInt4 [[gnu::vector_size(16)]] = std::int32_t;
  TInt4 slots[4];
  std::memcpy(slots, keys, sizeof slots);
  TInt4 ranks[4] = {};
  if (count <= 8) {
    // The slots from the ninth on hold no key then.
    for (std::uint32_t f = 0; f < count; ++f) {
      const auto key = static_cast<std::int32_t>(keys[f]);
      const TInt4 all = {key, key, key, key};
      // Each true comparison is -1.
      ranks[0] -= slots[0] > all;
      ranks[1] -= slots[1] > all;
    }
  } else {
    for (std::uint32_t f = 0; f < count; ++f) {
      const auto key = static_cast<std::int32_t>(keys[f]);
      const TInt4 all = {key, key, key, key};
      ranks[0] -= slots[0] > all;
      ranks[1] -= slots[1] > all;
      ranks[2] -= slots[2] > all;
      ranks[3] -= slots[3] > all;
    }
  }
  std::int32_t rank[RankedLimit];
  std::memcpy(rank, ranks, sizeof rank);
  for (std::uint32_t e = 0; e < count; ++e)
    sorted[rank[e]] = keys[e];
#else
  for (std::uint32_t e = 0; e < count; ++e) {
    std::uint32_t rank = 0;
    for (std::uint32_t f = 0; f < RankedLimit; ++f)
      rank += keys[f] < keys[e];
    sorted[rank] = keys[e];
  }
#endif
}

template <class TUnit, bool Writing>
TPunycodeStatus EncodeRanked(std::uint32_t inputLength, const TUnit* input,
                             std::uint32_t& outputLength, char* output,
                             const std::uint8_t* flags) noexcept {
  constexpr std::uint32_t Most = MostDigits(DeltaLimit(TUnitRules<TUnit>::MaxValue, RankedLimit));
  // The non-basic units' keys first, in order; the slot after the last one may hold a basic
  // unit's key until it is cleared.
  alignas(16) std::uint32_t keys[RankedLimit + 1];
  std::memset(keys, RankedEmptyKey & 0xFF, sizeof keys);
  std::uint32_t count;
  std::uint32_t handled;  // the positions of the units below n
  if (!ScanKeys<TUnit, RankedPositionBits>(inputLength, input, keys, count, handled)) {
    return pcBadInput;
  }
  keys[count] = RankedEmptyKey;
  std::uint32_t sorted[RankedLimit];
  RankKeys(keys, count, sorted);
  const std::uint32_t capacity = outputLength;
  const std::uint32_t b = inputLength - count;
  std::uint32_t out;
  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(inputLength, input, b, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  std::uint32_t bias = InitialBias;
  std::uint32_t h = b;
  std::uint32_t m = InitialN - 1;  // the value before: n is m + 1
  std::uint32_t handledBefore = b;
  std::uint32_t seen = b + 1;  // so that the first value carries no delta
  std::uint32_t same = 0;
  for (std::uint32_t g = 0; g < count; ++g) {
    const std::uint32_t value = sorted[g] >> RankedPositionBits;
    const std::uint32_t p = sorted[g] & RankedPositionMask;
    // A new value: the previous one's units now count as handled, and delta gathers the
    // handled units after its last occurrence, one for the step of n, and the steps up to
    // the new value (each of these sums only grows, so one test at the end is the test
    // of every step).
    std::uint64_t sum = 0;
    if (value != m) {
      handled |= same;
      same = 0;
      sum = std::uint64_t{handledBefore - seen + 1} + std::uint64_t{value - m - 1} * (h + 1);
      handledBefore = h;
      seen = 0;
      m = value;
    }
    const std::uint32_t before = CountBits16(handled & ((1u << p) - 1));
    same |= 1u << p;
    sum += before - seen;
    if (!Fits32(sum)) return pcOverflow;
    const auto delta = static_cast<std::uint32_t>(sum);
    if (const TPunycodeStatus status = EmitDelta<Writing, Most, /*Bounded=*/true>(
            delta, bias, Writing && flags != nullptr && flags[p] != 0, out, capacity, output);
        status != pcSuccess) {
      return status;
    }
    bias = FastAdapt<RankedLimit + 1>(delta, h + 1, h == b);
    ++h;
    seen = before;
  }
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_ENCODERANKED_H
