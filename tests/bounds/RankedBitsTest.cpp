// The ranked bits of the long paths, held to a plain array of flags: counts before every
// slot, the slot of every rank, across block and word edges, as bits are set and cleared.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <punycode/PunyCode.h>
#include "codec/Paths.h"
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

// Labels long enough for the ranked bits in both directions (past 65,536 units to encode,
// the offline decoder's texts), with few enough values that the in-place encoder is quick:
// the same text, and the label and its case flags back.
TEST(RankedBits, LongLabelsAgreeWithTheInPlaceLoops) {
  std::mt19937 random(7);
  for (const std::uint32_t length : {65'537u, 100'000u}) {
    SCOPED_TRACE(length);
    std::u32string label(length, U'\0');
    std::vector<std::uint8_t> flags(length);
    for (std::uint32_t j = 0; j < length; ++j) {
      const std::uint32_t pick = random() % 48;
      label[j] = pick < 8 ? U'a' + pick : static_cast<char32_t>(0x4E00 + 97 * pick);
      flags[j] = static_cast<std::uint8_t>(random() % 2);
    }
    std::uint32_t size = 0;
    ASSERT_EQ(
        PunyCode::Detail::EncodeVia(PunyCode::Detail::cpEncodeInPlace, length, label.data(), size),
        PunyCode::pcSuccess);
    std::string expected(size, '\0');
    ASSERT_EQ(PunyCode::Detail::EncodeVia(PunyCode::Detail::cpEncodeInPlace, length, label.data(),
                                          size, expected.data(), flags.data()),
              PunyCode::pcSuccess);
    std::string text(size, '\0');
    ASSERT_EQ(PunyCode::PunycodeEncode(length, label.data(), size, text.data(), flags.data()),
              PunyCode::pcSuccess);
    ASSERT_TRUE(text == expected);
    std::u32string decoded(text.size(), U'\0');
    std::vector<std::uint8_t> decodedFlags(text.size());
    auto count = static_cast<std::uint32_t>(text.size());
    ASSERT_EQ(
        PunyCode::PunycodeDecode(count, text.data(), count, decoded.data(), decodedFlags.data()),
        PunyCode::pcSuccess);
    decoded.resize(count);
    // The flagged basic letters come back in upper case, as the text has them.
    for (char32_t& c : decoded) {
      if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    }
    ASSERT_TRUE(decoded == label);
    for (std::uint32_t j = 0; j < length; ++j) {
      // The flags of basic letters and of non-basic units come back as written.
      ASSERT_EQ(decodedFlags[j] != 0, flags[j] != 0) << j;
    }
  }
}

}  // namespace
