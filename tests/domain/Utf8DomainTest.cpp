// The UTF-8 domain routines on the code-point codec, and their agreement with the 16-bit
// layer wherever both can express a name.
#include <gtest/gtest.h>
#include <punycode/PunyCode.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "codec/shared/Bootstring.h"
#include "text/Utf8.h"

namespace {
using namespace PunyCode;

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text)
    Detail::AppendUtf8(out, c);
  return out;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// The RFC samples on code points; they all lie in the BMP, so each unit is one.
struct TSample {
  std::string Name;
  std::u32string CodePoints;
  std::vector<std::uint8_t> CaseFlags;
  std::string Text;
};

std::vector<TSample> LoadSamples() {
  std::vector<TSample> samples;
  for (const PunyCodeTest::TSample& sample : PunyCodeTest::LoadRfcSamples()) {
    samples.push_back({sample.Name, std::u32string(sample.Units.begin(), sample.Units.end()),
                       sample.Flags, sample.Text});
  }
  return samples;
}

TEST(Utf8Domain, RfcSamplesThroughTheCodePointCodec) {
  const std::vector<TSample> samples = LoadSamples();
  ASSERT_EQ(samples.size(), 19u) << "tests/data/rfc3492-samples.tsv is missing or incomplete";
  for (const TSample& sample : samples) {
    SCOPED_TRACE(sample.Name);
    const auto length = static_cast<std::uint32_t>(sample.CodePoints.size());
    // With the case flags the published text comes out exactly; canary past its end.
    std::string text(sample.Text.size() + 1, '#');
    std::uint32_t count = static_cast<std::uint32_t>(sample.Text.size());
    ASSERT_EQ(PunycodeEncode(length, sample.CodePoints.data(), count, text.data(),
                             sample.CaseFlags.data()),
              pcSuccess);
    EXPECT_EQ(text, sample.Text + "#");
    std::u32string decoded(length + 1, U'#');
    std::vector<std::uint8_t> flags(length + 1, 7);
    count = length;
    ASSERT_EQ(PunycodeDecode(static_cast<std::uint32_t>(sample.Text.size()), sample.Text.data(),
                             count, decoded.data(), flags.data()),
              pcSuccess);
    EXPECT_EQ(decoded, sample.CodePoints + U"#");
    flags.pop_back();
    EXPECT_EQ(flags, sample.CaseFlags);
  }
}

TEST(Utf8Domain, RfcSamplesAsDomainNames) {
  const std::vector<TSample> samples = LoadSamples();
  ASSERT_EQ(samples.size(), 19u) << "tests/data/rfc3492-samples.tsv is missing or incomplete";
  int converted = 0;
  for (const TSample& sample : samples) {
    SCOPED_TRACE(sample.Name);
    const std::string name = Utf8(sample.CodePoints);
    const std::string ascii = DomainToAsciiUtf8(name);
    if (sample.CodePoints.find(U'.') != sample.CodePoints.npos ||
        std::all_of(sample.CodePoints.begin(), sample.CodePoints.end(),
                    [](char32_t c) { return c < 0x80; })) {
      // Sample S: all basic, and holds a full stop; copied both ways.
      EXPECT_EQ(ascii, name);
      continue;
    }
    // No case flags here: basic letters keep their case, digits come out in lower case.
    EXPECT_TRUE(EqualIgnoringAsciiCase(ascii, "xn--" + sample.Text)) << ascii;
    EXPECT_EQ(DomainToUnicodeUtf8("xn--" + sample.Text), name);
    EXPECT_EQ(DomainToUnicodeUtf8(ascii), name);
    ++converted;
  }
  EXPECT_EQ(converted, 18);
}

struct TNameCase {
  const char* Why;
  std::string Unicode;
  std::string Ascii;
};

