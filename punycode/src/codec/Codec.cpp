// The Punycode codec of RFC 3492: the public routines, which pick one path by the input's
// unit type and length, and the registry of Paths.h, which runs any path alone. Every path
// lives in a header of its own in this folder, all compiled here as one translation unit.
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
// in-place loops without it; the offline decoder needs none to count (no output, no flags).
// The limits are named in Paths.h; "SSE2" means a build where the compiler targets it and
// PUNYCODE_PORTABLE is off (Platform.h).
#include <cstdint>
#include <span>
#include <type_traits>

#include <punycode/PunyCode.h>
#include "base/Compiler.h"
#include "codec/Paths.h"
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
#include "codec/reference/InPlace.h"
#include "codec/shared/Platform.h"

namespace PunyCode {
namespace {

using namespace Detail;

// call(std::true_type) to write, with the flags; call(std::false_type) to measure, which
// never reads them.
template <class TCall>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus WriteOrMeasure(const char* output, TCall call) {
  return output != nullptr ? call(std::true_type{}) : call(std::false_type{});
}

// Labels above MaskedLimit: the per-value encoder when one batch holds all their values.
// Out of line, so that the short labels' calls pay nothing for its frame.
template <class TUnit, bool Writing>
[[gnu::noinline]] TPunycodeStatus EncodeLong(std::uint32_t inputLength, const TUnit* input,
                                             std::uint32_t& outputLength, char* output,
                                             const std::uint8_t* flags) noexcept {
  TValueBatch batch;
  if (HasFewValues(inputLength, input, batch)) {
    return EncodePerValue<TUnit, Writing>(inputLength, input, outputLength, output, flags, &batch);
  }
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

// The on-stack decoder in the variant for the buffers given. Case flags, which few callers
// ask for, take the moving decoder instead: the on-stack decoder's variants with them would
// cost some 12 KB of code for no row that anyone times.
template <class TUnit>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus DecodeOnStackAny(std::uint32_t inputLength, const char* text,
                                                        std::uint32_t& outputLength, TUnit* output,
                                                        std::uint8_t* caseFlags) noexcept {
  static_assert(OnStackLimit < SmallDivisorLimit);
  if (caseFlags != nullptr) {
    return DecodeMoving<TUnit, /*Short=*/true>(inputLength, text, outputLength, output, caseFlags);
  }
  return output != nullptr
             ? DecodeOnStack<TUnit, true, false>(inputLength, text, outputLength, output, nullptr)
             : DecodeOnStack<TUnit, false, false>(inputLength, text, outputLength, nullptr,
                                                  nullptr);
}

// The moving decoder in the variant for the text's length: below SmallDivisorLimit its
// divisions take the reciprocal table.
template <class TUnit>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus DecodeMovingAny(std::uint32_t inputLength, const char* text,
                                                       std::uint32_t& outputLength, TUnit* output,
                                                       std::uint8_t* caseFlags) noexcept {
  return inputLength < SmallDivisorLimit ? DecodeMoving<TUnit, /*Short=*/true>(
                                               inputLength, text, outputLength, output, caseFlags)
                                         : DecodeMoving<TUnit, /*Short=*/false>(
                                               inputLength, text, outputLength, output, caseFlags);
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

template <class TUnit>
TPunycodeStatus EncodeThrough(TCodecPath path, std::uint32_t inputLength, const TUnit* input,
                              std::uint32_t& outputLength, char* output,
                              const std::uint8_t* caseFlags) noexcept {
  if (path == cpEncodeInPlace || !IsEncoderPath(path) ||
      !Accepts(path, CodecUnitOf<TUnit>, inputLength)) {
    return EncodeInPlace(inputLength, input, outputLength, output, caseFlags);
  }
  return WriteOrMeasure(output, [&](auto writing) {
    constexpr bool Writing = decltype(writing)::value;
    const std::uint8_t* flags = Writing ? caseFlags : nullptr;
    switch (path) {
#if PUNYCODE_SSE2
      case cpEncodeOneRegister:
        if constexpr (sizeof(TUnit) == 2) {
          return EncodeOneRegister<Writing>(inputLength, input, outputLength, output, flags);
        }
        break;
      case cpEncodeTwoRegisters:
        if constexpr (sizeof(TUnit) == 2) {
          return EncodeTwoRegisters<Writing>(inputLength, input, outputLength, output, flags);
        }
        break;
      case cpEncodeNarrowed:
        if constexpr (sizeof(TUnit) == 4) {
          return EncodeNarrowed<Writing>(inputLength, input, outputLength, output, flags);
        }
        break;
#endif
      case cpEncodeRanked:
        return EncodeRanked<TUnit, Writing>(inputLength, input, outputLength, output, flags);
      case cpEncodeMasked:
        return EncodeMasked<TUnit, Writing>(inputLength, input, outputLength, output, flags);
      case cpEncodePerValue:
        return EncodePerValue<TUnit, Writing>(inputLength, input, outputLength, output, flags,
                                              nullptr);
      case cpEncodeFenwick:
        return EncodeFenwick<TUnit, Writing>(inputLength, input, outputLength, output, flags);
      default:
        break;
    }
    return EncodeInPlace(inputLength, input, outputLength, output, caseFlags);
  });
}

template <class TUnit>
TPunycodeStatus DecodeThrough(TCodecPath path, std::uint32_t inputLength, const char* text,
                              std::uint32_t& outputLength, TUnit* output,
                              std::uint8_t* caseFlags) noexcept {
  if (path == cpDecodeInPlace || IsEncoderPath(path) ||
      !Accepts(path, CodecUnitOf<TUnit>, inputLength)) {
    return DecodeInPlace(inputLength, text, outputLength, output, caseFlags);
  }
  switch (path) {
    case cpDecodeOnStack:
      return DecodeOnStackAny(inputLength, text, outputLength, output, caseFlags);
    case cpDecodeMoving:
      return DecodeMovingAny(inputLength, text, outputLength, output, caseFlags);
    case cpDecodeOffline:
      return DecodeOffline(inputLength, text, outputLength, output, caseFlags);
    default:
      return DecodeInPlace(inputLength, text, outputLength, output, caseFlags);
  }
}

constexpr TCodecPath BuiltPaths[] = {
    cpEncodeInPlace,
#if PUNYCODE_SSE2
    cpEncodeOneRegister, cpEncodeTwoRegisters, cpEncodeNarrowed,
#endif
    cpEncodeRanked,      cpEncodeMasked,       cpEncodePerValue, cpEncodeFenwick,
    cpDecodeInPlace,     cpDecodeOnStack,      cpDecodeMoving,   cpDecodeOffline,
};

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
  }
  return "unknown status";
}

TPunycodeStatus PunycodeEncode(std::uint32_t inputLength, const char16_t* input,
                               std::uint32_t& outputLength, char* output,
                               const std::uint8_t* caseFlags) noexcept {
  return EncodeChosen(inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus PunycodeEncode(std::uint32_t inputLength, const char32_t* input,
                               std::uint32_t& outputLength, char* output,
                               const std::uint8_t* caseFlags) noexcept {
  return EncodeChosen(inputLength, input, outputLength, output, caseFlags);
}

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

std::span<const TCodecPath> AvailablePaths() noexcept {
  return BuiltPaths;
}

const char* CodecPathName(TCodecPath path) noexcept {
  switch (path) {
    case cpEncodeInPlace:
      return "in-place encoder";
    case cpEncodeOneRegister:
      return "one-register encoder";
    case cpEncodeTwoRegisters:
      return "two-register encoder";
    case cpEncodeNarrowed:
      return "narrowed encoder";
    case cpEncodeRanked:
      return "ranked encoder";
    case cpEncodeMasked:
      return "masked encoder";
    case cpEncodePerValue:
      return "per-value encoder";
    case cpEncodeFenwick:
      return "Fenwick encoder";
    case cpDecodeInPlace:
      return "in-place decoder";
    case cpDecodeOnStack:
      return "on-stack decoder";
    case cpDecodeMoving:
      return "moving decoder";
    case cpDecodeOffline:
      return "offline decoder";
  }
  return "unknown path";
}

TPunycodeStatus EncodeVia(TCodecPath path, std::uint32_t inputLength, const char16_t* input,
                          std::uint32_t& outputLength, char* output,
                          const std::uint8_t* caseFlags) noexcept {
  return EncodeThrough(path, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus EncodeVia(TCodecPath path, std::uint32_t inputLength, const char32_t* input,
                          std::uint32_t& outputLength, char* output,
                          const std::uint8_t* caseFlags) noexcept {
  return EncodeThrough(path, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus DecodeVia(TCodecPath path, std::uint32_t inputLength, const char* input,
                          std::uint32_t& outputLength, char16_t* output,
                          std::uint8_t* caseFlags) noexcept {
  return DecodeThrough(path, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus DecodeVia(TCodecPath path, std::uint32_t inputLength, const char* input,
                          std::uint32_t& outputLength, char32_t* output,
                          std::uint8_t* caseFlags) noexcept {
  return DecodeThrough(path, inputLength, input, outputLength, output, caseFlags);
}

}  // namespace Detail

}  // namespace PunyCode
