// The registry of Paths.h: every path of this build run alone, for the path tests, the path
// fuzzer and the benchmarks. Compiled into them (the PunyCode::codec target), not into the
// library, so that a test of the public routines in a shared build calls the shipped ones.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <punycode/PunyCode.h>
#include "base/Platform.h"
#include "codec/Dispatch.h"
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

namespace PunyCode::Detail {
namespace {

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

// The built rows of the table, in its order: encoders first.
constexpr auto BuiltPaths = [] {
  constexpr std::size_t Count = [] {
    std::size_t count = 0;
    for (const TPathRow& row : PathTable)
      count += row.Built ? 1 : 0;
    return count;
  }();
  std::array<TCodecPath, Count> paths{};
  std::size_t at = 0;
  for (const TPathRow& row : PathTable)
    if (row.Built) paths[at++] = row.Path;
  return paths;
}();

}  // namespace

std::span<const TCodecPath> AvailablePaths() noexcept {
  return BuiltPaths;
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

}  // namespace PunyCode::Detail
