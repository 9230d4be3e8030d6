#include <gtest/gtest.h>

#include <string>

#include "PunyCode.h"

namespace {

using namespace PunyCode;
using namespace std::string_literals;

TEST(Utf8, NarrowingPairsAndLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u""), "");
  EXPECT_EQ(Utf16ToUtf8(u"a\u00E9\u4E2D"), "a\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xDCA9"), "\xF0\x9F\x92\xA9");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800"), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800\xD800\xDC00"), "\xEF\xBF\xBD\xF0\x90\x80\x80");
  EXPECT_EQ(Utf16ToUtf8(u"a\0b"s), "a\0b"s);
}

TEST(Utf8, WideningReplacesEachMaximalIllFormedSubsequence) {
  struct {
    std::string Bytes;
    std::u16string Units;
  } const cases[] = {
      // The Unicode Standard's own example (chapter 3.9, U+FFFD substitution).
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong, never valid leads
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF0\x9F\x92", u"\uFFFD"},                        // truncated at the end
      {"\xE2\x82x", u"\uFFFDx"},                          // truncated before ASCII
      {"\xF0\x9F\x92\xA9", u"\xD83D\xDCA9"},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\xDBFF\xDFFF"},
      {"a\0b"s, u"a\0b"s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8ToUtf16(c.Bytes), c.Units);
}

TEST(Utf8, EveryScalarValueRoundTrips) {
  std::u16string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      all += static_cast<char16_t>(c);
    } else {
      all += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      all += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  const std::string narrow = Utf16ToUtf8(all);
  EXPECT_EQ(narrow.size(), 0x80 + 2 * 0x780 + 3 * (0x10000 - 0x800 - 0x800) + 4 * 0x100000);
  EXPECT_EQ(Utf8ToUtf16(narrow), all);
}

}  // namespace
