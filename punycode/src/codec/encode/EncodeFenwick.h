// The Fenwick encoder, for labels of any length: the positions sorted by value once, and a
// Fenwick tree over the positions (past SlotTreeLimit units, the ranked bits, a tree over
// blocks of bits) counts the handled units before each occurrence, so the whole label costs
// O(n log n). It takes one block of scratch memory, 20 bytes per unit at most (about 8 past
// SlotTreeLimit), and falls back to the in-place loop when that cannot be had, up to
// PunycodeFallbackLimit units. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODEFENWICK_H
#define PUNYCODE_SRC_CODEC_ENCODEFENWICK_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <punycode/PunyCodeStatus.h>
#include "codec/encode/EncodeWalk.h"
#include "codec/reference/InPlace.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/RankedBits.h"
#include "codec/shared/Scratch.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// Sorts the positions of count units of input by the units' values, keeping the order of
// positions with equal values: two passes of a radix sort over 11-bit digits of the value,
// which cover every accepted value (at most 0x10FFFF, 21 bits). spare has room for count
// positions, and buckets for 2 * SortBuckets counters, which are too many for the stack.
inline constexpr std::uint32_t SortDigitBits = 11;
inline constexpr std::uint32_t SortBuckets = 1u << SortDigitBits;

template <class TUnit>
void SortByValue(const TUnit* input, std::uint32_t* positions, std::uint32_t* spare,
                 std::uint32_t* buckets, std::uint32_t count) noexcept {
  constexpr std::uint32_t DigitBits = SortDigitBits;
  constexpr std::uint32_t Buckets = SortBuckets;
  static_assert(2 * DigitBits >= 21);
  std::uint32_t* low = buckets;
  std::uint32_t* high = buckets + Buckets;
  std::fill(buckets, buckets + 2 * Buckets, std::uint32_t{0});
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t value = input[positions[k]];
    ++low[value & (Buckets - 1)];
    ++high[value >> DigitBits & (Buckets - 1)];
  }
  std::uint32_t lowStart = 0;
  std::uint32_t highStart = 0;
  for (std::uint32_t d = 0; d < Buckets; ++d) {
    lowStart += std::exchange(low[d], lowStart);
    highStart += std::exchange(high[d], highStart);
  }
  for (std::uint32_t k = 0; k < count; ++k)
    spare[low[static_cast<std::uint32_t>(input[positions[k]]) & (Buckets - 1)]++] = positions[k];
  for (std::uint32_t k = 0; k < count; ++k) {
    if (k + PrefetchAhead < count) Prefetch(input + spare[k + PrefetchAhead]);
    const std::uint32_t value = input[spare[k]];
    positions[high[value >> DigitBits & (Buckets - 1)]++] = spare[k];
  }
}

// Up to this many units the handled ones are counted by a Fenwick tree over every position,
// 4 bytes each, which stays in cache and costs fewer instructions than the ranked bits.
inline constexpr std::uint32_t SlotTreeLimit = 1u << 16;

// That tree: the counter of position x (from 1) at x - 1.
struct TSlotTree {
  std::uint32_t* Tree;
  std::uint64_t Size;
  void Build() noexcept {
    for (std::uint64_t x = 1; x <= Size; ++x) {
      const std::uint64_t parent = x + (x & (0 - x));
      if (parent <= Size) Tree[parent - 1] += Tree[x - 1];
    }
  }
  [[nodiscard]] std::uint32_t CountBefore(std::uint64_t p) const noexcept {
    std::uint32_t before = 0;
    for (std::uint64_t x = p; x > 0; x &= x - 1)
      before += Tree[x - 1];
    return before;
  }
  void Set(std::uint64_t p) noexcept {
    for (std::uint64_t x = p + 1; x <= Size; x += x & (0 - x))
      ++Tree[x - 1];
  }
  void Prefetch(std::uint64_t) const noexcept {}
};

