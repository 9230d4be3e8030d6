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

// Fills data[from .. to) from the units below it by places: they move up. Short moves are
// a few units, which a loop moves faster than a call.
template <class T>
PUNYCODE_ALWAYS_INLINE void MoveUp(T* data, std::uint32_t from, std::uint32_t to,
                                   std::uint32_t places) noexcept {
  constexpr std::uint32_t LoopLimit = 16;
  if (to - from > LoopLimit) {
    std::memmove(data + from, data + from - places, (to - from) * sizeof(T));
    return;
  }
  for (std::uint32_t x = to; x > from; --x)
    data[x - 1] = data[x - 1 - places];
}

// The insertions that the moving decoder holds back before it makes them in one sweep.
inline constexpr std::uint32_t MovingBatch = 64;

// Inserts the code points into the buffers that are given. The insertions of one value come
// in ascending order of their indices, so they are held back while the value stays the same
// and then made in one sweep from the end, each unit of the tail moving once for the whole
// run instead of once for each insertion: a long label of few values moves its units once
// per value. Runs: whether runs are held back; a short text inserts each code point at once,
// where the moves are short and the sweeps would not pay for their code.
template <class TUnit, bool Runs>
struct TMovingPlacer {
  TUnit* Output;
  std::uint8_t* CaseFlags;
  std::uint32_t Count = 0;  // insertions held back
  std::uint32_t Value = 0;  // their code point, the last one placed
  std::uint32_t At[MovingBatch];
  bool Flag[MovingBatch];

  TMovingPlacer(TUnit* output, std::uint8_t* caseFlags) noexcept
      : Output(output), CaseFlags(caseFlags) {}

  PUNYCODE_ALWAYS_INLINE void Place(std::uint32_t i, std::uint32_t out, std::uint32_t n,
                                    bool flag) noexcept {
    // The first of a value is inserted at once, so that a label of many values pays nothing.
    if constexpr (Runs) {
      if (n == Value) {
        if (Count == MovingBatch) Flush(out);
        At[Count] = i;
        Flag[Count] = flag;
        ++Count;
        return;
      }
      if (Count != 0) Flush(out);
      Value = n;
    }
    if (CaseFlags != nullptr) {
      MoveUp(CaseFlags, i + 1, out + 1, 1);
      CaseFlags[i] = flag;
    }
    if (Output != nullptr) {
      MoveUp(Output, i + 1, out + 1, 1);
      Output[i] = static_cast<TUnit>(n);
    }
  }

  // Makes the insertions held back; out: the positions with them. Out of line: it runs once
  // per run.
  [[gnu::noinline]] void Flush(std::uint32_t out) noexcept {
    if (CaseFlags != nullptr) Sweep(CaseFlags, out, [&](std::uint32_t k) { return Flag[k]; });
    if (Output != nullptr) {
      Sweep(Output, out, [&](std::uint32_t) { return static_cast<TUnit>(Value); });
    }
    Count = 0;
  }

  // Each held insertion's index is its final place: the units after it move up past it and
  // the insertions after it.
  template <class T, class TUnitOf>
  PUNYCODE_ALWAYS_INLINE void Sweep(T* data, std::uint32_t out, TUnitOf unitOf) const noexcept {
    std::uint32_t to = out;
    for (std::uint32_t k = Count; k-- > 0;) {
      const std::uint32_t at = At[k];
      MoveUp(data, at + 1, to, k + 1);
      data[at] = static_cast<T>(unitOf(k));
      to = at;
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
    TMovingPlacer<TUnit, /*Runs=*/!Short> placer(output, caseFlags);
    status =
        DecodeNumbers<TUnit, PointLimit>(inputLength, input, b, writing, capacity, placer, out);
    // After a failure the buffers hold no promised content.
    if constexpr (!Short) {
      if (status == pcSuccess && placer.Count != 0) placer.Flush(out);
    }
  }
  if (status != pcSuccess) return status;
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_DECODEMOVING_H
