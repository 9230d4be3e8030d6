// A bit per slot with the count of set bits before any slot, and the slot of the k-th set
// bit, each in O(log n): what the offline decoder's placement and the Fenwick encoder's
// count of handled units ask of a long label. Two levels keep it cache-friendly: the bits
// themselves, 448 to a block of one cache line, and a Fenwick tree over the blocks'
// counts, which is more than a hundred times smaller than the bits and so stays in cache
// where a tree over every slot would miss at each level. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_RANKEDBITS_H
#define PUNYCODE_SRC_CODEC_RANKEDBITS_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/Compiler.h"
#include "codec/shared/Arithmetic.h"

namespace PunyCode::Detail {

// A block: seven words of bits and a word of their counts, one byte each, so that a block
// is one 64-byte cache line and only one word of it needs its bits counted.
inline constexpr std::uint32_t RankedBlockWords = 7;
inline constexpr std::uint32_t RankedBlockBits = 64 * RankedBlockWords;

// The position (from 0) of the set bit of word that has rank set bits below it; word
// holds more than rank set bits. The bytes' counts are found at once, without a count
// instruction, which not every build has.
[[nodiscard]] constexpr std::uint32_t SelectInWord(std::uint64_t word,
                                                   std::uint32_t rank) noexcept {
  std::uint64_t bytes = word - (word >> 1 & 0x5555555555555555u);
  bytes = (bytes & 0x3333333333333333u) + (bytes >> 2 & 0x3333333333333333u);
  bytes = (bytes + (bytes >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  std::uint32_t shift = 0;
  for (;; shift += 8) {
    const auto count = static_cast<std::uint32_t>(bytes >> shift & 0xFF);
    if (rank < count) break;
    rank -= count;
  }
  word >>= shift;
  for (; rank > 0; --rank)
    word &= word - 1;
  return shift + static_cast<std::uint32_t>(std::countr_zero(word));
}

// How far ahead a walk in a known scattered order fetches what it will read.
inline constexpr std::uint32_t PrefetchAhead = 16;

// Asks for the cache line of address, where the compiler can; a hint only.
PUNYCODE_ALWAYS_INLINE void Prefetch(const void* address) noexcept {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

class TRankedBits {
 public:
  // The bytes of memory that Attach needs for size slots.
  [[nodiscard]] static constexpr std::size_t BytesFor(std::uint64_t size) noexcept {
    const std::uint64_t blocks = size / RankedBlockBits + 1;
    // A multiple of 8, so that what follows in one block of memory stays aligned.
    return (sizeof(TBlock) * (blocks + 1) + sizeof(std::uint32_t) * blocks + 7) / 8 * 8;
  }

  // Takes BytesFor(size) bytes at memory, aligned for 64-bit words; every bit is clear.
  void Attach(void* memory, std::uint64_t size) noexcept {
    FBlockCount = size / RankedBlockBits + 1;
    // The blocks start at a cache line.
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    FBlocks = reinterpret_cast<TBlock*>((address + sizeof(TBlock) - 1) & ~(sizeof(TBlock) - 1));
    FTree = reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(memory) +
                                             sizeof(TBlock) * (FBlockCount + 1));
    std::fill(FBlocks, FBlocks + FBlockCount, TBlock{});
  }

  // Sets the bits of slots 0 to size - 1 at once.
  void SetFirst(std::uint64_t size) noexcept {
    for (std::uint64_t slot = 0; slot < size; slot += 64) {
      const std::uint64_t left = size - slot;
      Word(slot) = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
    }
    BuildTree();
  }

  // Sets the bit of slot without its counts, before BuildTree.
  PUNYCODE_ALWAYS_INLINE void Preset(std::uint64_t slot) noexcept {
    Word(slot) |= std::uint64_t{1} << (slot % 64);
  }
  // The counts of the preset bits; once, after the last Preset.
  void BuildTree() noexcept {
    for (std::uint64_t block = 0; block < FBlockCount; ++block) {
      std::uint32_t count = 0;
      for (std::uint32_t w = 0; w < RankedBlockWords; ++w) {
        const auto bits = static_cast<std::uint8_t>(CountBits(FBlocks[block].Words[w]));
        FBlocks[block].Counts[w] = bits;
        count += bits;
      }
      FTree[block] = count;
    }
    // The counter of block x (from 1) at x - 1 sums blocks x - lowbit(x) + 1 to x.
    for (std::uint64_t x = 1; x <= FBlockCount; ++x) {
      const std::uint64_t parent = x + (x & (0 - x));
      if (parent <= FBlockCount) FTree[parent - 1] += FTree[x - 1];
    }
  }

  [[nodiscard]] PUNYCODE_ALWAYS_INLINE bool Test(std::uint64_t slot) const noexcept {
    return (Word(slot) >> (slot % 64) & 1) != 0;
  }

  // Asks for the block of slot, which a call will soon read.
  PUNYCODE_ALWAYS_INLINE void Prefetch(std::uint64_t slot) const noexcept {
    Detail::Prefetch(FBlocks + slot / RankedBlockBits);
  }

  // The set bits before slot.
  [[nodiscard]] std::uint32_t CountBefore(std::uint64_t slot) const noexcept {
    const std::uint64_t block = slot / RankedBlockBits;
    std::uint32_t count = 0;
    for (std::uint64_t x = block; x > 0; x &= x - 1)
      count += FTree[x - 1];
    const TBlock& bits = FBlocks[block];
    const std::uint64_t word = slot % RankedBlockBits / 64;
    // The counts of the words before, summed without a loop: bytes paired into 16-bit
    // lanes, which hold up to 448, then the lanes added by one multiplication.
    std::uint64_t counts;
    std::memcpy(&counts, bits.Counts, sizeof counts);
    counts &= (std::uint64_t{1} << (8 * word)) - 1;
    counts = (counts & 0x00FF00FF00FF00FFu) + (counts >> 8 & 0x00FF00FF00FF00FFu);
    count += static_cast<std::uint32_t>(counts * 0x0001000100010001u >> 48);
    const std::uint64_t below = (std::uint64_t{1} << (slot % 64)) - 1;
    return count + CountBits(bits.Words[word] & below);
  }

  // The slot of the set bit with rank set bits before it; there are more than rank.
  [[nodiscard]] std::uint64_t Select(std::uint32_t rank) const noexcept {
    std::uint64_t block = 0;
    for (std::uint64_t step = std::bit_floor(FBlockCount); step > 0; step >>= 1) {
      if (block + step <= FBlockCount && FTree[block + step - 1] <= rank) {
        block += step;
        rank -= FTree[block - 1];
      }
    }
    const TBlock& bits = FBlocks[block];
    std::uint32_t w = 0;
    for (; rank >= bits.Counts[w]; ++w)
      rank -= bits.Counts[w];
    return block * RankedBlockBits + 64 * w + SelectInWord(bits.Words[w], rank);
  }

  // Sets the bit of a clear slot, or clears the bit of a set one, with its counts.
  PUNYCODE_ALWAYS_INLINE void Set(std::uint64_t slot) noexcept {
    Word(slot) |= std::uint64_t{1} << (slot % 64);
    ++FBlocks[slot / RankedBlockBits].Counts[slot % RankedBlockBits / 64];
    for (std::uint64_t x = slot / RankedBlockBits + 1; x <= FBlockCount; x += x & (0 - x))
      ++FTree[x - 1];
  }
  PUNYCODE_ALWAYS_INLINE void Clear(std::uint64_t slot) noexcept {
    Word(slot) &= ~(std::uint64_t{1} << (slot % 64));
    --FBlocks[slot / RankedBlockBits].Counts[slot % RankedBlockBits / 64];
    for (std::uint64_t x = slot / RankedBlockBits + 1; x <= FBlockCount; x += x & (0 - x))
      --FTree[x - 1];
  }

 private:
  struct TBlock {
    std::uint64_t Words[RankedBlockWords];
    std::uint8_t Counts[8];
  };
  static_assert(sizeof(TBlock) == 64);

  PUNYCODE_ALWAYS_INLINE std::uint64_t& Word(std::uint64_t slot) const noexcept {
    return FBlocks[slot / RankedBlockBits].Words[slot % RankedBlockBits / 64];
  }

  TBlock* FBlocks = nullptr;
  std::uint32_t* FTree = nullptr;
  std::uint64_t FBlockCount = 0;
};

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_RANKEDBITS_H
