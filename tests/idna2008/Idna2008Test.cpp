// IDNA2008 by hand-written cases: each contextual rule with a label it allows and one it
// refuses, registration against lookup on one table of names, and agreement with UTS #46.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;

const std::string Label63(63, 'a');
const std::string Name253 = Label63 + "." + Label63 + "." + Label63 + "." + std::string(61, 'a');

struct TRuleCase {
  const char* Rule;
  const char* Label;  // UTF-8
  bool Allowed;
};

// RFC 5892 appendix A: the CONTEXTO rules, which registration applies and lookup leaves to
// the registry, and the CONTEXTJ rules, which both apply.
const TRuleCase ContextORules[] = {
    {"A.3 middle dot between two l", "l\u00B7l", true},
    {"A.3 middle dot between others", "x\u00B7y", false},
    {"A.3 middle dot first", "\u00B7l", false},
    {"A.3 middle dot last", "l\u00B7", false},
    {"A.4 keraia before Greek", "\u0375\u03B1", true},
    {"A.4 keraia before Latin", "\u0375a", false},
    {"A.4 keraia last", "\u03B1\u0375", false},
    {"A.5 geresh after Hebrew", "\u05D0\u05F3", true},
    {"A.5 geresh first", "\u05F3\u05D0", false},
    {"A.6 gershayim after Hebrew", "\u05D0\u05F4", true},
    {"A.6 gershayim after Latin", "a\u05F4", false},
    {"A.7 katakana middle dot with katakana", "\u30A2\u30FB\u30AB", true},
    {"A.7 katakana middle dot with hiragana", "\u3042\u30FB", true},
    {"A.7 katakana middle dot with Han", "\u4E2D\u30FB", true},
    {"A.7 katakana middle dot with Latin only", "a\u30FBb", false},
    {"A.8 Arabic-Indic digits alone", "\u0628\u0660\u0661", true},
    {"A.8 Arabic-Indic digits mixed", "\u0628\u0660\u06F1", false},
    {"A.9 extended Arabic-Indic digits alone", "\u0628\u06F1\u06F2", true},
    {"A.9 extended Arabic-Indic digits mixed", "\u0628\u06F1\u0662", false},
};

const TRuleCase ContextJRules[] = {
    {"A.1 ZWNJ after a virama", "\u0915\u094D\u200C\u0937", true},
    {"A.1 ZWNJ between joining letters", "\u0628\u200C\u0628", true},
    {"A.1 ZWNJ between Latin letters", "a\u200Cb", false},
    {"A.2 ZWJ after a virama", "\u0915\u094D\u200D\u0937", true},
    {"A.2 ZWJ after a letter", "a\u200Db", false},
};

TEST(Idna2008, EachContextORuleAllowsAndRefusesInRegistrationOnly) {
  for (const TRuleCase& rule : ContextORules) {
    TIdna2008Errors registration = 0;
    TIdna2008Errors lookup = 0;
    (void)Idna2008ToAscii(rule.Label, registration, imRegistration);
    (void)Idna2008ToAscii(rule.Label, lookup, imLookup);
    EXPECT_EQ((registration & i8ContextO) == 0, rule.Allowed) << rule.Rule;
    // A resolver only checks that a rule exists (RFC 5891 section 5.4).
    EXPECT_EQ(lookup & i8ContextO, 0u) << rule.Rule;
    if (rule.Allowed) {
      EXPECT_EQ(registration, 0u) << rule.Rule << ": " << Idna2008ErrorText(registration);
    }
  }
}

TEST(Idna2008, EachContextJRuleAllowsAndRefusesInBothModes) {
  for (const TRuleCase& rule : ContextJRules) {
    for (const TIdna2008Mode mode : {imRegistration, imLookup}) {
      TIdna2008Errors errors = 0;
      (void)Idna2008ToAscii(rule.Label, errors, mode);
      EXPECT_EQ(errors, rule.Allowed ? 0u : TIdna2008Errors{i8ContextJ}) << rule.Rule;
    }
  }
}

struct TNameCase {
  const char* Why;
  std::string Name;
  std::string Ascii;  // registration's ASCII form
  TIdna2008Errors Registration;
  TIdna2008Errors Lookup;
};

