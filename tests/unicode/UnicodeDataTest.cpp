// The lookups of UnicodeData.h on a table of code points, a few for each field and each
// kind of table entry (ASCII, the trie, a long mapping, @missing defaults, values beyond
// Unicode), with the answers of the Unicode 17.0.0 data files.
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "unicode/UnicodeData.h"

namespace {

using namespace PunyCode::Detail;

struct TPropsCase {
  char32_t C;
  TIdnaStatus Status;
  std::u32string_view Mapping;
  TBidiClass Bidi;
  TJoiningType Joining;
  std::uint8_t CombiningClass;
  bool IsMark;
};

constexpr std::u32string_view SallaAllahu =
    U"\u0635\u0644\u0649\u0020\u0627\u0644\u0644\u0647\u0020\u0639\u0644\u064A\u0647\u0020"
    U"\u0648\u0633\u0644\u0645";

const TPropsCase PropsCases[] = {
    {U'A', isMapped, U"a", bcL, jtNonJoining, 0, false},
    {U'Z', isMapped, U"z", bcL, jtNonJoining, 0, false},
    {U'a', isValid, U"", bcL, jtNonJoining, 0, false},
    {U'-', isValid, U"", bcES, jtNonJoining, 0, false},
    {U'0', isValid, U"", bcEN, jtNonJoining, 0, false},
    {U'.', isValid, U"", bcCS, jtNonJoining, 0, false},
    {U' ', isValid, U"", bcOther, jtNonJoining, 0, false},  // WS
    {0x0000, isValid, U"", bcBN, jtNonJoining, 0, false},
    {0x00C0, isMapped, U"\u00E0", bcL, jtNonJoining, 0, false},
    {0x00DF, isDeviation, U"ss", bcL, jtNonJoining, 0, false},
    {0x03C2, isDeviation, U"\u03C3", bcL, jtNonJoining, 0, false},
    {0x200C, isDeviation, U"", bcBN, jtNonJoining, 0, false},
    {0x200D, isDeviation, U"", bcBN, jtCausing, 0, false},
    {0x3002, isMapped, U".", bcON, jtNonJoining, 0, false},
    {0xFF0E, isMapped, U".", bcCS, jtNonJoining, 0, false},
    {0x00AD, isIgnored, U"", bcBN, jtTransparent, 0, false},
    {0xE0100, isIgnored, U"", bcNSM, jtTransparent, 0, true},
    {0xFDFA, isMapped, SallaAllahu, bcAL, jtNonJoining, 0, false},
    {0x1D400, isMapped, U"a", bcL, jtNonJoining, 0, false},
    {0x1D15E, isMapped, U"\U0001D157\U0001D165", bcL, jtNonJoining, 0, false},
    {0x2F800, isMapped, U"\u4E3D", bcL, jtNonJoining, 0, false},
    {0x05D0, isValid, U"", bcR, jtNonJoining, 0, false},
    {0x0627, isValid, U"", bcAL, jtRight, 0, false},
    {0x0644, isValid, U"", bcAL, jtDual, 0, false},
    {0x0640, isValid, U"", bcAL, jtCausing, 0, false},
    {0x0660, isValid, U"", bcAN, jtNonJoining, 0, false},
    {0x20AC, isValid, U"", bcET, jtNonJoining, 0, false},
    {0x064B, isValid, U"", bcNSM, jtTransparent, 27, true},
    {0x0300, isValid, U"", bcNSM, jtTransparent, 230, true},
    {0x094D, isValid, U"", bcNSM, jtTransparent, 9, true},
    {0x0903, isValid, U"", bcL, jtNonJoining, 0, true},  // a spacing mark, Mc
    {0x1F4A9, isValid, U"", bcON, jtNonJoining, 0, false},
    // Unassigned: the @missing defaults of their blocks.
    {0x0378, isDisallowed, U"", bcL, jtNonJoining, 0, false},
    {0x05FF, isDisallowed, U"", bcR, jtNonJoining, 0, false},
    {0x07BF, isDisallowed, U"", bcAL, jtNonJoining, 0, false},
    {0x20CF, isDisallowed, U"", bcET, jtNonJoining, 0, false},
    {0x1EFFF, isDisallowed, U"", bcR, jtNonJoining, 0, false},
    {0xFFFF, isDisallowed, U"", bcBN, jtNonJoining, 0, false},
    {0x10FFFF, isDisallowed, U"", bcBN, jtNonJoining, 0, false},
    // Not Unicode scalar values.
    {0xD800, isDisallowed, U"", bcL, jtNonJoining, 0, false},
    {0xDFFF, isDisallowed, U"", bcL, jtNonJoining, 0, false},
    {0x110000, isDisallowed, U"", bcL, jtNonJoining, 0, false},
    {0x7FFFFFFF, isDisallowed, U"", bcL, jtNonJoining, 0, false},
    {0xFFFFFFFF, isDisallowed, U"", bcL, jtNonJoining, 0, false},
};

TEST(UnicodeData, PropertiesOfATableOfCodePoints) {
  for (const TPropsCase& test : PropsCases) {
    SCOPED_TRACE(testing::Message()
                 << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(test.C));
    const TIdnaMapping mapping = IdnaMappingOf(test.C);
    EXPECT_EQ(mapping.Status, test.Status);
    EXPECT_EQ(std::u32string(mapping.Mapping), std::u32string(test.Mapping));
    const TCharProps props = CharPropsOf(test.C);
    EXPECT_EQ(props.Status, test.Status);
    EXPECT_EQ(props.Bidi, test.Bidi);
    EXPECT_EQ(props.Joining, test.Joining);
    EXPECT_EQ(props.CombiningClass, test.CombiningClass);
    EXPECT_EQ(props.IsMark, test.IsMark);
  }
}

// ASCII is answered without the tries; it must agree with them, and A-Z must map to a
// view of one code point each.
TEST(UnicodeData, AsciiAgreesWithTheTrie) {
  for (char32_t c = 0; c < 0x80; ++c) {
    const TPropsRow& row =
        PropsRows[PropsLeaf[TrieLeafOffset<PropsMidBits, PropsLeafBits>(PropsTop, PropsMid, c)]];
    EXPECT_EQ(&PropsRowOf(c), &row) << static_cast<std::uint32_t>(c);
    const TIdnaMapping mapping = IdnaMappingOf(c);
    const bool upper = c >= U'A' && c <= U'Z';
    EXPECT_EQ(mapping.Status, upper ? isMapped : isValid);
    EXPECT_EQ(std::u32string(mapping.Mapping), upper ? std::u32string(1, c + 0x20) : U"");
  }
}

// The figure the README quotes is the sum of the tables' sizes.
TEST(UnicodeData, TableBytesAreTheSumOfTheTables) {
  const std::size_t sum =
      sizeof PropsTop + sizeof PropsMid + sizeof PropsLeaf + sizeof PropsRows + sizeof MappingTop +
      sizeof MappingMid + sizeof MappingLeaf + sizeof MappingPool + sizeof DecompositionTop +
      sizeof DecompositionMid + sizeof DecompositionLeaf + sizeof DecompositionPool +
      sizeof CompositionStarts + sizeof CompositionFirsts + sizeof CompositionComposites;
  EXPECT_EQ(sum, UnicodeTableBytes);
  EXPECT_STREQ(UnicodeVersion, "17.0.0");
}

}  // namespace
