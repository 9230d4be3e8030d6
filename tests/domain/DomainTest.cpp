// The UTF-16 domain routines: which labels are converted, which are copied, and why.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;
using namespace std::string_literals;

struct TToAsciiCase {
  const char* Why;
  std::u16string Source;
  std::string Ascii;
};

TEST(DomainToAscii, Cases) {
  const TToAsciiCase cases[] = {
      {"empty name", u"", ""},
      {"ASCII labels are copied", u"www.Example.COM", "www.Example.COM"},
      {"a label with one non-ASCII unit is encoded", u"b\u00FCcher.example",
       "xn--bcher-kva.example"},
      {"a label of U+00A3 alone", u"\u00A3", "xn--9a"},
      {"every label by itself", u"\u00FC.\u00FC", "xn--tda.xn--tda"},
      {"letters keep their case", u"B\u00FCcher", "xn--Bcher-kva"},
      {"empty labels stay in place", u"..a..", "..a.."},
      {"a final full stop stays", u"b\u00FCcher.", "xn--bcher-kva."},
      {"a lone full stop", u".", "."},
      {"an ASCII label with the prefix is copied", u"xn--abc.XN--tda", "xn--abc.XN--tda"},
      {"a zero unit ends the name", u"ab\0.\u00FC"s, "ab"},
      {"a zero unit right after a full stop", u"ab.\0c"s, "ab."},
      {"only U+002E separates", u"a\u3002b", "xn--ab-r13a"},
      {"U+FF0E is an ordinary unit", u"a\uFF0Eb", "xn--ab-yu3n"},
      {"surrogates are two code points", u"\xD83D\xDCA9.la", "xn--8c9by4f.la"},
      {"a lone surrogate is encoded like any unit", u"\xD800", "xn--ib9b"},
  };
  for (const TToAsciiCase& c : cases) {
    EXPECT_EQ(DomainToAscii(c.Source), c.Ascii) << c.Why;
  }
}

TEST(DomainToAscii, ALabelThatOverflowsIsCopiedAsUtf8) {
  // The step from 0x80 to U+D800 after 80000 basic units passes 32 bits; the label is
  // narrowed instead, its lone surrogate to U+FFFD.
  const std::u16string label = std::u16string(80000, u'a') + u'\xD800' + u'\xFFFF';
  const std::string expected = std::string(80000, 'a') + "\xEF\xBF\xBD" + "\xEF\xBF\xBF";
  // Compared as a whole so that a failure does not print 80000 characters.
  EXPECT_TRUE(DomainToAscii(u"x." + label + u".y") == "x." + expected + ".y");
  EXPECT_EQ(DomainToAscii(label).substr(0, 4), "aaaa");
}

struct TToUnicodeCase {
  const char* Why;
  std::string Source;
  std::u16string Unicode;
};

TEST(DomainToUnicode, Cases) {
  const TToUnicodeCase cases[] = {
      {"empty name", "", u""},
      {"ASCII labels are copied", "www.example.com", u"www.example.com"},
      {"a prefixed label is decoded", "xn--bcher-kva.example", u"b\u00FCcher.example"},
      {"the prefix in upper case", "XN--bcher-kva", u"b\u00FCcher"},
      {"the prefix in mixed case", "xN--tda.Xn--tda", u"\u00FC.\u00FC"},
      {"basic letters come back in their case", "XN--BCHER-KVA", u"BCHER"s.insert(1, u"\u00FC")},
      {"upper-case digits decode alike", "xn--bcher-KVA", u"b\u00FCcher"},
      {"a final full stop stays", "xn--tda.", u"\u00FC."},
      {"empty labels stay in place", "..xn--tda..", u"..\u00FC.."},
      {"the bare prefix is copied", "xn--.xn--", u"xn--.xn--"},
      {"a four-char label is copied", "xn-", u"xn-"},
      {"a remainder that is not Punycode is copied", "xn--a!b.xn--9", u"xn--a!b.xn--9"},
      {"a label without the prefix is copied", "tda.x-n--tda.xn-tda", u"tda.x-n--tda.xn-tda"},
      {"a zero char ends the name", "xn--tda\0.xn--tda"s, u"\u00FC"},
      {"non-ASCII bytes of copied labels are widened", "caf\xC3\xA9.xn--tda", u"caf\u00E9.\u00FC"},
      {"ill-formed bytes become U+FFFD", "a\xFF\xC3.b", u"a\uFFFD\uFFFD.b"},
  };
  for (const TToUnicodeCase& c : cases) {
    EXPECT_EQ(DomainToUnicode(c.Source), c.Unicode) << c.Why;
  }
}

// Decoding is refused wherever it would let a second ASCII name display as the first.
TEST(DomainToUnicode, NoForgedEquivalence) {
  const char* const copied[] = {
      "xn--example-",  // decodes to "example", ASCII only
      "xn--abc-",      // likewise
      "xn----",        // decodes to "-"
      "xn--xn--tda-",  // decodes to the ASCII "xn--tda"
      "xn--ls8h",      // U+1F4A9 does not fit 16 bits
      "xn--xp7c",      // U+10041 would truncate to "A"
      "xn--ep7c",      // U+1002E would truncate to a full stop
      "xn--2n7c",      // U+10000 would truncate to a zero unit
  };
  for (const char* label : copied) {
    const std::string source = "www."s + label + ".com";
    EXPECT_EQ(DomainToUnicode(source), Utf8ToUtf16(source)) << label;
  }
}

TEST(DomainToUnicode, AcceptsWhatDomainToAsciiWrites) {
  const std::u16string names[] = {u"b\u00FCcher.example",
                                  u"B\u00DCCHER",
                                  u"\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444",
                                  u"\u4F8B\u3048.\u30C6\u30B9\u30C8",
                                  u"-\u00E9-.\u00E9--",
                                  u"a\u3002b.\uFFFF",
                                  u"\xD83D\xDCA9.la",
                                  u"\xDC00\xD800"};
  for (const std::u16string& name : names) {
    EXPECT_EQ(DomainToUnicode(DomainToAscii(name)), name);
  }
}

TEST(DomainToUnicode, UndoesDomainToAsciiOnRandomNames) {
  std::mt19937 random(3492);
  const char16_t alphabet[] = {u'a',      u'Z',      u'0',      u'-',      u'.',
                               u'.',      u'\u00E9', u'\u0416', u'\u4E2D', u'\uFFFD',
                               u'\xD800', u'\xDFFF', u'\uFF0E', u'x'};
  for (int round = 0; round < 5000; ++round) {
    std::u16string name;
    const std::size_t length = random() % 40;
    for (std::size_t j = 0; j < length; ++j)
      name += alphabet[random() % std::size(alphabet)];
    const std::string ascii = DomainToAscii(name);
    ASSERT_EQ(DomainToUnicode(ascii), name) << ascii;
    // The ASCII form holds ASCII only.
    for (char c : ascii)
      ASSERT_LT(static_cast<unsigned char>(c), 0x80) << ascii;
  }
}

TEST(DomainToUnicode, DecodesCanonicalPrefixedAsciiLabels) {
  // An ASCII source label that is itself a canonical ACE form does not survive the
  // round trip: it comes back decoded. That is the one exception, by design.
  EXPECT_EQ(DomainToUnicode(DomainToAscii(u"xn--tda")), u"\u00FC");
}

}  // namespace