const TNameCase Names[] = {
    {"a U-label", "b\u00FCcher.example", "xn--bcher-kva.example", 0, 0},
    {"its A-label", "xn--bcher-kva.example", "xn--bcher-kva.example", 0, 0},
    {"sharp s and final sigma are letters of their own", "\u00DF\u03C2.de", "xn--zca29l.de", 0, 0},
    {"a fully qualified name keeps its root", "www.b\u00FCcher.example.",
     "www.xn--bcher-kva.example.", 0, 0},
    {"ASCII capitals: registration takes none", "Example.COM", "example.com", i8UpperCase, 0},
    {"an A-label in capitals is lowered for lookup", "XN--BCHER-KVA.example",
     "xn--bcher-kva.example", i8UpperCase, 0},
    {"a capital in a U-label is never mapped", "B\u00FCcher.example", "xn--Bcher-kva.example",
     i8UpperCase, i8UpperCase},
    {"symbols are disallowed", "\U0001F44D.example", "xn--yp8h.example", i8Disallowed,
     i8Disallowed},
    {"so are ditto marks", "a\u3003b.com", "xn--ab-u13a.com", i8Disallowed, i8Disallowed},
    {"and ASCII other than letters, digits and hyphens", "a_b.com", "a_b.com", i8Disallowed,
     i8Disallowed},
    {"an ill-formed sequence", "\xFF.com", "\xEF\xBF\xBD.com", i8Disallowed, i8Disallowed},
    {"an unassigned code point", "a\u0378", "xn--a-qib", i8Unassigned, i8Unassigned},
    {"a middle dot outside l.l", "x\u00B7y.com", "xn--xy-0ea.com", i8ContextO, 0},
    {"a hyphen first: registration only", "-abc.de", "-abc.de", i8HyphenEdge, 0},
    {"a hyphen last", "abc-.de", "abc-.de", i8HyphenEdge, 0},
    {"a U-label that ends in a hyphen", "b\u00FCcher-.de", "xn--bcher--3ya.de", i8HyphenEdge, 0},
    {"two hyphens in the 3rd and 4th places", "ab--cd.de", "ab--cd.de", i8HyphenPair, i8HyphenPair},
    {"a U-label that looks like an A-label", "xn--\u00FC", "xn--xn---3ra", i8HyphenPair,
     i8HyphenPair},
    {"a leading combining mark", "\u0308a", "xn--a-bcb", i8LeadingMark, i8LeadingMark},
    {"not in NFC", "bu\u0308cher", "xn--bucher-xyd", i8NotNfc, i8NotNfc},
    {"an A-label of a label not in NFC", "xn--bucher-xyd", "xn--bucher-xyd", i8NotNfc, i8NotNfc},
    {"a joiner out of context", "a\u200Cb", "xn--ab-j1t", i8ContextJ, i8ContextJ},
    {"a Bidi name whose other label starts with a digit", "\u05D0\u05D1\u05D2.123", "xn--4dbcd.123",
     i8Bidi, i8Bidi},
    {"a Bidi name with a left-to-right label", "\u05D0\u05D1\u05D2.com", "xn--4dbcd.com", 0, 0},
    {"an xn-- label that is not Punycode", "xn--ab\u00FCc", "xn--xn--abc-s2a", i8HyphenPair,
     i8HyphenPair},
    {"an xn-- label that does not decode", "xn--a-.com", "xn--a-.com", i8Punycode, i8Punycode},
    {"an xn-- label that decodes to ASCII", "xn--abc-.com", "xn--abc-.com", i8Punycode, i8Punycode},
    {"an xn-- label that decodes to a disallowed character", "xn--ls8h.la", "xn--ls8h.la",
     i8Disallowed, i8Disallowed},
    {"an empty label", "a..b", "a..b", i8EmptyLabel, i8EmptyLabel},
    {"an empty name", "", "", i8EmptyLabel | i8NameLength, i8EmptyLabel | i8NameLength},
    {"the root alone", ".", ".", i8EmptyLabel | i8NameLength, i8EmptyLabel | i8NameLength},
    {"a label of 63 octets", Label63 + ".de", Label63 + ".de", 0, 0},
    {"a label of 64", Label63 + "a.de", Label63 + "a.de", i8LabelLength, i8LabelLength},
    {"a U-label whose A-label passes 63", std::string(60, 'a') + "\u00FC",
     "xn--" + std::string(60, 'a') + "-3hg", i8LabelLength, i8LabelLength},
    {"a name of 253 octets", Name253, Name253, 0, 0},
    {"and its root", Name253 + ".", Name253 + ".", 0, 0},
    {"a name of 254", Name253 + "a", Name253 + "a", i8NameLength, i8NameLength},
};