// Names that convert the same way in both directions.
TEST(Utf8Domain, RoundTrips) {
  const TNameCase cases[] = {
      {"astral symbol", "\xF0\x9F\x92\xA9.la", "xn--ls8h.la"},
      {"BMP letters",
       "b\xC3\xBC"
       "cher.example",
       "xn--bcher-kva.example"},
      {"plane 1, U+10041", "\xF0\x90\x81\x81", "xn--xp7c"},
      {"first astral value", "\xF0\x90\x80\x80", "xn--2n7c"},
      {"last scalar value", "\xF4\x8F\xBF\xBF", "xn--dn32g"},
      {"astral and basic", "a\xF0\x9F\x98\x80z.\xF0\x9F\x98\x80", "xn--az-no82a.xn--e28h"},
      {"empty name", "", ""},
      {"empty labels kept", "..x..", "..x.."},
      {"trailing full stop", "\xC3\xA9.", "xn--9ca."},
      {"ASCII copied", "Example.COM", "Example.COM"},
      {"ideographic full stop is no separator",
       "a\xE3\x80\x82"
       "b",
       "xn--ab-r13a"},
  };
  for (const TNameCase& c : cases) {
    SCOPED_TRACE(c.Why);
    EXPECT_EQ(DomainToAsciiUtf8(c.Unicode), c.Ascii);
    EXPECT_EQ(DomainToUnicodeUtf8(c.Ascii), c.Unicode);
  }
}

// Encodes delta as a generalised variable-length integer under the initial bias, the
// first step of RFC 3492 section 6.3, to build texts that the encoder would never write.
std::string InitialDelta(std::uint32_t delta) {
  using namespace PunyCode::Detail;
  std::string text;
  for (std::uint32_t k = Base;; k += Base) {
    const std::uint32_t t = Threshold(k, InitialBias);
    if (delta < t) break;
    text += EncodeDigit(t + (delta - t) % (Base - t), false);
    delta = (delta - t) / (Base - t);
  }
  return text + EncodeDigit(delta, false);
}

TEST(Utf8Domain, DecodingRefusesWhatWouldForgeANameAndCopiesIt) {
  // Sanity of the helper: one step past the last scalar value is the only difference.
  ASSERT_EQ(DomainToUnicodeUtf8("xn--" + InitialDelta(0x10FFFF - 0x80)), "\xF4\x8F\xBF\xBF");
  const std::string copied[] = {
      "xn--example-",                            // decodes to ASCII only
      "xn--a-",                                  // likewise, basic part alone
      "xn--",                                    // the bare prefix
      "xn--" + InitialDelta(0x110000 - 0x80),    // above U+10FFFF
      "xn--" + InitialDelta(0xD800 - 0x80),      // a surrogate value
      "xn--" + InitialDelta(0xDFFF - 0x80),      // the last surrogate value
      "xn--" + InitialDelta(0xFFFFFFFF - 0x80),  // far past it, still no wrap
      "xn--99999999999",                         // a counter passes 32 bits
      "xn--bcher-kva9",                          // trailing digits: not Punycode
      "xn--ls8h-",                               // delimiter with an empty basic part
      "xn--bcher-kv\xC3\xA1",                    // non-ASCII inside the text
  };
  for (const std::string& label : copied) {
    SCOPED_TRACE(label);
    EXPECT_EQ(DomainToUnicodeUtf8(label), label);
    EXPECT_EQ(DomainToUnicodeUtf8("a." + label + ".b"), "a." + label + ".b");
  }
}

TEST(Utf8Domain, PrefixAndTextInAnyCaseDecode) {
  const std::string uUmlaut = "\xC3\xBC";
  // The basic letters keep the case they stand in; the non-basic value comes from digits.
  EXPECT_EQ(DomainToUnicodeUtf8("XN--BCHER-KVA.de"), "B" + uUmlaut + "CHER.de");
  EXPECT_EQ(DomainToUnicodeUtf8("xN--Bcher-KVA"), "B" + uUmlaut + "cher");
  EXPECT_EQ(DomainToUnicodeUtf8("Xn--LS8H"), "\xF0\x9F\x92\xA9");
}

