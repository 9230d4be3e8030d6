// The per-value encoder, for labels of any length: one pass over the label per distinct
// non-basic value, as the in-place loop makes, but without that loop's search for each next
// value: one scan finds the next PerValueBatch distinct values at once, in order, on the
// stack. The time is linear in the length times the number of distinct values, and no memory
// is needed, which for long labels of few values beats sorting. Where SSE2 is there, the
// passes over 16-bit units and the test for few values take eight units at a time. Internal
// to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODEPERVALUE_H
#define PUNYCODE_SRC_CODEC_ENCODEPERVALUE_H

#include <bit>
#include <cstdint>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "base/Platform.h"
#include "codec/encode/EncodeWalk.h"
#include "codec/encode/Lanes.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/FastAdapt.h"
#include "codec/shared/Limits.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// The next distinct values of a label, ascending.
struct TValueBatch {
  std::uint32_t Values[PerValueBatch];
  std::uint32_t Count = 0;
  bool More = false;  // the label has values above them
};

// Adds c, at least the batch's lower bound, unless it is there already; a full batch keeps
// its smallest values.
inline void InsertValue(TValueBatch& batch, std::uint32_t c) noexcept {
  std::uint32_t* values = batch.Values;
  std::uint32_t count = batch.Count;
  if (count == PerValueBatch && c > values[count - 1]) {
    batch.More = true;
    return;
  }
  std::uint32_t at = count;
  while (at > 0 && values[at - 1] > c)
    --at;
  if (at > 0 && values[at - 1] == c) return;
  if (count == PerValueBatch) {
    batch.More = true;
    --count;
  }
  for (std::uint32_t e = count; e > at; --e)
    values[e] = values[e - 1];
  values[at] = c;
  batch.Count = count + 1;
}

// The smallest PerValueBatch distinct values of the label from n on.
template <class TUnit>
void GatherValues(std::uint32_t inputLength, const TUnit* input, std::uint32_t n,
                  TValueBatch& batch) noexcept {
  batch.Count = 0;
  batch.More = false;
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    if (input[j] >= n) InsertValue(batch, input[j]);
  }
}

#if PUNYCODE_SSE2
// Eight units of a label as the eight 16-bit lanes of comparisons with one value.
template <class TUnit>
struct TEightUnits;

template <>
struct TEightUnits<char16_t> {
  __m128i Units;
  explicit TEightUnits(const char16_t* at) noexcept
      : Units(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))) {}
  static __m128i Splat(std::uint32_t value) noexcept {
    return _mm_set1_epi16(static_cast<short>(value));
  }
  // Biased by 0x8000, the signed comparison orders the units as unsigned values.
  __m128i Below(std::uint32_t bound) const noexcept {
    const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
    return _mm_cmpgt_epi16(Splat(bound ^ 0x8000), _mm_xor_si128(Units, sign));
  }
  __m128i Equal(__m128i splat) const noexcept { return _mm_cmpeq_epi16(Units, splat); }
};

// Signed comparisons order code points; a unit above 0x7FFFFFFF is below every bound, which
// the encoder refuses before its passes, so only the test for few values sees it, as basic.
template <>
struct TEightUnits<char32_t> {
  __m128i Low;
  __m128i High;
  explicit TEightUnits(const char32_t* at) noexcept
      : Low(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
        High(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 4))) {}
  static __m128i Splat(std::uint32_t value) noexcept {
    return _mm_set1_epi32(static_cast<int>(value));
  }
  __m128i Below(std::uint32_t bound) const noexcept {
    return _mm_packs_epi32(_mm_cmplt_epi32(Low, Splat(bound)), _mm_cmplt_epi32(High, Splat(bound)));
  }
  __m128i Equal(__m128i splat) const noexcept {
    return _mm_packs_epi32(_mm_cmpeq_epi32(Low, splat), _mm_cmpeq_epi32(High, splat));
  }
};
#endif

// True, with all of them in batch, when the label's non-basic values fit one batch; false
// as soon as one more turns up.
template <class TUnit>
bool HasFewValues(std::uint32_t inputLength, const TUnit* input, TValueBatch& batch) noexcept {
  batch.Count = 0;
  batch.More = false;
  std::uint32_t j = 0;
#if PUNYCODE_SSE2
  // Eight units at a time against the values found so far, each in all lanes; only the
  // units among none of them are added one by one.
  __m128i known[PerValueBatch];
  for (; j + LaneCount <= inputLength; j += LaneCount) {
    const TEightUnits<TUnit> chunk(input + j);
    __m128i seen = chunk.Below(InitialN);
    for (std::uint32_t v = 0; v < batch.Count; ++v)
      seen = _mm_or_si128(seen, chunk.Equal(known[v]));
    for (std::uint32_t fresh = ~LaneMask(seen) & 0xFF; fresh != 0; fresh &= fresh - 1) {
      InsertValue(batch, input[j + static_cast<std::uint32_t>(std::countr_zero(fresh))]);
      if (batch.More) return false;
      for (std::uint32_t v = 0; v < batch.Count; ++v)
        known[v] = TEightUnits<TUnit>::Splat(batch.Values[v]);
    }
  }
#endif
  for (; j < inputLength; ++j) {
    if (input[j] < InitialN) continue;
    InsertValue(batch, input[j]);
    if (batch.More) return false;
  }
  return true;
}

