// The offline decoder, for texts of any length: section 6.2's loop only records each code
// point's insertion index, and after the last number every code point is put at its final
// place by the ranked bits of the free slots, so the whole text costs O(n log n). It takes
// one block of scratch memory, 9 bytes per char at most, and falls back to the in-place
// loop when that cannot be had, up to PunycodeFallbackLimit chars; counting the code points
// needs none. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_DECODEOFFLINE_H
#define PUNYCODE_SRC_CODEC_DECODEOFFLINE_H

#include <cstddef>
#include <cstdint>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "codec/decode/DecodeLoop.h"
#include "codec/reference/InPlace.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/RankedBits.h"
#include "codec/shared/Scratch.h"

namespace PunyCode::Detail {

// A code point as section 6.2's loop left it: its insertion index, and its value with its
// case flag in bit RecordFlagBit.
struct TRecord {
  std::uint32_t Index;
  std::uint32_t ValueAndFlag;
};
inline constexpr std::uint32_t RecordFlagBit = 31;
static_assert(0x10FFFF < 1u << RecordFlagBit);

struct TRecordingPlacer {
  TRecord* Records;
  std::uint32_t B;
  PUNYCODE_ALWAYS_INLINE void Place(std::uint32_t i, std::uint32_t out, std::uint32_t n,
                                    bool flag) noexcept {
    Records[out - B] = {i, n | std::uint32_t{flag} << RecordFlagBit};
  }
};

// Puts the recorded code points at their final places. Taken in reverse, each insertion
// at index i lands in the i-th slot still free (counting from 0), since only earlier
// insertions and the basic code points fill the slots left free; the free slots' bits
// find it in O(log n), touching one cache line beyond the small tree of block counts. The
// basic code points fill the rest in order.
template <class TUnit>
void PlaceRecorded(std::uint32_t total, std::uint32_t b, const unsigned char* input,
                   const TRecord* records, TRankedBits& free, TUnit* output,
                   std::uint8_t* caseFlags) noexcept {
  free.SetFirst(total);
  for (std::uint32_t r = total - b; r-- > 0;) {
    const std::uint64_t slot = free.Select(records[r].Index);
    free.Clear(slot);
    const std::uint32_t value = records[r].ValueAndFlag;
    if (output != nullptr) {
      output[slot] = static_cast<TUnit>(value & ((1u << RecordFlagBit) - 1));
    }
    if (caseFlags != nullptr) caseFlags[slot] = static_cast<std::uint8_t>(value >> RecordFlagBit);
  }
  std::uint32_t j = 0;
  for (std::uint64_t slot = 0; j < b; ++slot) {
    if (!free.Test(slot)) continue;
    if (output != nullptr) output[slot] = static_cast<TUnit>(input[j]);
    if (caseFlags != nullptr) caseFlags[slot] = Flagged(input[j]);
    ++j;
  }
}

template <class TUnit>
TPunycodeStatus DecodeOffline(std::uint32_t inputLength, const char* text,
                              std::uint32_t& outputLength, TUnit* output,
                              std::uint8_t* caseFlags) noexcept {
  const auto* input = reinterpret_cast<const unsigned char*>(text);
  const std::uint32_t capacity = outputLength;
  const std::uint32_t b = FindLastDelimiter(input, inputLength);
  const bool writing = output != nullptr;
  if (writing && b > capacity) return pcBigOutput;
  unsigned char high = 0;
  for (std::uint32_t j = 0; j < b; ++j)
    high |= input[j];
  if (high >= InitialN) return pcBadInput;
  std::uint32_t out;
  if (output == nullptr && caseFlags == nullptr) {
    TCountOnly counter;
    if (const TPunycodeStatus status =
            DecodeNumbers<TUnit, MaxInt>(inputLength, input, b, false, capacity, counter, out);
        status != pcSuccess) {
      return status;
    }
    outputLength = out;
    return pcSuccess;
  }
  // One block: a record per number (each takes one char at least, so this bounds the
  // positions), then the free slots' bits.
  const std::uint32_t numbers = inputLength - (b > 0 ? b + 1 : 0);
  const std::size_t bound = std::size_t{b} + numbers;
  const std::size_t recordBytes = sizeof(TRecord) * numbers;
  const TScratchBlock block = AllocateScratch(recordBytes + TRankedBits::BytesFor(bound));
  if (!block) {
    if (inputLength > PunycodeFallbackLimit) return pcNoMemory;
    return DecodeInPlace(inputLength, text, outputLength, output, caseFlags);
  }
  auto* bytes = static_cast<std::byte*>(block.get());
  auto* records = reinterpret_cast<TRecord*>(bytes);
  TRankedBits free;
  free.Attach(bytes + recordBytes, bound);
  TRecordingPlacer placer{records, b};
  if (const TPunycodeStatus status =
          DecodeNumbers<TUnit, MaxInt>(inputLength, input, b, writing, capacity, placer, out);
      status != pcSuccess) {
    return status;
  }
  PlaceRecorded(out, b, input, records, free, output, caseFlags);
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_DECODEOFFLINE_H