TEST(Utf8Domain, InvalidUtf8LabelsAreCopiedByteForByte) {
  const TNameCase cases[] = {
      {"stray continuation byte", "\x80", "\x80"},
      {"truncated sequence", "b\xC3", "b\xC3"},
      {"overlong full stop",
       "a\xC0\xAE"
       "b",
       "a\xC0\xAE"
       "b"},
      {"encoded surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"only the bad label is copied",
       "b\xC3\xBC"
       "cher.\xFF.\xC3\xA9",
       "xn--bcher-kva.\xFF.xn--9ca"},
  };
  for (const TNameCase& c : cases) {
    SCOPED_TRACE(c.Why);
    EXPECT_EQ(DomainToAsciiUtf8(c.Unicode), c.Ascii);
  }
  // Towards Unicode nothing is replaced by U+FFFD either.
  EXPECT_EQ(DomainToUnicodeUtf8("xn--bcher-kva.\xFF\xFE.\xC3"),
            "b\xC3\xBC"
            "cher.\xFF\xFE.\xC3");
}

TEST(Utf8Domain, ReadsUpToTheFirstZeroChar) {
  using namespace std::string_view_literals;
  EXPECT_EQ(DomainToAsciiUtf8("\xC3\xA9.a\0\xC3\xA9"sv), "xn--9ca.a");
  EXPECT_EQ(DomainToUnicodeUtf8("xn--9ca\0.xn--9ca"sv), "\xC3\xA9");
  EXPECT_EQ(DomainToAsciiUtf8("\0abc"sv), "");
}

TEST(Utf8Domain, LetterCaseIsKept) {
  EXPECT_NE(DomainToAsciiUtf8("\xC3\x9C"), DomainToAsciiUtf8("\xC3\xBC"));  // U+00DC, U+00FC
  EXPECT_EQ(DomainToAsciiUtf8("xn--bcher-kva"), "xn--bcher-kva");           // already ASCII
}

TEST(Utf8Domain, AppendFormsAppendAndReuseTheBuffer) {
  std::string result = "> ";
  AppendDomainToAsciiUtf8(result, "\xF0\x9F\x92\xA9.la");
  result += ' ';
  AppendDomainToUnicodeUtf8(result, "xn--ls8h");
  EXPECT_EQ(result, "> xn--ls8h.la \xF0\x9F\x92\xA9");
}

TEST(Utf8Domain, LongLabelsPassTheStackBuffer) {
  // 300 astral code points: longer than any buffer kept on the stack.
  std::u32string label(300, U'\x1F600');
  label[150] = U'a';
  const std::string name = Utf8(label) + ".x";
  const std::string ascii = DomainToAsciiUtf8(name);
  ASSERT_EQ(ascii.substr(0, 4), "xn--");
  EXPECT_EQ(DomainToUnicodeUtf8(ascii), name);
}

// Where a name holds only BMP characters, the two layers must agree exactly.
TEST(Utf8Domain, AgreesWithTheSixteenBitLayerOnTheBmp) {
  const std::u16string names[] = {
      u"b\u00FCcher.example",
      u"\u4ED6\u4EEC\u4E3A\u4EC0.\u00E9",
      u"..",
      u"a\u3002b.",
      u"\uFFFD\uFFFF.\u0080",
      u"MajiKoi\u3067.x",
  };
  for (const std::u16string& name : names) {
    const std::string utf8 = Utf16ToUtf8(name);
    const std::string ascii = DomainToAscii(name);
    EXPECT_EQ(DomainToAsciiUtf8(utf8), ascii);
    EXPECT_EQ(DomainToUnicodeUtf8(ascii), Utf16ToUtf8(DomainToUnicode(ascii)));
  }
  // Outside the BMP they differ on purpose: the 16-bit layer encodes surrogate units.
  EXPECT_NE(DomainToAscii(u"\U0001F4A9"), "xn--ls8h");
  EXPECT_EQ(DomainToUnicode("xn--ls8h"), u"xn--ls8h");
}

