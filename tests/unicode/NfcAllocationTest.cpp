// The normaliser allocates nothing for a text whose normal form fits the inline room of
// TCodePoints, counted through replaced global allocation functions; its worst cases are
// the longest run of marks that such a text can hold behind a starter that absorbs three.
#include <string>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace {

using namespace PunyCode::Detail;

constexpr std::size_t Room = TCodePoints::InlineCapacity;

// The allocations of normalising text in a buffer filled beforehand, and the result.
long AllocationsOfNfc(const std::u32string& text, std::u32string& result) {
  TCodePoints buffer;
  buffer.append(text);
  const long before = PunyCodeTest::Allocations();
  NormalizeToNfc(buffer);
  const bool nfc = IsNfc(buffer.View());
  const long count = PunyCodeTest::Allocations() - before;
  result.assign(buffer.begin(), buffer.end());
  EXPECT_TRUE(nfc);
  return count;
}

TEST(NfcAllocations, NoneWhenTheNormalFormFitsTheInlineRoom) {
  struct TCase {
    const char* Name;
    std::u32string Text;
    std::u32string Nfc;
  };
  std::u32string composed, decomposed;
  for (std::size_t j = 0; j < Room / 2; ++j) {
    decomposed += U"e\u0301";
    composed += U"\u00E9";
  }
  const TCase cases[] = {
      {"pairs composed", decomposed, composed},
      {"a full room of composed text checked", std::u32string(Room - 1, U'\u00E9') + U"\u0301",
       std::u32string(Room - 1, U'\u00E9') + U"\u0301"},
      // U+1F82 decomposes to four and absorbs three again, behind 511 marks: the run of
      // marks takes the room plus two while it waits to be composed.
      {"a starter absorbing three behind a full room of marks",
       U"\u1F82" + std::u32string(Room - 1, U'\u0300'),
       U"\u1F82" + std::u32string(Room - 1, U'\u0300')},
      {"the same, composed from its parts",
       U"\u03B1\u0313\u0300\u0345" + std::u32string(Room - 4, U'\u0300'),
       U"\u1F82" + std::u32string(Room - 4, U'\u0300')},
      {"Hangul jamo", std::u32string(Room / 2, U'\u1100') + std::u32string(Room / 2, U'\u1161'),
       std::u32string(Room / 2 - 1, U'\u1100') + U"\uAC00" +
           std::u32string(Room / 2 - 1, U'\u1161')},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    std::u32string result;
    EXPECT_EQ(AllocationsOfNfc(test.Text, result), 0);
    EXPECT_EQ(result, test.Nfc);
  }
}

// The counter counts: a normal form past the room takes memory.
TEST(NfcAllocations, SomeWhenTheNormalFormOutgrowsTheRoom) {
  std::u32string result;
  EXPECT_GT(AllocationsOfNfc(std::u32string(Room / 2 + 1, U'\u0344'), result), 0);
  EXPECT_EQ(result.size(), Room + 2);
}

}  // namespace
