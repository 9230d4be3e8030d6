// The UTF-8, UTF-16 and UTF-32 conversions of the public header, ill-formed input included.
#include <gtest/gtest.h>

#include <string>

#include <punycode/PunyCode.h>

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
    std::u32string Points;
  } const cases[] = {
      // The Unicode Standard's own example (chapter 3.9, U+FFFD substitution).
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd", U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
      // overlong, never valid leads
      {"\xC0\xAF", u"\uFFFD\uFFFD", U"\uFFFD\uFFFD"},
      // overlong three-byte form
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", U"\uFFFD\uFFFD\uFFFD"},
      // an encoded surrogate
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", U"\uFFFD\uFFFD\uFFFD"},
      // above U+10FFFF
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      // truncated at the end, and before ASCII
      {"\xF0\x9F\x92", u"\uFFFD", U"\uFFFD"},
      {"\xE2\x82x", u"\uFFFDx", U"\uFFFDx"},
      {"\xF0\x9F\x92\xA9", u"\xD83D\xDCA9", U"\U0001F4A9"},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\xDBFF\xDFFF", U"\uFFFF\U0010FFFF"},
      {"a\0b"s, u"a\0b"s, U"a\0b"s},
      {"", u"", U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.Bytes), c.Units);
    EXPECT_EQ(Utf8ToUtf32(c.Bytes), c.Points);
  }
}

TEST(Utf8, NarrowingCodePointsReplacesWhatIsNotAScalarValue) {
  struct {
    char32_t Point;
    std::string Bytes;
  } const cases[] = {
      {0, "\0"s},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDBFF, "\xEF\xBF\xBD"},
      {0xDC00, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "\xEF\xBF\xBD"},
      {0x7FFFFFFF, "\xEF\xBF\xBD"},
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf32ToUtf8(std::u32string(1, c.Point)), c.Bytes)
        << std::hex << std::uint32_t{c.Point};
    // Between other characters, so that a wrong length shows in its neighbours.
    EXPECT_EQ(Utf32ToUtf8(U"a"s + c.Point + U"\u00E9"), "a" + c.Bytes + "\xC3\xA9");
  }
}

TEST(Utf8, AppendFormsKeepWhatTheBufferHeld) {
  std::string narrow = "kept ";
  AppendUtf32ToUtf8(narrow, U"b\u00FCcher \U0001F4A9");
  AppendUtf32ToUtf8(narrow, U"");
  AppendUtf32ToUtf8(narrow, U"\xD800!");
  EXPECT_EQ(narrow,
            "kept b\xC3\xBC"
            "cher \xF0\x9F\x92\xA9\xEF\xBF\xBD!");
  std::u32string wide = U"kept ";
  AppendUtf8ToUtf32(wide,
                    "b\xC3\xBC"
                    "cher \xF0\x9F\x92\xA9");
  AppendUtf8ToUtf32(wide, "");
  AppendUtf8ToUtf32(wide, "\xC3!");
  EXPECT_EQ(wide, U"kept b\u00FCcher \U0001F4A9\uFFFD!");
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
  std::u32string points;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c < 0xD800 || c > 0xDFFF) points += c;
  }
  EXPECT_EQ(Utf32ToUtf8(points), narrow);
  EXPECT_EQ(Utf8ToUtf32(narrow), points);
}

// The u8 overloads only retype the text: each must give what its narrow form gives for the
// same bytes, ill-formed ones included.
TEST(Utf8, EightBitOverloadsGiveWhatTheNarrowFormsGive) {
  const std::u8string texts[] = {
      u8"b\u00FCcher.example",
      u8"xn--bcher-kva.example",
      u8"\U0001F4A9.la",
      u8"XN--LS8H.la",
      u8"",
      u8"a\0b"s,
      std::u8string{char8_t{0xFF}, char8_t{0xC3}, u8'.', u8'x', u8'n', u8'-', u8'-'},
  };
  for (const std::u8string& text : texts) {
    const std::string narrow(text.begin(), text.end());
    EXPECT_EQ(DomainToUnicode(text), DomainToUnicode(narrow));
    EXPECT_EQ(DomainToAsciiUtf8(text), DomainToAsciiUtf8(narrow));
    EXPECT_EQ(DomainToUnicodeUtf8(text), DomainToUnicodeUtf8(narrow));
    EXPECT_EQ(Utf8ToUtf16(text), Utf8ToUtf16(narrow));
    EXPECT_EQ(Utf8ToUtf32(text), Utf8ToUtf32(narrow));
    EXPECT_EQ(FindInvalidUtf8(text), FindInvalidUtf8(narrow));
    std::string ascii = "kept ", unicode = "kept ";
    AppendDomainToAsciiUtf8(ascii, text);
    AppendDomainToUnicodeUtf8(unicode, text);
    EXPECT_EQ(ascii, "kept " + DomainToAsciiUtf8(narrow));
    EXPECT_EQ(unicode, "kept " + DomainToUnicodeUtf8(narrow));
    std::u32string points = U"kept ";
    AppendUtf8ToUtf32(points, text);
    EXPECT_EQ(points, U"kept " + Utf8ToUtf32(narrow));
  }
  EXPECT_EQ(DomainToAsciiUtf8(u8"b\u00FCcher.example"), "xn--bcher-kva.example");
  EXPECT_EQ(FindInvalidUtf8(texts[6]), 0u);
}

}  // namespace
