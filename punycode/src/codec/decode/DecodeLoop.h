// What the moving and the offline decoders share: the search for the last delimiter, the
// check and copy of the basic code points, and section 6.2's main loop over the numbers,
// which hands each code point to a placer. Each makes the in-place loop's tests in its
// order, so every status and length comes out the same. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_DECODELOOP_H
#define PUNYCODE_SRC_CODEC_DECODELOOP_H

#include <cstdint>
#include <cstring>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "base/Platform.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/FastAdapt.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// The number of basic code points of a text: those before its last delimiter, if any
// (RFC 3492 section 6.2).
inline std::uint32_t FindLastDelimiter(const unsigned char* input, std::uint32_t length) noexcept {
#if PUNYCODE_MEMRCHR
  // The library's search from the end takes long steps.
  const void* at = length > 0 ? memrchr(input, Delimiter, length) : nullptr;
  return at != nullptr ? static_cast<std::uint32_t>(static_cast<const unsigned char*>(at) - input)
                       : 0;
#else
  for (std::uint32_t j = length; j > 0; --j) {
    if (input[j - 1] == Delimiter) return j - 1;
  }
  return 0;
#endif
}

// The b basic code points: pcBadInput for a char that is not one; otherwise copied to the
// buffers that are given, with their flags.
template <class TUnit>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus CopyBasic(const unsigned char* input, std::uint32_t b,
                                                 TUnit* output, std::uint8_t* caseFlags) noexcept {
  unsigned char high = 0;
  for (std::uint32_t j = 0; j < b; ++j)
    high |= input[j];
  if (high >= InitialN) return pcBadInput;
  if (output != nullptr) {
    for (std::uint32_t j = 0; j < b; ++j)
      output[j] = static_cast<TUnit>(input[j]);
  }
  if (caseFlags != nullptr) {
    for (std::uint32_t j = 0; j < b; ++j)
      caseFlags[j] = Flagged(input[j]);
  }
  return pcSuccess;
}

// Places nothing: measuring without flags needs the count only.
struct TCountOnly {
  void Place(std::uint32_t, std::uint32_t, std::uint32_t, bool) noexcept {}
};

// Section 6.2's main loop over the numbers after the b basic code points, with the tests of
// the in-place loop in its order; placer.Place(i, out, n, flag) takes each code point n for
// index i among the out placed before it. Writing: the capacity is tested. PointLimit: a
// bound above every point count (out + 1). On success out is the number of positions.
template <class TUnit, std::uint32_t PointLimit, class TPlacer>
TPunycodeStatus DecodeNumbers(std::uint32_t inputLength, const unsigned char* input,
                              std::uint32_t b, bool writing, std::uint32_t capacity,
                              TPlacer& placer, std::uint32_t& out) noexcept {
  std::uint32_t n = InitialN;
  std::uint32_t i = 0;
  std::uint32_t bias = InitialBias;
  out = b;
  bool repeating = false;  // the last code point kept n, as most do in a text of few values
  for (std::uint32_t in = b > 0 ? b + 1 : 0; in < inputLength;) {
    const std::uint32_t oldi = i;
    // Beyond the table, the divisor of both divisions below is prepared while the digits
    // are read, unless the value is likely to repeat: then the quotients are likely zero,
    // which a test finds without a division.
    const TDivisor points(PointLimit <= SmallDivisorLimit || repeating ? 1 : out + 1);
    if (const TPunycodeStatus status =
            ReadNumber</*Padded=*/false>(input, in, inputLength, i, bias);
        status != pcSuccess) {
      return status;
    }
    std::uint32_t step;
    if constexpr (PointLimit <= SmallDivisorLimit) {
      bias = FastAdapt<PointLimit>(i - oldi, out + 1, oldi == 0);
      step = Divide<PointLimit>(i, out + 1);
    } else {
      if (repeating) {
        bias = FastAdaptRarely(i - oldi, out + 1, oldi == 0);
        step = DivideRarely(i, out + 1);
      } else {
        bias = FastAdapt(i - oldi, points, oldi == 0);
        step = points.Quotient(i);
      }
      repeating = step == 0;
    }
    if (step > MaxInt - n) return pcOverflow;
    n += step;
    i -= step * (out + 1);
    if (n > TUnitRules<TUnit>::MaxValue) return pcOverflow;
    if constexpr (TUnitRules<TUnit>::IsScalarValueOnly) {
      if (IsSurrogate(n)) return pcBadInput;
    }
    if (writing && out >= capacity) return pcBigOutput;
    placer.Place(i, out, n, Flagged(input[in - 1]));
    ++i;
    ++out;
  }
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_DECODELOOP_H