// The walk's state between the passes: the count of units below the value since the last
// occurrence (tested at each occurrence), the handled units h, the bias and the length.
template <bool Writing>
struct TPerValueWalk {
  std::uint64_t Sum;
  std::uint32_t H;
  std::uint32_t B;
  std::uint32_t Bias = InitialBias;
  std::uint32_t Out;
  std::uint32_t Capacity;
  char* Output;
  const std::uint8_t* Flags;

  // The unit at position p is the value of this pass: its delta is written.
  PUNYCODE_ALWAYS_INLINE TPunycodeStatus Occurrence(std::uint32_t p) noexcept {
    if (!Fits32(Sum)) return pcOverflow;
    const auto delta = static_cast<std::uint32_t>(Sum);
    if (const TPunycodeStatus status = EmitDelta<Writing>(
            delta, Bias, Writing && Flags != nullptr && Flags[p] != 0, Out, Capacity, Output);
        status != pcSuccess) {
      return status;
    }
    // Between two new values the deltas are counts of units passed, far below h + 1.
    Bias = FastAdaptRarely(delta, H + 1, H == B);
    Sum = 0;
    ++H;
    return pcSuccess;
  }
};

// The in-place loop's pass for value m over the units from `from` on.
template <class TUnit, bool Writing>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus PassScalar(std::uint32_t from, std::uint32_t inputLength,
                                                  const TUnit* input, std::uint32_t m,
                                                  TPerValueWalk<Writing>& walk) noexcept {
  for (std::uint32_t j = from; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    walk.Sum += c < m;
    if (c != m) continue;
    if (const TPunycodeStatus status = walk.Occurrence(j); status != pcSuccess) return status;
  }
  return pcSuccess;
}

template <class TUnit, bool Writing>
TPunycodeStatus Pass(std::uint32_t inputLength, const TUnit* input, std::uint32_t m,
                     TPerValueWalk<Writing>& walk) noexcept {
  std::uint32_t j = 0;
#if PUNYCODE_SSE2
  // A chunk at a time: a mask of the units below m, counted by table, and one of those equal
  // to it, each of which takes the count of the units below before it. The loop over a
  // chunk's occurrences ends where the predictor cannot tell, so 16-bit units take chunks of
  // sixteen, which halves those ends; for 32-bit ones the second load costs more than that.
  constexpr std::uint32_t Step = sizeof(TUnit) == 2 ? 2 * LaneCount : LaneCount;
  const __m128i value = TEightUnits<TUnit>::Splat(m);
  for (; j + Step <= inputLength; j += Step) {
    const TEightUnits<TUnit> low(input + j);
    std::uint32_t below = LaneMask(low.Below(m));
    std::uint32_t hits = LaneMask(low.Equal(value));
    if constexpr (Step > LaneCount) {
      const TEightUnits<TUnit> high(input + j + LaneCount);
      below |= LaneMask(high.Below(m)) << LaneCount;
      hits |= LaneMask(high.Equal(value)) << LaneCount;
    }
    for (; hits != 0; hits &= hits - 1) {
      const auto p = static_cast<std::uint32_t>(std::countr_zero(hits));
      walk.Sum += CountBits16(below & ((1u << p) - 1));
      below &= ~0u << p;
      if (const TPunycodeStatus status = walk.Occurrence(j + p); status != pcSuccess) {
        return status;
      }
    }
    walk.Sum += CountBits16(below);
  }
#endif
  return PassScalar(j, inputLength, input, m, walk);
}

// Labels from a first batch of values gathered already, or, without it, from a batch
// gathered here.
template <class TUnit, bool Writing>
TPunycodeStatus EncodePerValue(std::uint32_t inputLength, const TUnit* input,
                               std::uint32_t& outputLength, char* output, const std::uint8_t* flags,
                               const TValueBatch* first) noexcept {
  std::uint32_t b;
  if (!CountBasic(inputLength, input, b)) return pcBadInput;
  TValueBatch batch;
  if (first != nullptr) {
    batch = *first;
  } else {
    GatherValues(inputLength, input, InitialN, batch);
  }
  TPerValueWalk<Writing> walk{0, b, b, InitialBias, 0, outputLength, output, flags};
  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(inputLength, input, b, walk.Capacity, output, flags, walk.Out);
      status != pcSuccess) {
    return status;
  }
  std::uint32_t n = InitialN;
  std::uint32_t delta = 0;
  for (;;) {
    for (std::uint32_t v = 0; v < batch.Count; ++v) {
      const std::uint32_t m = batch.Values[v];
      // The in-place loop's pass for m. Its count of the units below m is tested at each
      // occurrence, where the in-place loop's tests of each step meet no other test between.
      walk.Sum = delta + std::uint64_t{m - n} * (walk.H + 1);
      if (!Fits32(walk.Sum)) return pcOverflow;
      if (const TPunycodeStatus status = Pass<TUnit, Writing>(inputLength, input, m, walk);
          status != pcSuccess) {
        return status;
      }
      // After the last occurrence, the count is below the label's length.
      delta = static_cast<std::uint32_t>(walk.Sum) + 1;
      n = m + 1;
    }
    if (!batch.More) break;
    GatherValues(inputLength, input, n, batch);
  }
  outputLength = walk.Out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_ENCODEPERVALUE_H
