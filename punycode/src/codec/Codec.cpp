// The Punycode codec of RFC 3492: the public routines, which pick one path by the input's
// unit type and length, and the door of the layers above (Codec.h). Every path lives in a
// header of its own below this folder, all compiled here as one translation unit; the
// registry, which runs any path alone, is Registry.cpp.
//
// Which path serves which input (length: units of input to encode, chars of text to decode):
//
// | direction | unit     | length         | build              | path                          |
// |-----------|----------|----------------|--------------------|-------------------------------|
// | encode    | char16_t | 1 to 8         | SSE2               | one register                  |
// | encode    | char16_t | 9 to 16        | SSE2               | two registers                 |
// | encode    | char32_t | 1 to 16        | SSE2               | narrowed to the two above     |
// | encode    | any      | 0 to 16        | the others         | ranked                        |
// | encode    | any      | 17 to 64       | all                | masked                        |
// | encode    | any      | 65 and more    | all                | per value, for labels of at   |
// |           |          |                |                    | most 16 distinct non-basic    |
// |           |          |                |                    | values; else Fenwick          |
// | decode    | any      | 0 to 32        | all                | on stack; with case flags,    |
// |           |          |                |                    | moving                        |
// | decode    | any      | 33 to 4,096    | all                | moving                        |
// | decode    | any      | 4,097 and more | all                | offline                       |
//
// The Fenwick encoder and the offline decoder take scratch memory and fall back to the
// in-place loops without it, up to PunycodeFallbackLimit, so that no call turns quadratic on
// a long input; the offline decoder needs none to count (no output, no flags).
// The limits are named in shared/Limits.h; "SSE2" means a build where the compiler targets it and
// PUNYCODE_PORTABLE is off (Platform.h).
#include <cstdint>

#include <punycode/PunyCode.h>
#include "base/Compiler.h"
#include "base/Platform.h"
#include "codec/Codec.h"
#include "codec/Dispatch.h"
#include "codec/decode/DecodeMoving.h"
#include "codec/decode/DecodeOffline.h"
#include "codec/decode/DecodeOnStack.h"
#include "codec/encode/EncodeFenwick.h"
#include "codec/encode/EncodeMasked.h"
#include "codec/encode/EncodeNarrowed.h"
#include "codec/encode/EncodeOneRegister.h"
#include "codec/encode/EncodePerValue.h"
#include "codec/encode/EncodeRanked.h"
#include "codec/encode/EncodeTwoRegisters.h"
#include "codec/shared/Limits.h"