TEST(Utf8Domain, FindInvalidUtf8) {
  using namespace std::string_view_literals;
  constexpr auto npos = std::string_view::npos;
  const struct {
    std::string_view Text;
    std::size_t Offset;
  } cases[] = {
      {""sv, npos},
      {"plain ASCII\0with zero"sv, npos},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\xA9\xF4\x8F\xBF\xBF"sv, npos},
      {"ab\xFF"sv, 2},
      {"\x80"sv, 0},
      {"\xC3\xA9\xC3"sv, 2},      // truncated at the end
      {"\xE2\x82z"sv, 0},         // truncated before ASCII
      {"\xC0\xAF"sv, 0},          // overlong
      {"\xE0\x80\xAF"sv, 0},      // overlong, three bytes
      {"x\xED\xA0\x80"sv, 1},     // surrogate
      {"\xF4\x90\x80\x80"sv, 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80"sv, 0},  // no such lead byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindInvalidUtf8(c.Text), c.Offset) << testing::PrintToString(std::string(c.Text));
  }
}

// The reporting forms: the same result as the plain Append forms, and each label copied
// unconverted listed with its number, place and reason; nothing for labels that need none.
TEST(Utf8Domain, ReportingFormsListTheLabelsCopiedUnconverted) {
  // After 80,000 basic code points the step from 0x80 to U+10FFFF passes 32 bits.
  const std::string overflowing = std::string(80000, 'a') + "\xF4\x8F\xBF\xBF";
  struct TCase {
    const char* Why;
    bool ToAscii;
    std::string Source;
    std::vector<TCopiedLabel> Copied;
  };
  const TCase cases[] = {
      {"converted and ASCII labels are not listed",
       true,
       "b\xC3\xBC"
       "cher.example.de",
       {}},
      {"an ill-formed label",
       true,
       "ok.b\xFF"
       "cher.\xC3\xA4",
       {{1, 3, 6, crIllFormed}}},
      {"a label whose encoding overflows",
       true,
       "x." + overflowing + ".y",
       {{1, 2, overflowing.size(), crOverflow}}},
      {"two of them, in order",
       true,
       "\xC3.\xC3\xA4.\xE2\x82",
       {{0, 0, 1, crIllFormed}, {2, 5, 2, crIllFormed}}},
      {"decoded and plain labels are not listed", false, "xn--bcher-kva.example", {}},
      {"labels that do not decode or re-encode",
       false,
       "xn--99999999.XN--BCHER-KVA.xn--abc-.xn--",
       {{0, 0, 12, crNotPunycode}, {2, 27, 8, crNotPunycode}}},
  };
  for (const TCase& c : cases) {
    std::string plain = "keep:";
    std::string reported = "keep:";
    std::vector<TCopiedLabel> copied(3, TCopiedLabel{9, 9, 9, crOverflow});  // cleared first
    if (c.ToAscii) {
      AppendDomainToAsciiUtf8(plain, c.Source);
      AppendDomainToAsciiUtf8(reported, c.Source, copied);
    } else {
      AppendDomainToUnicodeUtf8(plain, c.Source);
      AppendDomainToUnicodeUtf8(reported, c.Source, copied);
    }
    EXPECT_TRUE(plain == reported) << c.Why;
    ASSERT_EQ(copied.size(), c.Copied.size()) << c.Why;
    for (std::size_t i = 0; i < copied.size(); ++i) {
      EXPECT_EQ(copied[i].Index, c.Copied[i].Index) << c.Why;
      EXPECT_EQ(copied[i].Offset, c.Copied[i].Offset) << c.Why;
      EXPECT_EQ(copied[i].Length, c.Copied[i].Length) << c.Why;
      EXPECT_EQ(copied[i].Reason, c.Copied[i].Reason) << c.Why;
    }
  }
}

}  // namespace
