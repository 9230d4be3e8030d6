// The narrowed encoder: 32-bit labels of 1 to TwoRegisterLimit units, when every unit fits
// 16 bits and none is a surrogate, as nearly all real ones do, narrowed on the stack and
// encoded by the register encoders, whose results for such units are those of the 32-bit
// loops; any other label takes the ranked encoder. Only built where SSE2 is there. Internal
// to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODENARROWED_H
#define PUNYCODE_SRC_CODEC_ENCODENARROWED_H

#include "base/Platform.h"

#if PUNYCODE_SSE2
#include <cstdint>

#include <punycode/PunyCodeStatus.h>
#include "codec/encode/EncodeOneRegister.h"
#include "codec/encode/EncodeRanked.h"
#include "codec/encode/EncodeTwoRegisters.h"
#include "codec/shared/Limits.h"

namespace PunyCode::Detail {

template <bool Writing>
TPunycodeStatus EncodeNarrowed(std::uint32_t inputLength, const char32_t* input,
                               std::uint32_t& outputLength, char* output,
                               const std::uint8_t* flags) noexcept {
  // The units stay in the registers; the copy serves the cases that write the basic units
  // one by one.
  alignas(16) char16_t units[TwoRegisterLimit];
  __m128i lanes;
  if (inputLength <= OneRegisterLimit) {
    if (NarrowLanes(inputLength, input, lanes)) {
      _mm_store_si128(reinterpret_cast<__m128i*>(units), lanes);
      return EncodeLanes<Writing>(lanes, inputLength, units, outputLength, output, flags);
    }
  } else {
    __m128i bad = _mm_setzero_si128();
    const __m128i first = NarrowFour(input, bad);
    const __m128i second = NarrowFour(input + 4, bad);
    if (NarrowLanes(inputLength - LaneCount, input + LaneCount, lanes) &&
        _mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) == 0xFFFF) {
      _mm_store_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi64(first, second));
      _mm_store_si128(reinterpret_cast<__m128i*>(units + LaneCount), lanes);
      return EncodeTwoRegisters<Writing>(inputLength, units, outputLength, output, flags);
    }
  }
  return EncodeRanked<char32_t, Writing>(inputLength, input, outputLength, output, flags);
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SSE2

#endif  // PUNYCODE_SRC_CODEC_ENCODENARROWED_H