TEST(Idna2008, RegistrationAndLookupOnOneTableOfNames) {
  for (const TNameCase& test : Names) {
    TIdna2008Errors registration = 0;
    TIdna2008Errors lookup = 0;
    EXPECT_EQ(Idna2008ToAscii(test.Name, registration), test.Ascii) << test.Why;
    EXPECT_EQ(registration, test.Registration)
        << test.Why << ": " << Idna2008ErrorText(registration);
    (void)Idna2008ToAscii(test.Name, lookup, imLookup);
    EXPECT_EQ(lookup, test.Lookup) << test.Why << ": " << Idna2008ErrorText(lookup);
    // ToUnicode finds the same errors; its result converts back to the same ASCII form.
    for (const TIdna2008Mode mode : {imRegistration, imLookup}) {
      TIdna2008Errors toUnicode = 0;
      TIdna2008Errors back = 0;
      const std::string unicode = Idna2008ToUnicode(test.Name, toUnicode, mode);
      EXPECT_EQ(toUnicode, mode == imRegistration ? test.Registration : test.Lookup) << test.Why;
      if (toUnicode == 0) {
        EXPECT_EQ(Idna2008ToAscii(unicode, back, mode), Idna2008ToAscii(test.Name, back, mode))
            << test.Why;
      }
    }
  }
}

// What IDNA2008 accepts, UTS #46 accepts too and converts the same way: its valid set holds
// every character that IDNA2008 allows, and its rules are the same or looser.
TEST(Idna2008, ValidNamesAreValidInUts46AndConvertTheSame) {
  int agreed = 0;
  for (const TNameCase& test : Names) {
    for (const TIdna2008Mode mode : {imRegistration, imLookup}) {
      TIdna2008Errors errors = 0;
      const std::string ascii = Idna2008ToAscii(test.Name, errors, mode);
      if (errors != 0) continue;
      TIdnaErrors uts46 = 0;
      EXPECT_EQ(IdnaToAscii(test.Name, uts46), ascii) << test.Why;
      EXPECT_EQ(uts46, 0u) << test.Why << ": " << IdnaErrorCodes(uts46);
      EXPECT_EQ(IdnaToUnicode(test.Name, uts46), Idna2008ToUnicode(test.Name, errors, mode));
      ++agreed;
    }
  }
  EXPECT_GT(agreed, 10);
}

// Every code point, alone and after a letter: a label that registration or lookup accepts,
// UTS #46 accepts and gives the same ASCII form.
TEST(Idna2008, EveryAllowedCodePointIsValidInUts46) {
  long allowed = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string point = Utf32ToUtf8(std::u32string(1, c));
    for (const std::string& label : {point, "a" + point}) {
      for (const TIdna2008Mode mode : {imRegistration, imLookup}) {
        TIdna2008Errors errors = 0;
        const std::string ascii = Idna2008ToAscii(label, errors, mode);
        if (errors != 0) continue;
        ++allowed;
        TIdnaErrors uts46 = 0;
        ASSERT_EQ(IdnaToAscii(label, uts46), ascii) << "U+" << std::hex << unsigned(c);
        ASSERT_EQ(uts46, 0u) << "U+" << std::hex << unsigned(c) << ": " << IdnaErrorCodes(uts46);
      }
    }
  }
  // About 143,000 PVALID code points, each counted up to four times.
  EXPECT_GT(allowed, 400000);
}