template <class TUnit, bool Writing>
TPunycodeStatus EncodeFenwick(std::uint32_t inputLength, const TUnit* input,
                              std::uint32_t& outputLength, char* output,
                              const std::uint8_t* caseFlags) noexcept {
  const std::uint8_t* flags = Writing ? caseFlags : nullptr;
  std::uint32_t b;
  if (!CountBasic(inputLength, input, b)) return pcBadInput;
  const std::uint32_t count = inputLength - b;
  const std::uint32_t capacity = outputLength;
  std::uint32_t out;
  if (count == 0) {
    if (const TPunycodeStatus status =
            WriteBasic<TUnit, Writing>(inputLength, input, b, capacity, output, flags, out);
        status != pcSuccess) {
      return status;
    }
    outputLength = out;
    return pcSuccess;
  }

  // One block: the count of the handled positions, then the non-basic units' positions
  // (as many spare ones and the bucket counters for the radix sort, which below a few
  // thousand costs more than it saves). The handled positions are counted by a Fenwick tree
  // over every position while that stays in cache, by the ranked bits beyond.
  constexpr std::uint32_t RadixFrom = 2048;
  const bool radix = count >= RadixFrom;
  const bool slotTree = inputLength <= SlotTreeLimit;
  const std::size_t handledBytes = slotTree ? (sizeof(std::uint32_t) * inputLength + 7) / 8 * 8
                                            : TRankedBits::BytesFor(inputLength);
  // Below the radix sort's threshold the units are sorted as (value, position) keys, each in
  // one 64-bit word, which compare faster than positions that are looked up.
  const std::size_t positionBytes =
      radix ? sizeof(std::uint32_t) * (2 * std::size_t{count} + 2 * SortBuckets)
            : (sizeof(std::uint32_t) + sizeof(std::uint64_t)) * count;
  const TScratchBlock block = AllocateScratch(handledBytes + positionBytes);
  if (!block) {
    if (inputLength > PunycodeFallbackLimit) return pcNoMemory;
    return EncodeInPlace(inputLength, input, outputLength, output, caseFlags);
  }
  std::byte* const sortBytes = static_cast<std::byte*>(block.get()) + handledBytes;
  auto* positions = reinterpret_cast<std::uint32_t*>(
      radix ? sortBytes : sortBytes + sizeof(std::uint64_t) * count);
  TSlotTree tree{static_cast<std::uint32_t*>(block.get()), inputLength};
  TRankedBits bits;
  if (slotTree) {
    for (std::uint32_t j = 0, k = 0; j < inputLength; ++j) {
      tree.Tree[j] = input[j] < InitialN;
      if (input[j] >= InitialN) positions[k++] = j;
    }
    tree.Build();
  } else {
    bits.Attach(block.get(), inputLength);
    for (std::uint32_t j = 0, k = 0; j < inputLength; ++j) {
      if (input[j] < InitialN) {
        bits.Preset(j);
      } else {
        positions[k++] = j;
      }
    }
    bits.BuildTree();
  }
  if (radix) {
    SortByValue(input, positions, positions + count, positions + 2 * std::size_t{count}, count);
  } else {
    auto* keys = reinterpret_cast<std::uint64_t*>(sortBytes);
    for (std::uint32_t k = 0; k < count; ++k)
      keys[k] = std::uint64_t{input[positions[k]]} << 32 | positions[k];
    std::sort(keys, keys + count);
    for (std::uint32_t k = 0; k < count; ++k)
      positions[k] = static_cast<std::uint32_t>(keys[k]);
  }

  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(inputLength, input, b, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  const auto walk = [&](auto& handled) {
    // The walk reads each unit and its handled bits in a scattered order, known from the
    // sorted positions ahead; on a label too long to stay in cache, both are fetched
    // before they are needed.
    struct TKeys {
      const TUnit* Input;
      const std::uint32_t* Positions;
      decltype(handled)& Handled;
      std::uint32_t PrefetchUntil;
      std::uint32_t Value(std::uint32_t g) const noexcept { return Input[Positions[g]]; }
      std::uint32_t Position(std::uint32_t g) const noexcept {
        if (g + PrefetchAhead < PrefetchUntil) {
          Prefetch(Input + Positions[g + PrefetchAhead]);
          Handled.Prefetch(Positions[g + PrefetchAhead]);
        }
        return Positions[g];
      }
    };
    // The handled units before a position.
    struct TCounter {
      const std::uint32_t* Positions;
      decltype(handled)& Handled;
      std::uint32_t Before(std::uint32_t p) const noexcept { return Handled.CountBefore(p); }
      void Handle(std::uint32_t from, std::uint32_t to) noexcept {
        for (std::uint32_t e = from; e < to; ++e)
          Handled.Set(Positions[e]);
      }
    };
    TCounter counter{positions, handled};
    return WalkSorted<Writing, MaxDigits, MaxInt>(
        TKeys{input, positions, handled, slotTree ? 0 : count}, count, b, counter, capacity, output,
        flags, out);
  };
  if (const TPunycodeStatus status = slotTree ? walk(tree) : walk(bits); status != pcSuccess) {
    return status;
  }
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_ENCODEFENWICK_H
