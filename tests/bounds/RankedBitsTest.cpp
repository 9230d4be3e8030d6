// The ranked bits of the long paths, held to a plain array of flags: counts before every
// slot, the slot of every rank, across block and word edges, as bits are set and cleared.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "codec/shared/RankedBits.h"

namespace {

using namespace PunyCode::Detail;

static_assert(SelectInWord(0b1011'0000, 0) == 4);
static_assert(SelectInWord(0b1011'0000, 2) == 7);
static_assert(SelectInWord(~std::uint64_t{0}, 63) == 63);
static_assert(SelectInWord(std::uint64_t{1} << 63 | 1, 1) == 63);

// Checks every count and every rank of bits against flags.
void ExpectAgrees(const TRankedBits& bits, const std::vector<bool>& flags) {
  std::uint32_t before = 0;
  for (std::uint64_t slot = 0; slot < flags.size(); ++slot) {
    ASSERT_EQ(bits.CountBefore(slot), before) << slot;
    ASSERT_EQ(bits.Test(slot), flags[slot]) << slot;
    if (flags[slot]) {
      ASSERT_EQ(bits.Select(before), slot) << before;
      ++before;
    }
  }
}

TEST(RankedBits, AgreesWithAPlainArrayAsBitsComeAndGo) {
  std::mt19937 random(20);
  for (const std::uint64_t size : {1u, 63u, 64u, 447u, 448u, 449u, 896u, 5000u}) {
    SCOPED_TRACE(size);
    std::vector<std::uint64_t> memory(TRankedBits::BytesFor(size) / 8 + 1);
    TRankedBits bits;
    bits.Attach(memory.data(), size);
    std::vector<bool> flags(size);
    // Every third slot preset, as the encoder presets its basic units.
    for (std::uint64_t slot = 0; slot < size; slot += 3) {
      bits.Preset(slot);
      flags[slot] = true;
    }
    bits.BuildTree();
    ExpectAgrees(bits, flags);
    for (int round = 0; round < 200; ++round) {
      const std::uint64_t slot = random() % size;
      if (flags[slot]) {
        bits.Clear(slot);
      } else {
        bits.Set(slot);
      }
      flags[slot] = !flags[slot];
    }
    ExpectAgrees(bits, flags);
    // All set, as the decoder starts.
    bits.SetFirst(size);
    ExpectAgrees(bits, std::vector<bool>(size, true));
  }
}

}  // namespace
