// IDNA processing by hand-written cases: each rule and option on a few names that show it.
// The conformance data (IdnaConformanceTest.cpp) holds the rest, where it is at hand.
#include <gtest/gtest.h>

#include <string>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;
using namespace std::string_literals;

constexpr TIdnaOptions Defaults{};
constexpr TIdnaOptions Transitional{.Transitional = true};
constexpr TIdnaOptions NoJoiners{.CheckJoiners = false};
constexpr TIdnaOptions NoBidi{.CheckBidi = false};
constexpr TIdnaOptions Hyphens{.CheckHyphens = true};
constexpr TIdnaOptions Lengths{.VerifyDnsLength = true};
constexpr TIdnaOptions Std3{.UseStd3AsciiRules = true};
constexpr TIdnaOptions IgnorePunycode{.IgnoreInvalidPunycode = true};

struct TCase {
  const char* Why;
  std::string Name;  // UTF-8
  const TIdnaOptions& Options;
  std::string Ascii;
  const char* AsciiCodes;
  std::string Unicode;
  const char* UnicodeCodes;
};

const std::string Label63(63, 'a');

const TCase Cases[] = {
    // What users meet first: the mapping, NFC and the full stops.
    {"letters are folded to lower case", "B\u00FCcher.Example", Defaults, "xn--bcher-kva.example",
     "", "b\u00FCcher.example", ""},
    {"Cyrillic capitals too", "\u041E\u0420\u0413.eu", Defaults, "xn--c1avg.eu", "",
     "\u043E\u0440\u0433.eu", ""},
    {"full-width digits become ASCII", "\uFF11.com", Defaults, "1.com", "", "1.com", ""},
    {"the ideographic full stop separates labels", "\u65E5\u672C\u3002jp", Defaults,
     "xn--wgv71a.jp", "", "\u65E5\u672C.jp", ""},
    {"full-width and halfwidth full stops too", "a\uFF0Eb\uFF61c", Defaults, "a.b.c", "", "a.b.c",
     ""},
    {"a decomposed letter is composed (NFC)", "bu\u0308cher", Defaults, "xn--bcher-kva", "",
     "b\u00FCcher", ""},
    {"a variation selector is ignored", "\u263A\uFE0F.com", Defaults, "xn--74h.com", "",
     "\u263A.com", ""},
    {"a soft hyphen is ignored", "ab\u00ADc.de", Defaults, "abc.de", "", "abc.de", ""},
    {"ASCII names are lowered and nothing else", "WWW.Example.COM", Defaults, "www.example.com", "",
     "www.example.com", ""},
    {"the empty name", "", Defaults, "", "", "", "X4_2"},
    {"a final full stop is the root", "example.com.", Defaults, "example.com.", "", "example.com.",
     ""},
    // "xn--" labels.
    {"an ACE label in any case is decoded", "XN--BCHER-KVA.example", Defaults,
     "xn--bcher-kva.example", "", "b\u00FCcher.example", ""},
    {"an ACE label that does not decode is kept", "xn--0.pt", Defaults, "xn--0.pt", "P4",
     "xn--0.pt", "P4"},
    {"an ACE label that decodes to ASCII is refused", "xn--ASCII-", Defaults, "ascii", "P4",
     "ascii", "P4"},
    {"the bare prefix decodes to an empty label", "xn--", Defaults, "", "P4", "", "P4 X4_2"},
    {"an ACE label with non-ASCII in it", "xn--a-\u00E4.pt", Defaults, "xn--xn--a--gua.pt", "P4",
     "xn--a-\u00E4.pt", "P4"},
    {"the same with the non-ASCII past the eighth char of the text", "xn--abcdefghij\u00E4k.pt",
     Defaults, "xn--xn--abcdefghijk-elb.pt", "P4", "xn--abcdefghij\u00E4k.pt", "P4"},
    {"a decoded label must not start with the prefix", "xn--xn--a--gua.pt", Defaults,
     "xn--xn--a--gua.pt", "V4", "xn--a-\u00E4.pt", "V4"},
    {"a decoded label must be in NFC", "xn--u-ccb", Defaults, "xn--u-ccb", "V1", "u\u0308", "V1"},
    {"a decoded label is checked like any other", "xn--ls8h.la", Defaults, "xn--ls8h.la", "",
     "\U0001F4A9.la", ""},
    {"IgnoreInvalidPunycode keeps a bad ACE label quietly", "xn--0.pt", IgnorePunycode, "xn--0.pt",
     "", "xn--0.pt", ""},
    // Deviations.
    {"sharp s is kept", "fa\u00DF.de", Defaults, "xn--fa-hia.de", "", "fa\u00DF.de", ""},
    {"transitional processing maps it", "fa\u00DF.de", Transitional, "fass.de", "", "fass.de", ""},
    {"final sigma under transitional processing", "\u03C2.gr", Transitional, "xn--4xa.gr", "",
     "\u03C3.gr", ""},
    // Validity criteria.
    {"a label must not start with a mark", "\u0308a.com", Defaults, "xn--a-bcb.com", "V6",
     "\u0308a.com", "V6"},
    {"disallowed characters", "a\uFFFDb.com", Defaults, "xn--ab-gg4n.com", "V7", "a\uFFFDb.com",
     "V7"},
    {"an ill-formed sequence is disallowed and cannot be encoded",
     "a\xFF"
     "b.com",
     Defaults, "a\uFFFDb.com", "V7 A3", "a\uFFFDb.com", "V7"},
    {"a zero byte is a character, valid without STD3 rules", "a\0b.com"s, Defaults, "a\0b.com"s, "",
     "a\0b.com"s, ""},
    {"hyphens are free by default", "-a--b-.com", Defaults, "-a--b-.com", "", "-a--b-.com", ""},
    {"CheckHyphens: first and last", "-ab-.com", Hyphens, "-ab-.com", "V3", "-ab-.com", "V3"},
    {"CheckHyphens: third and fourth", "ab--c.com", Hyphens, "ab--c.com", "V2", "ab--c.com", "V2"},
    {"STD3 rules refuse other ASCII", "user@example.com", Std3, "user@example.com", "U1",
     "user@example.com", "U1"},
    {"without them it passes, as browsers let it", "a b.com", Defaults, "a b.com", "", "a b.com",
     ""},
    {"a mapping may bring in ASCII that STD3 rules refuse", "\u2474.four", Std3, "(1).four", "U1",
     "(1).four", "U1"},
    // Joiners (RFC 5892 appendix A).
    {"ZWNJ between non-joining letters", "a\u200Cb", Defaults, "xn--ab-j1t", "C1", "a\u200Cb",
     "C1"},
    {"ZWNJ after a virama", "\u0915\u094D\u200C\u0937", Defaults, "xn--11b2ezcs70k", "",
     "\u0915\u094D\u200C\u0937", ""},
    {"ZWNJ between dual-joining Arabic letters", "\u0628\u200C\u0628", Defaults, "xn--ngba799q", "",
     "\u0628\u200C\u0628", ""},
    {"ZWJ without a virama", "a\u200Db", Defaults, "xn--ab-m1t", "C2", "a\u200Db", "C2"},
    {"ZWJ after a virama", "\u0915\u094D\u200D", Defaults, "xn--11b6iy14e", "",
     "\u0915\u094D\u200D", ""},
    {"joiners unchecked", "a\u200Cb", NoJoiners, "xn--ab-j1t", "", "a\u200Cb", ""},
    {"joiners removed under transitional processing", "a\u200Cb", Transitional, "ab", "", "ab", ""},
    // The Bidi rule (RFC 5893 section 2), only in names that hold right-to-left text.
    {"a right-to-left label", "\u05D0\u05D1.com", Defaults, "xn--4dbc.com", "", "\u05D0\u05D1.com",
     ""},
    {"a digit first in a Bidi domain name", "0\u00E0.\u05D0", Defaults, "xn--0-sfa.xn--4db", "B1",
     "0\u00E0.\u05D0", "B1"},
    {"a digit first elsewhere is fine", "0\u00E0.com", Defaults, "xn--0-sfa.com", "", "0\u00E0.com",
     ""},
    {"a left-to-right character in a right-to-left label", "\u00E0\u05D0", Defaults, "xn--0ca24w",
     "B5 B6", "\u00E0\u05D0", "B5 B6"},
    {"European and Arabic digits together", "\u05D00\u0660", Defaults, "xn--0-zhc74b", "B4",
     "\u05D00\u0660", "B4"},
    {"Bidi unchecked", "0\u00E0.\u05D0", NoBidi, "xn--0-sfa.xn--4db", "", "0\u00E0.\u05D0", ""},
    // Lengths and empty labels.
    {"an empty label", "a..b", Defaults, "a..b", "", "a..b", "X4_2"},
    {"an empty label under VerifyDnsLength", "a..b", Lengths, "a..b", "A4_2", "a..b", "X4_2"},
    {"a label of 63 is the longest", Label63 + ".com", Lengths, Label63 + ".com", "",
     Label63 + ".com", ""},
    {"a label of 64", Label63 + "a.com", Lengths, Label63 + "a.com", "A4_2", Label63 + "a.com", ""},
    {"an encoded label counts in its ASCII form", std::string(59, 'a') + "\u00E9.com", Lengths,
     "xn--" + std::string(59, 'a') + "-ygf.com", "A4_2", std::string(59, 'a') + "\u00E9.com", ""},
    {"a name of 254", Label63 + "." + Label63 + "." + Label63 + "." + std::string(62, 'a'), Lengths,
     Label63 + "." + Label63 + "." + Label63 + "." + std::string(62, 'a'), "A4_1",
     Label63 + "." + Label63 + "." + Label63 + "." + std::string(62, 'a'), ""},
    {"a final full stop: not counted in the 253, but an empty label",
     Label63 + "." + Label63 + "." + Label63 + "." + std::string(61, 'a') + ".", Lengths,
     Label63 + "." + Label63 + "." + Label63 + "." + std::string(61, 'a') + ".", "A4_2",
     Label63 + "." + Label63 + "." + Label63 + "." + std::string(61, 'a') + ".", ""},
    {"strict: all the checks of a registry", "-a_b.com", StrictIdnaOptions, "-a_b.com", "V3 U1",
     "-a_b.com", "V3 U1"},
};

