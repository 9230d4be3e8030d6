// The one-register encoder: labels of 1 to OneRegisterLimit 16-bit units, most real ones,
// in one SSE2 register. Rounds of comparisons of one unit with all lanes give each non-basic
// unit its place in the order of the in-place loop and every term of its delta, so the walk
// in that order is plain arithmetic. Only built where SSE2 is there. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODEONEREGISTER_H
#define PUNYCODE_SRC_CODEC_ENCODEONEREGISTER_H

#include "base/Platform.h"

#if PUNYCODE_SSE2
#include <cstdint>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "codec/encode/Lanes.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"

namespace PunyCode::Detail {

// The work after the load, for the narrowed encoder too: value holds the label's units in
// lanes 0 to inputLength - 1 and 0xFFFF past them.
template <bool Writing>
[[gnu::noinline]] TPunycodeStatus EncodeLanes(__m128i value, std::uint32_t inputLength,
                                              const char16_t* input, std::uint32_t& outputLength,
                                              char* output, const std::uint8_t* flags) noexcept {
  // Biased by 0x8000, the signed comparisons of SSE2 order the units as unsigned values.
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i biased = _mm_xor_si128(value, sign);
  const __m128i position = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i nonBasic = _mm_andnot_si128(
      _mm_cmplt_epi16(biased, _mm_set1_epi16(static_cast<short>(InitialN ^ 0x8000))),
      _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(inputLength)), position));
  TLaneCounts counts;
  counts.Add<0>(biased);
  counts.Add<1>(biased);
  counts.Add<2>(biased);
  counts.Add<3>(biased);
  const std::uint32_t nonBasicLanes = LaneMask(nonBasic);
  const std::uint32_t count = CountBits16(nonBasicLanes);
  const std::uint32_t b = inputLength - count;
  std::uint32_t sorted[2 * LaneCount];
  const __m128i spare = _mm_add_epi16(position, _mm_set1_epi16(LaneCount));
  // Lanes 4 to 7 of a shorter label are past it and count for no unit of it.
  if (inputLength > 4) {
    counts.Add<4>(biased);
    counts.Add<5>(biased);
    counts.Add<6>(biased);
    counts.Add<7>(biased);
    PlaceLanes(value, position, nonBasic, counts.Below, counts.BelowBefore, counts.EqualBefore, b,
               spare, sorted);
  } else {
    PlaceLanes<4>(value, position, nonBasic, counts.Below, counts.BelowBefore, counts.EqualBefore,
                  b, spare, sorted);
  }
  return WalkLanes<Writing>(sorted, count, b, inputLength, input, outputLength, output, flags,
                            &value, nonBasicLanes);
}

template <bool Writing>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus EncodeOneRegister(std::uint32_t inputLength,
                                                         const char16_t* input,
                                                         std::uint32_t& outputLength, char* output,
                                                         const std::uint8_t* flags) noexcept {
  return EncodeLanes<Writing>(LoadLanes(inputLength, input), inputLength, input, outputLength,
                              output, flags);
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SSE2

#endif  // PUNYCODE_SRC_CODEC_ENCODEONEREGISTER_H
