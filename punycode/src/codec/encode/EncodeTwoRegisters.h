// The two-register encoder: labels of OneRegisterLimit + 1 to TwoRegisterLimit 16-bit units
// in two SSE2 registers, units 0 to 7 and 8 to 15, as the one-register encoder does with one.
// Only built where SSE2 is there. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODETWOREGISTERS_H
#define PUNYCODE_SRC_CODEC_ENCODETWOREGISTERS_H

#include "base/Platform.h"

#if PUNYCODE_SSE2
#include <cstdint>

#include <punycode/PunyCodeStatus.h>
#include "codec/encode/Lanes.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"

namespace PunyCode::Detail {

// The counts of TLaneCounts for two registers: a unit of the first register is before every
// lane of the second.
struct TTwoRegisterCounts {
  TLaneCounts Low;
  TLaneCounts High;

  template <int J>
  void Add(__m128i low, __m128i high) noexcept {
    const __m128i unit = J < 8 ? Broadcast<J % 8>(low) : Broadcast<J % 8>(high);
    const __m128i after =
        _mm_load_si128(reinterpret_cast<const __m128i*>(LanesAfter[J % 8].data()));
    const __m128i aboveLow = _mm_cmpgt_epi16(low, unit);
    const __m128i aboveHigh = _mm_cmpgt_epi16(high, unit);
    Low.Below = _mm_sub_epi16(Low.Below, aboveLow);
    High.Below = _mm_sub_epi16(High.Below, aboveHigh);
    if constexpr (J < 8) {
      Low.BelowBefore = _mm_sub_epi16(Low.BelowBefore, _mm_and_si128(aboveLow, after));
      Low.EqualBefore =
          _mm_sub_epi16(Low.EqualBefore, _mm_and_si128(_mm_cmpeq_epi16(low, unit), after));
      High.BelowBefore = _mm_sub_epi16(High.BelowBefore, aboveHigh);
      High.EqualBefore = _mm_sub_epi16(High.EqualBefore, _mm_cmpeq_epi16(high, unit));
    } else {
      High.BelowBefore = _mm_sub_epi16(High.BelowBefore, _mm_and_si128(aboveHigh, after));
      High.EqualBefore =
          _mm_sub_epi16(High.EqualBefore, _mm_and_si128(_mm_cmpeq_epi16(high, unit), after));
    }
  }
};

template <bool Writing>
TPunycodeStatus EncodeTwoRegisters(std::uint32_t inputLength, const char16_t* input,
                                   std::uint32_t& outputLength, char* output,
                                   const std::uint8_t* flags) noexcept {
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i basicBound = _mm_set1_epi16(static_cast<short>(InitialN ^ 0x8000));
  const __m128i lowValue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input));
  const __m128i highValue = LoadLanes(inputLength - LaneCount, input + LaneCount);
  const __m128i low = _mm_xor_si128(lowValue, sign);
  const __m128i high = _mm_xor_si128(highValue, sign);
  const __m128i lowPosition = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i highPosition = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i lowNonBasic =
      _mm_andnot_si128(_mm_cmplt_epi16(low, basicBound), _mm_cmpeq_epi16(sign, sign));
  const __m128i highNonBasic = _mm_andnot_si128(
      _mm_cmplt_epi16(high, basicBound),
      _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(inputLength)), highPosition));
  TTwoRegisterCounts counts;
  counts.Add<0>(low, high);
  counts.Add<1>(low, high);
  counts.Add<2>(low, high);
  counts.Add<3>(low, high);
  counts.Add<4>(low, high);
  counts.Add<5>(low, high);
  counts.Add<6>(low, high);
  counts.Add<7>(low, high);
  counts.Add<8>(low, high);
  counts.Add<9>(low, high);
  counts.Add<10>(low, high);
  counts.Add<11>(low, high);
  // Lanes 12 to 15 of a shorter label are past it and count for no unit of it.
  if (inputLength > 12) {
    counts.Add<12>(low, high);
    counts.Add<13>(low, high);
    counts.Add<14>(low, high);
    counts.Add<15>(low, high);
  }
  const std::uint32_t count =
      CountBits16(LaneMask(lowNonBasic) | LaneMask(highNonBasic) << LaneCount);
  const std::uint32_t b = inputLength - count;
  std::uint32_t sorted[4 * LaneCount];
  const __m128i spare = _mm_set1_epi16(2 * LaneCount);
  PlaceLanes(lowValue, lowPosition, lowNonBasic, counts.Low.Below, counts.Low.BelowBefore,
             counts.Low.EqualBefore, b, _mm_add_epi16(lowPosition, spare), sorted);
  PlaceLanes(highValue, highPosition, highNonBasic, counts.High.Below, counts.High.BelowBefore,
             counts.High.EqualBefore, b, _mm_add_epi16(highPosition, spare), sorted);
  return WalkLanes<Writing>(sorted, count, b, inputLength, input, outputLength, output, flags);
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SSE2

#endif  // PUNYCODE_SRC_CODEC_ENCODETWOREGISTERS_H