TEST(Idna, Cases) {
  for (const TCase& c : Cases) {
    TIdnaErrors errors = ~TIdnaErrors{0};
    EXPECT_EQ(IdnaToAscii(c.Name, errors, c.Options), c.Ascii) << c.Why;
    EXPECT_EQ(IdnaErrorCodes(errors), c.AsciiCodes) << c.Why;
    errors = ~TIdnaErrors{0};
    EXPECT_EQ(IdnaToUnicode(c.Name, errors, c.Options), c.Unicode) << c.Why;
    EXPECT_EQ(IdnaErrorCodes(errors), c.UnicodeCodes) << c.Why;
  }
}

// The UTF-16 routines give what the UTF-8 ones give, on the same names.
TEST(Idna, Utf16FormsAgree) {
  for (const TCase& c : Cases) {
    const std::u16string name = Utf8ToUtf16(c.Name);
    if (Utf16ToUtf8(name) != c.Name) continue;  // an ill-formed name has no UTF-16 twin
    TIdnaErrors errors8 = 0;
    TIdnaErrors errors16 = 0;
    EXPECT_EQ(IdnaToAscii(name, errors16, c.Options), IdnaToAscii(c.Name, errors8, c.Options))
        << c.Why;
    EXPECT_EQ(errors16, errors8) << c.Why;
    EXPECT_EQ(IdnaToUnicode(name, errors16, c.Options),
              Utf8ToUtf16(IdnaToUnicode(c.Name, errors8, c.Options)))
        << c.Why;
    EXPECT_EQ(errors16, errors8) << c.Why;
  }
}