namespace PunyCode {
namespace {

using namespace Detail;

// Labels above MaskedLimit: the per-value encoder when one batch holds all their values.
// Out of line, so that the short labels' calls pay nothing for its frame.
template <class TUnit, bool Writing>
[[gnu::noinline]] TPunycodeStatus EncodeLong(std::uint32_t inputLength, const TUnit* input,
                                             std::uint32_t& outputLength, char* output,
                                             const std::uint8_t* flags) noexcept {
  // The batch lives in this frame and passes from the test to the per-value encoder, so it has to
  // outlive both calls. Keeping it here rather than in EncodeChosen is what keeps its space out of
  // the short labels' frame.
  TValueBatch batch;
  if (HasFewValues(inputLength, input, batch)) {
    return EncodePerValue<TUnit, Writing>(inputLength, input, outputLength, output, flags, &batch);
  }
  // Reached when the values do not fit one batch. This encoder is not given the batch and starts
  // again from the input.
  return EncodeFenwick<TUnit, Writing>(inputLength, input, outputLength, output, flags);
}

template <class TUnit>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus EncodeChosen(std::uint32_t inputLength, const TUnit* input,
                                                    std::uint32_t& outputLength, char* output,
                                                    const std::uint8_t* caseFlags) noexcept {
  return WriteOrMeasure(output, [&](auto writing) {
    constexpr bool Writing = decltype(writing)::value;
    const std::uint8_t* flags = Writing ? caseFlags : nullptr;
#if PUNYCODE_SSE2
    if constexpr (sizeof(TUnit) == 2) {
      if (inputLength >= 1 && inputLength <= OneRegisterLimit) {
        return EncodeOneRegister<Writing>(inputLength, input, outputLength, output, flags);
      }
      if (inputLength > OneRegisterLimit && inputLength <= TwoRegisterLimit) {
        return EncodeTwoRegisters<Writing>(inputLength, input, outputLength, output, flags);
      }
    } else {
      if (inputLength >= 1 && inputLength <= TwoRegisterLimit) {
        return EncodeNarrowed<Writing>(inputLength, input, outputLength, output, flags);
      }
    }
#endif
    if (inputLength <= RankedLimit) {
      return EncodeRanked<TUnit, Writing>(inputLength, input, outputLength, output, flags);
    }
    if (inputLength <= MaskedLimit) {
      return EncodeMasked<TUnit, Writing>(inputLength, input, outputLength, output, flags);
    }
    return EncodeLong<TUnit, Writing>(inputLength, input, outputLength, output, flags);
  });
}

template <class TUnit>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus DecodeChosen(std::uint32_t inputLength, const char* text,
                                                    std::uint32_t& outputLength, TUnit* output,
                                                    std::uint8_t* caseFlags) noexcept {
  if (inputLength <= OnStackLimit) {
    return DecodeOnStackAny(inputLength, text, outputLength, output, caseFlags);
  }
  if (inputLength <= MovingLimit) {
    return DecodeMovingAny(inputLength, text, outputLength, output, caseFlags);
  }
  return DecodeOffline(inputLength, text, outputLength, output, caseFlags);
}

}  // namespace

const char* PunycodeStatusName(TPunycodeStatus status) noexcept {
  switch (status) {
    case pcSuccess:
      return "success";
    case pcBadInput:
      return "bad input";
    case pcBigOutput:
      return "big output";
    case pcOverflow:
      return "overflow";
    case pcNoMemory:
      return "no memory";
  }
  return "unknown status";
}

// With 16-bit units the label can take the register paths. A null output asks for the length only,
// and caseFlags is then ignored.
TPunycodeStatus PunycodeEncode(std::uint32_t inputLength, const char16_t* input,
                               std::uint32_t& outputLength, char* output,
                               const std::uint8_t* caseFlags) noexcept {
  return EncodeChosen(inputLength, input, outputLength, output, caseFlags);
}

// With 32-bit units the register paths are ruled out at compile time, so a label of 16 units or
// fewer is ranked in every build.
TPunycodeStatus PunycodeEncode(std::uint32_t inputLength, const char32_t* input,
                               std::uint32_t& outputLength, char* output,
                               const std::uint8_t* caseFlags) noexcept {
  return EncodeChosen(inputLength, input, outputLength, output, caseFlags);
}

// The unit type does not change the path but the code points allowed: DecodeNumbers returns
// pcOverflow for one above TUnitRules<TUnit>::MaxValue.
TPunycodeStatus PunycodeDecode(std::uint32_t inputLength, const char* input,
                               std::uint32_t& outputLength, char16_t* output,
                               std::uint8_t* caseFlags) noexcept {
  return DecodeChosen(inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus PunycodeDecode(std::uint32_t inputLength, const char* input,
                               std::uint32_t& outputLength, char32_t* output,
                               std::uint8_t* caseFlags) noexcept {
  return DecodeChosen(inputLength, input, outputLength, output, caseFlags);
}

namespace Detail {

TPunycodeStatus EncodeWithoutScratch(std::uint32_t inputLength, const char32_t* input,
                                     std::uint32_t& outputLength, char* output) noexcept {
  if (inputLength <= MaskedLimit) return PunycodeEncode(inputLength, input, outputLength, output);
  return WriteOrMeasure(output, [&](auto writing) {
    return EncodePerValue<char32_t, decltype(writing)::value>(inputLength, input, outputLength,
                                                              output, nullptr, nullptr);
  });
}

}  // namespace Detail

}  // namespace PunyCode