TEST(Idna2008, ToUnicodeDecodesOnlyValidALabels) {
  const struct {
    const char* Name;
    const char* Unicode;
  } cases[] = {
      {"xn--bcher-kva.example", "b\u00FCcher.example"},
      {"www.xn--4dbcd.com.", "www.\u05D0\u05D1\u05D2.com."},
      {"Example.COM", "example.com"},  // lookup folds ASCII
      {"xn--ls8h.la", "xn--ls8h.la"},  // a disallowed character is not shown
      {"xn--a.la", "xn--a.la"},        // nor a control character
      {"xn--abc-.la", "xn--abc-.la"},  // nor an ASCII stand-in
  };
  for (const auto& test : cases) {
    TIdna2008Errors errors = 0;
    EXPECT_EQ(Idna2008ToUnicode(test.Name, errors, imLookup), test.Unicode) << test.Name;
  }
}

TEST(Idna2008, LookupMapsFirstOnlyWhenAsked) {
  const TIdna2008Options mapped{imLookup, /*MapFirst=*/true};
  const struct {
    const char* Name;
    const char* Ascii;
  } cases[] = {
      {"B\u00FCcher.Example", "xn--bcher-kva.example"},  // case folded
      {"\uFF42\uFF43\u3002com", "bc.com"},               // full width, ideographic stop
      {"bu\u0308cher", "xn--bcher-kva"},                 // NFC
      {"ab\u00ADc.de", "abc.de"},                        // a soft hyphen removed
  };
  for (const auto& test : cases) {
    TIdna2008Errors errors = 0;
    EXPECT_EQ(Idna2008ToAscii(test.Name, errors, mapped), test.Ascii) << test.Name;
    EXPECT_EQ(errors, 0u) << test.Name << ": " << Idna2008ErrorText(errors);
    TIdna2008Errors unmapped = 0;
    (void)Idna2008ToAscii(test.Name, unmapped, imLookup);
    EXPECT_NE(unmapped, 0u) << test.Name;
    // Registration never maps.
    TIdna2008Errors registration = 0;
    (void)Idna2008ToAscii(test.Name, registration, TIdna2008Options{imRegistration, true});
    EXPECT_NE(registration, 0u) << test.Name;
  }
}

// The rules on ASCII names, label by label as RFC 5891 states them, against the word- and
// block-wise paths that such names take: names of every length from 0 to 80 bytes, so that
// each block and word boundary is crossed, of the characters that the rules tell apart.
TIdna2008Errors AsciiModel(const std::string& name, TIdna2008Mode mode) {
  TIdna2008Errors errors = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t stop = std::min(name.find('.', start), name.size());
    const std::string label = name.substr(start, stop - start);
    const bool last = stop == name.size();
    if (label.empty() && !(last && start > 0)) errors |= i8EmptyLabel;
    if (label.size() > 63) errors |= i8LabelLength;
    if (label.size() >= 4 && label[2] == '-' && label[3] == '-') errors |= i8HyphenPair;
    const bool edge = !label.empty() && (label.front() == '-' || label.back() == '-');
    if (mode == imRegistration && edge) errors |= i8HyphenEdge;
    for (const char c : label) {
      if (c == '_') errors |= i8Disallowed;
      if (c >= 'A' && c <= 'Z' && mode == imRegistration) errors |= i8UpperCase;
    }
    if (last) break;
    start = stop + 1;
  }
  const std::size_t length = name.size() - (!name.empty() && name.back() == '.' ? 1 : 0);
  if (length == 0 || length > 253) errors |= i8NameLength;
  return errors;
}