TEST(Idna, LoneSurrogatesInUtf16) {
  TIdnaErrors errors = 0;
  EXPECT_EQ(IdnaToUnicode(u"a\xD800z.com", errors), u"a\uFFFDz.com");
  EXPECT_EQ(IdnaErrorCodes(errors), "V7");
  EXPECT_EQ(IdnaToAscii(u"a\xDC00z.com", errors), "a\uFFFDz.com");
  EXPECT_EQ(IdnaErrorCodes(errors), "V7 A3");
  // A pair is one code point.
  EXPECT_EQ(IdnaToAscii(u"\xD83D\xDCA9.la", errors), "xn--ls8h.la");
  EXPECT_EQ(errors, 0u);
}

TEST(Idna, AppendFormsAppendAndAssignErrors) {
  std::string result = "kept|";
  TIdnaErrors errors = 0;
  AppendIdnaToAscii(result, "a..b", errors, Lengths);
  EXPECT_EQ(errors, ieA4_2);
  result += '|';
  AppendIdnaToAscii(result, "B\u00FCcher", errors);
  EXPECT_EQ(errors, 0u);
  result += '|';
  AppendIdnaToUnicode(result, "XN--BCHER-KVA", errors);
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(result, "kept|a..b|xn--bcher-kva|b\u00FCcher");
}

TEST(Idna, ErrorCodesAreSpelledAndOrderedAsTheData) {
  EXPECT_EQ(IdnaErrorCodes(0), "");
  EXPECT_EQ(IdnaErrorCodes(ieV6 | ieB1), "B1 V6");
  EXPECT_EQ(IdnaErrorCodes(~TIdnaErrors{0}),
            "B1 B2 B3 B4 B5 B6 C1 C2 P1 P4 V1 V2 V3 V4 V5 V6 V7 V8 U1 A3 A4_1 A4_2 X4_2");
}

// ToASCII's result, processed again, comes back as it is; ToUnicode of it gives ToUnicode
// of the name.
TEST(Idna, ResultsAreStable) {
  for (const TCase& c : Cases) {
    TIdnaErrors errors = 0;
    const std::string ascii = IdnaToAscii(c.Name, errors, c.Options);
    if (errors != 0) continue;
    TIdnaErrors again = 0;
    EXPECT_EQ(IdnaToAscii(ascii, again, c.Options), ascii) << c.Why;
    EXPECT_EQ(again, 0u) << c.Why;
    EXPECT_EQ(IdnaToUnicode(ascii, again, c.Options), IdnaToUnicode(c.Name, errors, c.Options))
        << c.Why;
  }
}

}  // namespace
