// The NFC normaliser on hand-written cases, one or more for each of its steps, and on texts
// past the inline room of TCodePoints and the normaliser's sorting limit.
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace {

using namespace PunyCode::Detail;

std::u32string Nfc(std::u32string_view text, std::size_t from = 0) {
  TCodePoints buffer;
  buffer.append(text);
  NormalizeToNfc(buffer, from);
  return std::u32string(buffer.View());
}

std::u32string Repeat(std::u32string_view text, std::size_t count) {
  std::u32string result;
  for (std::size_t j = 0; j < count; ++j)
    result += text;
  return result;
}

struct TNfcCase {
  const char* Step;
  std::u32string Text;
  std::u32string Nfc;
};

const TNfcCase NfcCases[] = {
    {"composition", U"e\u0301", U"\u00E9"},
    {"composition in two steps", U"A\u030A\u0301", U"\u01FA"},
    {"composition in three steps", U"\u03B1\u0313\u0300\u0345", U"\u1F82"},
    {"decomposition then composition", U"\u00C5\u0301", U"\u01FA"},
    {"composition exclusion", U"\u0958", U"\u0915\u093C"},
    {"composition exclusion kept apart", U"\u0915\u093C", U"\u0915\u093C"},
    {"singleton", U"\u212B", U"\u00C5"},
    {"singleton to a letter", U"\u2126", U"\u03A9"},
    {"singleton to an ideograph", U"\uF900", U"\u8C48"},
    {"non-starter decomposition", U"\u0344", U"\u0308\u0301"},
    {"decomposition outside the BMP", U"\U0001D15E", U"\U0001D157\U0001D165"},
    {"composition outside the BMP", U"\U00011099\U000110BA", U"\U0001109A"},
    {"first in plane 1, second in the BMP", U"\U000105D2\u0307", U"\U000105C9"},
    {"canonical reordering, then composition", U"a\u0302\u0323", U"\u1EAD"},
    {"reordered already", U"a\u0323\u0302", U"\u1EAD"},
    {"canonical reordering alone", U"q\u0307\u0323", U"q\u0323\u0307"},
    {"reordering is stable", U"q\u0301\u0323\u0300", U"q\u0323\u0301\u0300"},
    {"leading marks reordered", U"\u0301\u0323", U"\u0323\u0301"},
    {"leading marks left apart", U"\u0301a", U"\u0301a"},
    {"Hangul L V", U"\u1100\u1161", U"\uAC00"},
    {"Hangul L V T", U"\u1100\u1161\u11A8", U"\uAC01"},
    {"Hangul LV T", U"\uAC00\u11A8", U"\uAC01"},
    {"Hangul LVT stays", U"\uAC01", U"\uAC01"},
    {"Hangul LVT takes no T", U"\uAC01\u11A8", U"\uAC01\u11A8"},
    // After a singleton, so that the quick check does not pass over them.
    {"Hangul T base is no consonant", U"\u212B\uAC00\u11A7", U"\u00C5\uAC00\u11A7"},
    {"Hangul LV takes the last T", U"\u212B\uAC00\u11C2", U"\u00C5\uAC1B"},
    {"Hangul LV takes no V", U"\u212B\uAC00\u1161", U"\u00C5\uAC00\u1161"},
    {"Hangul LVT apart and together again", U"\u212B\uD7A3", U"\u00C5\uD7A3"},
    {"Hangul last syllable", U"\u1112\u1175\u11C2", U"\uD7A3"},
    {"Hangul V alone", U"\u1161\u11A8", U"\u1161\u11A8"},
    {"a starter blocks", U"\u1100\u0041\u1161", U"\u1100\u0041\u1161"},
    {"the last starter composes", U"\u1100\u1100\u1161", U"\u1100\uAC00"},
    {"a mark blocks two starters", U"\u0B47\u0300\u0B3E", U"\u0B47\u0300\u0B3E"},
    {"two starters compose", U"\u0B47\u0B3E", U"\u0B4B"},
    {"a mark of the same class blocks", U"a\u0313\u0301", U"a\u0313\u0301"},
    {"a mark of a lower class does not", U"a\u0328\u0301", U"\u0105\u0301"},
    {"NFC left alone", U"b\u00FCcher", U"b\u00FCcher"},
    {"NFC with a maybe left alone", U"\u00E0\u0301", U"\u00E0\u0301"},
    {"decomposed umlaut", U"bu\u0308cher", U"b\u00FCcher"},
    {"empty", U"", U""},
    {"surrogates and values beyond Unicode stay",
     {0xD800, 0x0301, 0x110000, 0x0301, 0xFFFFFFFF},
     {0xD800, 0x0301, 0x110000, 0x0301, 0xFFFFFFFF}},
};

TEST(Nfc, EachStep) {
  for (const TNfcCase& test : NfcCases) {
    SCOPED_TRACE(test.Step);
    EXPECT_EQ(Nfc(test.Text), test.Nfc);
    EXPECT_EQ(Nfc(test.Nfc), test.Nfc);
    EXPECT_EQ(IsNfc(test.Text), test.Text == test.Nfc);
    EXPECT_TRUE(IsNfc(test.Nfc));
    if (IsNfcQuick(test.Text)) {
      EXPECT_EQ(test.Text, test.Nfc);
    }
  }
}

struct TQuickCase {
  std::u32string Text;
  bool Quick;
  bool Nfc;
};

const TQuickCase QuickCases[] = {
    {U"", true, true},
    {U"b\u00FCcher", true, true},
    {U"\uAC01\u0301", false, true},         // U+0301 may combine
    {U"\u00E0\u0301", false, true},         // and is blocked here
    {U"a\u0301", false, false},             // but not here
    {U"\u212B", false, false},              // never in NFC
    {U"\u05D0\u0591\u0592", true, true},    // classes 220 then 230
    {U"\u05D0\u0592\u0591", false, false},  // descending
    {U"\u05D0\u0592x\u0591", true, true},   // a starter between
    {{0xD800, 0x110000}, true, true},
};

TEST(Nfc, QuickCheck) {
  for (const TQuickCase& test : QuickCases) {
    SCOPED_TRACE(testing::PrintToString(test.Text));
    EXPECT_EQ(IsNfcQuick(test.Text), test.Quick);
    EXPECT_EQ(IsNfc(test.Text), test.Nfc);
  }
}

// Normalising starts at the offset: what lies before is neither changed nor composed with.
TEST(Nfc, StartsAtTheOffset) {
  EXPECT_EQ(Nfc(U"\u212Be\u0301", 1), U"\u212B\u00E9");
  EXPECT_EQ(Nfc(U"e\u0301", 1), U"e\u0301");
  EXPECT_EQ(Nfc(U"e\u0301", 2), U"e\u0301");
  EXPECT_EQ(Nfc(U"e\u0301", 7), U"e\u0301");
  EXPECT_EQ(Nfc(U"a\u0302\u0323x\u0302\u0323", 3), U"a\u0302\u0323x\u0323\u0302");
  // From the first code point after a normalised prefix that passes the quick check.
  EXPECT_EQ(Nfc(U"\u00E9\u00E9e\u0301", 2), U"\u00E9\u00E9\u00E9");
}

// Texts longer than the inline room, and results that grow past it.
TEST(Nfc, PastTheInlineRoom) {
  const std::size_t count = TCodePoints::InlineCapacity + 88;
  EXPECT_EQ(Nfc(Repeat(U"e\u0301", count)), Repeat(U"\u00E9", count));
  EXPECT_EQ(Nfc(Repeat(U"\u212B", count)), Repeat(U"\u00C5", count));
  EXPECT_EQ(Nfc(Repeat(U"\uAC00", count) + U"\u11A8"), Repeat(U"\uAC00", count - 1) + U"\uAC01");
  EXPECT_EQ(Nfc(Repeat(U"\u0344", count)), Repeat(U"\u0308\u0301", count));
  EXPECT_EQ(Nfc(U"x" + Repeat(U"\u00E9", count) + U"\u0301\u0323", 1),
            U"x" + Repeat(U"\u00E9", count - 1) + U"\u1EB9\u0301\u0301");
}

// A long run of marks in two classes, below and above the length up to which runs are
// sorted by insertion: the class 220 marks move before the class 230 ones, each class in
// its order, and only the first mark of each class next to the base may compose.
TEST(Nfc, LongRunsOfMarks) {
  for (const std::size_t pairs : {1, 5, 15, 16, 17, 40, 700}) {
    SCOPED_TRACE(pairs);
    std::u32string text = U"a";
    std::u32string expected = U"\u1EA1";  // a with dot below
    for (std::size_t j = 0; j < pairs; ++j) {
      text += j % 2 == 0 ? U"\u0301\u0323" : U"\u0300\u0323";
      if (j > 0) expected += U"\u0323";
    }
    for (std::size_t j = 0; j < pairs; ++j)
      expected += j % 2 == 0 ? U"\u0301" : U"\u0300";
    EXPECT_EQ(Nfc(text), expected);
    EXPECT_EQ(Nfc(expected), expected);
    // Of many classes, descending: each class in its order.
    std::u32string descending, ascending;
    for (std::size_t j = 0; j < pairs; ++j) {
      descending += U"\u0345\u0301\u0323\u0334\u05B0";  // classes 240, 230, 220, 1, 10
    }
    for (const char32_t mark : {U'\u0334', U'\u05B0', U'\u0323', U'\u0301', U'\u0345'}) {
      ascending += std::u32string(pairs, mark);
    }
    EXPECT_EQ(Nfc(U"\u05D0" + descending), U"\u05D0" + ascending);
  }
}

}  // namespace
