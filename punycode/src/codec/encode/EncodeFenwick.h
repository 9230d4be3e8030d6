// The Fenwick encoder, for labels of any length: (value, position) sorted once, and a
// Fenwick tree over the positions counts the handled units before each occurrence, so the
// whole label costs O(n log n). It takes one block of scratch memory, 20 bytes per unit at
// most, and falls back to the in-place loop when that cannot be had. Internal to the library.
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
#include "codec/shared/Scratch.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// A Fenwick encoder's key: value << 32 | position.
inline constexpr std::uint32_t FenwickValueShift = 32;

// Sorts keys (positions ascending) by value, keeping the order of equal values: two passes
// of a radix sort over 11-bit digits of the value, which cover every accepted value (at most
// 0x10FFFF, 21 bits). spare has room for count keys.
inline void SortByValue(std::uint64_t* keys, std::uint64_t* spare, std::uint32_t count) noexcept {
  constexpr std::uint32_t DigitBits = 11;
  constexpr std::uint32_t Buckets = 1u << DigitBits;
  static_assert(2 * DigitBits >= 21);
  std::uint32_t low[Buckets] = {};
  std::uint32_t high[Buckets] = {};
  for (std::uint32_t k = 0; k < count; ++k) {
    const auto value = static_cast<std::uint32_t>(keys[k] >> FenwickValueShift);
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
    spare[low[keys[k] >> FenwickValueShift & (Buckets - 1)]++] = keys[k];
  for (std::uint32_t k = 0; k < count; ++k)
    keys[high[spare[k] >> (FenwickValueShift + DigitBits) & (Buckets - 1)]++] = spare[k];
}

template <class TUnit, bool Writing>
TPunycodeStatus EncodeFenwick(std::uint32_t inputLength, const TUnit* input,
                              std::uint32_t& outputLength, char* output,
                              const std::uint8_t* caseFlags) noexcept {
  const std::uint8_t* flags = Writing ? caseFlags : nullptr;
  std::uint32_t count = 0;
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (IsRefused<TUnit>(c)) return pcBadInput;
    count += c >= InitialN;
  }
  const std::uint32_t capacity = outputLength;
  const std::uint32_t b = inputLength - count;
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

  // One block: count sort keys (as many spare ones for the radix sort, which below a few
  // thousand keys costs more than it saves), then the tree's counters of positions 1 to
  // inputLength, the counter of x at x - 1.
  constexpr std::uint32_t RadixFrom = 2048;
  const bool radix = count >= RadixFrom;
  const std::size_t keyBytes = (radix ? 2 : 1) * sizeof(std::uint64_t) * count;
  const TScratchBlock block = AllocateScratch(keyBytes + sizeof(std::uint32_t) * inputLength);
  if (!block) return EncodeInPlace(inputLength, input, outputLength, output, caseFlags);
  auto* keys = static_cast<std::uint64_t*>(block.get());
  auto* tree = reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(block.get()) + keyBytes);
  const std::uint64_t size = inputLength;

  for (std::uint32_t j = 0, k = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    tree[j] = c < InitialN;
    if (c >= InitialN) keys[k++] = std::uint64_t{c} << FenwickValueShift | j;
  }
  for (std::uint64_t x = 1; x <= size; ++x) {
    const std::uint64_t parent = x + (x & (0 - x));
    if (parent <= size) tree[parent - 1] += tree[x - 1];
  }
  if (radix) {
    SortByValue(keys, keys + count, count);
  } else {
    std::sort(keys, keys + count);
  }

  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(inputLength, input, b, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  struct TKeys {
    const std::uint64_t* Keys;
    std::uint32_t Value(std::uint32_t g) const noexcept {
      return static_cast<std::uint32_t>(Keys[g] >> FenwickValueShift);
    }
    std::uint32_t Position(std::uint32_t g) const noexcept {
      return static_cast<std::uint32_t>(Keys[g]);
    }
  };
  // The handled units before a position.
  struct TCounter {
    const std::uint64_t* Keys;
    std::uint32_t* Tree;
    std::uint64_t Size;
    std::uint32_t Before(std::uint32_t p) const noexcept {
      std::uint32_t before = 0;
      for (std::uint64_t x = p; x > 0; x &= x - 1)
        before += Tree[x - 1];
      return before;
    }
    void Handle(std::uint32_t from, std::uint32_t to) noexcept {
      for (std::uint32_t e = from; e < to; ++e) {
        for (std::uint64_t x = static_cast<std::uint32_t>(Keys[e]) + std::uint64_t{1}; x <= Size;
             x += x & (0 - x)) {
          ++Tree[x - 1];
        }
      }
    }
  };
  TCounter counter{keys, tree, size};
  if (const TPunycodeStatus status = WalkSorted<Writing, MaxDigits, MaxInt>(
          TKeys{keys}, count, b, counter, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_ENCODEFENWICK_H
