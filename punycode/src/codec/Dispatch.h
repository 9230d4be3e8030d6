// What the public routines' dispatch (Codec.cpp) and the registry (Registry.cpp) share: the
// choice between measuring and writing, and the decoders' variants by their buffers and
// length. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_DISPATCH_H
#define PUNYCODE_SRC_CODEC_DISPATCH_H

#include <cstdint>
#include <type_traits>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "codec/decode/DecodeMoving.h"
#include "codec/decode/DecodeOnStack.h"

namespace PunyCode::Detail {

// call(std::true_type) to write, with the flags; call(std::false_type) to measure, which
// never reads them.
template <class TCall>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus WriteOrMeasure(const char* output, TCall call) {
  return output != nullptr ? call(std::true_type{}) : call(std::false_type{});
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
             ? DecodeOnStack<TUnit, /*HasUnits=*/true>(inputLength, text, outputLength, output)
             : DecodeOnStack<TUnit, /*HasUnits=*/false>(inputLength, text, outputLength, nullptr);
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

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_DISPATCH_H
