// The moving decoder, for texts of any length: each code point is inserted at once, the
// tail of the output moving up one place, as in the in-place loop; no memory of its own.
// The moves make it quadratic, which up to MovingLimit chars costs less than the offline
// decoder's placement. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_DECODEMOVING_H
#define PUNYCODE_SRC_CODEC_DECODEMOVING_H

#include <cstdint>
#include <cstring>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "codec/decode/DecodeLoop.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Limits.h"

namespace PunyCode::Detail {

// Moves data[from .. to) up one place. The tails of short labels are a few units, which a
// loop moves faster than a call.
template <class T>
PUNYCODE_ALWAYS_INLINE void MoveUp(T* data, std::uint32_t from, std::uint32_t to) noexcept {
  constexpr std::uint32_t LoopLimit = 16;
  if (to - from > LoopLimit) {
    std::memmove(data + from + 1, data + from, (to - from) * sizeof(T));
    return;
  }
  for (std::uint32_t x = to; x > from; --x)
    data[x] = data[x - 1];
}

// Inserts each code point into the buffers that are given.
template <class TUnit>
struct TMovingPlacer {
  TUnit* Output;
  std::uint8_t* CaseFlags;
  PUNYCODE_ALWAYS_INLINE void Place(std::uint32_t i, std::uint32_t out, std::uint32_t n,
                                    bool flag) noexcept {
    if (CaseFlags != nullptr) {
      MoveUp(CaseFlags, i, out);
      CaseFlags[i] = flag;
    }
    if (Output != nullptr) {
      MoveUp(Output, i, out);
      Output[i] = static_cast<TUnit>(n);
    }
  }
};

// Short: the text has fewer than SmallDivisorLimit chars, and so as many positions at most,
// so that every point count has a reciprocal in the table.
template <class TUnit, bool Short>
TPunycodeStatus DecodeMoving(std::uint32_t inputLength, const char* text,
                             std::uint32_t& outputLength, TUnit* output,
                             std::uint8_t* caseFlags) noexcept {
  constexpr std::uint32_t PointLimit = Short ? SmallDivisorLimit : MaxInt;
  const auto* input = reinterpret_cast<const unsigned char*>(text);
  const std::uint32_t capacity = outputLength;
  const std::uint32_t b = FindLastDelimiter(input, inputLength);
  const bool writing = output != nullptr;
  if (writing && b > capacity) return pcBigOutput;
  if (const TPunycodeStatus status = CopyBasic(input, b, output, caseFlags); status != pcSuccess) {
    return status;
  }
  std::uint32_t out;
  TPunycodeStatus status;
  if (output == nullptr && caseFlags == nullptr) {
    TCountOnly counter;
    status = DecodeNumbers<TUnit, PointLimit>(inputLength, input, b, false, capacity, counter, out);
  } else {
    TMovingPlacer<TUnit> placer{output, caseFlags};
    status =
        DecodeNumbers<TUnit, PointLimit>(inputLength, input, b, writing, capacity, placer, out);
  }
  if (status != pcSuccess) return status;
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_DECODEMOVING_H