TEST(Idna2008, AsciiNamesOfEveryLengthFollowTheRulesLabelByLabel) {
  const char alphabet[] = {'a', 'B', '7', '-', '-', '.', '_', 'q'};
  std::uint32_t seed = 12345;
  int checked = 0;
  for (std::size_t length = 0; length <= 80; ++length) {
    for (int round = 0; round < 300; ++round) {
      std::string name;
      for (std::size_t j = 0; j < length; ++j) {
        seed = seed * 1103515245u + 12345u;
        name += alphabet[(seed >> 16) % sizeof alphabet];
      }
      for (const TIdna2008Mode mode : {imRegistration, imLookup}) {
        TIdna2008Errors errors = 0;
        std::string lowered = name;
        for (char& c : lowered)
          c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ASSERT_EQ(Idna2008ToAscii(name, errors, mode), lowered) << name;
        ASSERT_EQ(errors, AsciiModel(name, mode)) << name << ": " << Idna2008ErrorText(errors);
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 81 * 300 * 2);
}

TEST(Idna2008, TheOtherFullStopsSeparateLabelsOnlyWhenAsked) {
  const std::string names[] = {"a\u3002b", "a\uFF0Eb", "a\uFF61b"};
  for (const std::string& name : names) {
    for (const TIdna2008Mode mode : {imRegistration, imLookup}) {
      TIdna2008Errors errors = 0;
      (void)Idna2008ToAscii(name, errors, mode);
      EXPECT_EQ(errors, TIdna2008Errors{i8Disallowed}) << name;
      TIdna2008Options options;
      options.Mode = mode;
      options.AllFullStops = true;
      EXPECT_EQ(Idna2008ToAscii(name, errors, options), "a.b") << name;
      EXPECT_EQ(errors, 0u) << name;
      EXPECT_EQ(Idna2008ToUnicode(name, errors, options), "a.b") << name;
    }
  }
  // Labels are measured apart, and an empty one is still one.
  TIdna2008Options options;
  options.AllFullStops = true;
  TIdna2008Errors errors = 0;
  const std::string greek = "\u03C0\u03B1\u03C1\u03AC\u03B4\u03B5\u03B9\u03B3\u03BC\u03B1";
  (void)Idna2008ToAscii(greek + greek + greek + greek + greek + "\u3002com", errors, options);
  EXPECT_EQ(errors, 0u) << Idna2008ErrorText(errors);
  (void)Idna2008ToAscii("\u3002example", errors, options);
  EXPECT_EQ(errors, TIdna2008Errors{i8EmptyLabel});
}

TEST(Idna2008, ErrorTextNamesEachBitInOrder) {
  EXPECT_EQ(Idna2008ErrorText(0), "");
  EXPECT_EQ(Idna2008ErrorText(i8Disallowed | i8LabelLength),
            "a character that IDNA2008 disallows; a label longer than 63 octets");
  EXPECT_EQ(Idna2008ErrorText(1u << 31), "");
  for (unsigned bit = 0; bit <= 14; ++bit)
    EXPECT_FALSE(Idna2008ErrorText(1u << bit).empty()) << bit;
}

TEST(Idna2008, AppendKeepsWhatIsThereAndLongInputsStaySafe) {
  std::string out = "x ";
  TIdna2008Errors errors = 0;
  AppendIdna2008ToAscii(out, "b\u00FCcher", errors);
  EXPECT_EQ(out, "x xn--bcher-kva");
  // A long label of many values, and bytes that are not UTF-8.
  std::u32string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 5000; ++c)
    many += c;
  const std::string longLabel = Utf32ToUtf8(many);
  EXPECT_EQ(Idna2008ToAscii(longLabel, errors).substr(0, 4), "xn--");
  EXPECT_EQ(errors, i8LabelLength | i8NameLength);
  EXPECT_EQ(Idna2008ToUnicode(longLabel, errors), longLabel);
  EXPECT_EQ(errors, i8LabelLength | i8NameLength);
  // Labels of many characters whose rules read the whole label: one pass each, not one per
  // character (a pass per character would take minutes here).
  std::u32string dots(200000, U'\u30FB');
  std::u32string digits(200000, U'\u0660');
  digits.back() = U'\u06F0';
  for (const std::u32string& label : {dots, digits}) {
    (void)Idna2008ToAscii(Utf32ToUtf8(label), errors);
    EXPECT_NE(errors & i8ContextO, 0u);
    EXPECT_NE(errors & i8LabelLength, 0u);
  }
  const std::string junk("\xC0\x80\xF5\xFF.xn--\xE2\x82.\x00a", 14);
  (void)Idna2008ToAscii(junk, errors);
  EXPECT_NE(errors & i8Disallowed, 0u);
}

}  // namespace
