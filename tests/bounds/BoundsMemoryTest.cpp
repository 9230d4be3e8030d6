// Refused scratch memory: the codec's fallback takes labels up to PunycodeFallbackLimit with
// the same results, and answers pcNoMemory above it at once instead of turning quadratic;
// the layers above throw std::bad_alloc. The long inputs here would take hours quadratically.
#include <cstdint>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include <punycode/PunyCode.h>
#include "AllocationCounter.h"

namespace {

using namespace PunyCode;

// length code points of 3,000 distinct CJK values, with an ASCII letter every 7th place:
// the in-place encoder makes a pass over the label per value, the in-place decoder moves
// the tail at each insertion. (More values would overflow the deltas of a long label.)
std::u32string DistinctLabel(std::uint32_t length) {
  std::u32string label;
  for (std::uint32_t j = 0; j < length; ++j)
    label += j % 7 == 3 ? U'a' : static_cast<char32_t>(0x4E00 + j % 3000);
  return label;
}

std::string Encoded(const std::u32string& label) {
  std::uint32_t size = 0;
  EXPECT_EQ(PunycodeEncode(static_cast<std::uint32_t>(label.size()), label.data(), size),
            pcSuccess);
  std::string text(size, '\0');
  EXPECT_EQ(
      PunycodeEncode(static_cast<std::uint32_t>(label.size()), label.data(), size, text.data()),
      pcSuccess);
  return text;
}

// Refuses every nothrow request while it lives.
struct TRefusal {
  TRefusal() { PunyCodeTest::RefuseNothrow(true); }
  ~TRefusal() { PunyCodeTest::RefuseNothrow(false); }
  TRefusal(const TRefusal&) = delete;
  TRefusal& operator=(const TRefusal&) = delete;
};

TEST(RefusedMemory, UpToTheLimitTheFallbackGivesTheSameResults) {
  for (const std::uint32_t length : {PunycodeFallbackLimit - 1, PunycodeFallbackLimit}) {
    const std::u32string label = DistinctLabel(length);
    const std::string text = Encoded(label);
    std::u32string decoded(text.size(), U'\0');
    auto count = static_cast<std::uint32_t>(text.size());
    const long refusals = PunyCodeTest::Refusals();
    std::uint32_t size = 0;
    std::string again(text.size(), '\0');
    {
      const TRefusal refusal;
      ASSERT_EQ(PunycodeEncode(length, label.data(), size), pcSuccess);
      ASSERT_EQ(PunycodeEncode(length, label.data(), size, again.data()), pcSuccess);
    }
    EXPECT_EQ(again, text);
    // The text decodes by the fallback only where it is at most the limit long.
    if (text.size() <= PunycodeFallbackLimit) {
      const TRefusal refusal;
      ASSERT_EQ(PunycodeDecode(count, text.data(), count, decoded.data()), pcSuccess);
      decoded.resize(count);
      EXPECT_EQ(decoded, label);
    }
    EXPECT_GT(PunyCodeTest::Refusals(), refusals);
  }
}

TEST(RefusedMemory, AboveTheLimitTheCodecSaysNoMemoryAndWritesNothing) {
  constexpr std::uint32_t Length = 1'000'000;
  const std::u32string label = DistinctLabel(Length);
  const std::string text = Encoded(label);
  const TRefusal refusal;
  for (const bool writing : {false, true}) {
    std::string out(text.size(), '#');
    std::uint32_t size = static_cast<std::uint32_t>(out.size());
    EXPECT_EQ(PunycodeEncode(Length, label.data(), size, writing ? out.data() : nullptr),
              pcNoMemory);
    EXPECT_EQ(size, out.size());
    EXPECT_EQ(out, std::string(text.size(), '#'));
  }
  const std::u16string wide(label.begin(), label.end());  // all below 0x10000
  std::uint32_t size = 0;
  EXPECT_EQ(PunycodeEncode(Length, wide.data(), size), pcNoMemory);
  std::u32string decoded(text.size(), U'\0');
  auto count = static_cast<std::uint32_t>(text.size());
  EXPECT_EQ(PunycodeDecode(count, text.data(), count, decoded.data()), pcNoMemory);
  EXPECT_EQ(count, text.size());
  // Counting needs no memory, so it still answers.
  EXPECT_EQ(PunycodeDecode(count, text.data(), count, static_cast<char32_t*>(nullptr)), pcSuccess);
  EXPECT_EQ(count, Length);
  EXPECT_STREQ(PunycodeStatusName(pcNoMemory), "no memory");
}

TEST(RefusedMemory, NameRoutinesThrowBadAllocForALongLabel) {
  const std::u32string label = DistinctLabel(200'000);
  const std::string utf8 = Utf32ToUtf8(label);
  const std::string ace = "xn--" + Encoded(label);
  const std::u16string wide(label.begin(), label.end());
  const TRefusal refusal;
  TIdnaErrors errors = 0;
  EXPECT_THROW((void)DomainToAsciiUtf8(utf8), std::bad_alloc);
  EXPECT_THROW((void)DomainToUnicodeUtf8(ace), std::bad_alloc);
  EXPECT_THROW((void)DomainToAscii(wide), std::bad_alloc);
  EXPECT_THROW((void)DomainToUnicode(ace), std::bad_alloc);
  EXPECT_THROW((void)IdnaToAscii(utf8, errors), std::bad_alloc);
  EXPECT_THROW((void)IdnaToUnicode(ace, errors), std::bad_alloc);
  EXPECT_THROW((void)IdnaToAscii(wide, errors), std::bad_alloc);
}

}  // namespace
