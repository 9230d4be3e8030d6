// The display decision: restriction levels, skeletons, each reason of each policy, the
// presets, known names, ill-formed input and the UTF-16 form, on hand-written cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;

TEST(RestrictionLevel, FollowsTheScriptsOfTheLabel) {
  const struct {
    const char* Label;
    TRestrictionLevel Level;
  } cases[] = {
      {"paypal", rlAscii},
      {"", rlAscii},
      {"\u043F\u0440\u0438\u043C\u0435\u0440", rlSingleScript},  // Cyrillic
      {"b\u00FCcher", rlSingleScript},                           // Latin beyond ASCII
      {"\u6F22\u5B57\uD55C\uAE00", rlSingleScript},              // Han with Hangul: Korean
      {"\u6F22\u5B57\u304B\u306A", rlSingleScript},              // Han with kana: Japanese
      {"abc\u6F22\u5B57\u304B\u306A", rlHighlyRestrictive},      // Latin with Japanese
      {"abc\uD55C\uAE00", rlHighlyRestrictive},                  // Latin with Hangul
      {"abc\u3105\u6F22", rlUnrestricted},                       // Bopomofo: Limited_Use
      {"abc\u0E44\u0E17\u0E22", rlModeratelyRestrictive},        // Latin with Thai
      {"p\u0430ypal", rlMinimallyRestrictive},                   // Latin with Cyrillic
      {"abc\u03B1\u03B2", rlMinimallyRestrictive},               // Latin with Greek
      {"abc\u0E44\u0E17\u0E9A", rlMinimallyRestrictive},         // Latin, Thai and Lao
      {"\u2C81\u2C83", rlUnrestricted},                          // Coptic: not Allowed
      {"a\xFF", rlUnrestricted},                                 // U+FFFD
      {"123\u0661", rlSingleScript},                             // digits are Common
  };
  for (const auto& c : cases)
    EXPECT_EQ(RestrictionLevelOf(c.Label), c.Level) << c.Label;
}

TEST(Skeleton, MapsLookAlikesToOnePrototype) {
  EXPECT_EQ(Skeleton("p\u0430ypal"), "paypal");
  EXPECT_EQ(Skeleton("\u0430\u0440\u0440\u04CF\u0435"), "apple");
  EXPECT_EQ(Skeleton("m"), "rn");                 // more than one code point
  EXPECT_EQ(Skeleton("pay\u00ADpal"), "paypal");  // a default ignorable goes
  EXPECT_EQ(Skeleton("\u00E9"), "e\u0301");       // NFD before and after
  EXPECT_EQ(Skeleton("a\xFF"), "a\uFFFD");        // ill-formed: U+FFFD
  EXPECT_TRUE(AreConfusable("paypal", "paypa1"));
  EXPECT_TRUE(AreConfusable("g\u0ED0\u0ED0gle", "google"));
  EXPECT_FALSE(AreConfusable("google", "gogle"));
  EXPECT_EQ(Skeleton(Skeleton("\u0430\u0440\u0440\u04CF\u0435")), "apple");
}

struct TDisplayCase {
  std::string Name;
  std::string Shown;
  TDisplayReasons Reasons;
};

// The "xn--" form, where a case expects a label kept in ASCII.
std::string Ace(const std::string& text) {
  TIdnaErrors errors = 0;
  std::string ascii = IdnaToAscii(text, errors);
  EXPECT_EQ(errors, 0u) << text;
  return ascii;
}

void ExpectDisplays(const std::vector<TDisplayCase>& cases, const TDisplayOptions& options) {
  for (const TDisplayCase& c : cases) {
    TDisplayReasons reasons = 12345;
    EXPECT_EQ(IdnaToDisplay(c.Name, reasons, options), c.Shown) << c.Name;
    EXPECT_EQ(reasons, c.Reasons) << c.Name << ": " << DisplayReasonText(reasons);
  }
}

TEST(Display, DefaultPolicyShowsOrdinaryNamesInUnicode) {
  ExpectDisplays(
      {
          {"example.com", "example.com", 0},
          {"B\u00FCcher.Example", "b\u00FCcher.example", 0},
          {"xn--bcher-kva.example", "b\u00FCcher.example", 0},
          {"\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444",
           "\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444", 0},
          {"\u6F22\u5B57.jp", "\u6F22\u5B57.jp", 0},
          {"abc\u0E44\u0E17\u0E22.com", "abc\u0E44\u0E17\u0E22.com", 0},  // moderate
          {"\u0430\u0440\u0440\u04CF\u0435.com", "\u0430\u0440\u0440\u04CF\u0435.com", 0},
          {"example.com.", "example.com.", 0},
      },
      DefaultDisplayOptions);
}

TEST(Display, DefaultPolicyKeepsEachFailingLabelInAsciiForOneReasonEach) {
  ExpectDisplays(
      {
          {"p\u0430ypal.com", Ace("p\u0430ypal.com"), drMixedScripts},
          {"www.p\u0430ypal.b\u00FCcher.de", "www." + Ace("p\u0430ypal") + ".b\u00FCcher.de",
           drMixedScripts},
          {"\u2C81\u2C83.com", Ace("\u2C81\u2C83.com"), drRestricted},
          {"a1\u0967.com", Ace("a1\u0967.com"), drMixedNumbers},
          {"a\u0301\u0301.com", Ace("a\u0301\u0301.com"), drRepeatedMark},
          {"a\u0300\u0301\u0302\u0303\u0304.com", Ace("a\u0300\u0301\u0302\u0303\u0304.com"),
           drManyMarks},
          {"i\u0307stanbul.com", Ace("i\u0307stanbul.com"), drHiddenMark},
          {"\u0130stanbul.com", Ace("\u0130stanbul.com"), drHiddenMark},  // maps to i + U+0307
      },
      DefaultDisplayOptions);
}

TEST(Display, StrictPolicyAddsTheBrowsersRules) {
  ExpectDisplays(
      {
          {"b\u00FCcher.de", "b\u00FCcher.de", 0},
          {"\u6F22\u5B57abc.jp", "\u6F22\u5B57abc.jp", 0},
          {"\u30CE\u30FC\u30C8.jp", "\u30CE\u30FC\u30C8.jp", 0},
          {"\u0430\u0440\u0440\u04CF\u0435.ru", "\u0430\u0440\u0440\u04CF\u0435.ru", 0},
          {"\u0430\u0440\u0440\u04CF\u0435.\u0440\u0444",
           "\u0430\u0440\u0440\u04CF\u0435.\u0440\u0444", 0},
          {"\u043F\u0440\u0438\u043C\u0435\u0440.com", "\u043F\u0440\u0438\u043C\u0435\u0440.com",
           0},
          {"abc\u0E44\u0E17\u0E22.com", Ace("abc\u0E44\u0E17\u0E22.com"), drMixedScripts},
          {"g\u0ED0\u0ED0gle.com", Ace("g\u0ED0\u0ED0gle.com"), drMixedScripts},
          {"\u00E9\u6F22\u5B57.jp", Ace("\u00E9\u6F22\u5B57.jp"), drLatinBesideCjk},
          {"\u0430\u0440\u0440\u04CF\u0435.com", Ace("\u0430\u0440\u0440\u04CF\u0435.com"),
           drWholeScript},
          {"\u0ED0\u0ED1.com", Ace("\u0ED0\u0ED1.com"), drDigitLookAlikes},
          {"ab\u2010cd.com", Ace("ab\u2010cd.com"), drPunctuationLike},
          {"abc\u30CEdef.com", Ace("abc\u30CEdef.com"), drPunctuationLike},
          {"abc\u30FC.com", Ace("abc\u30FC.com"), drProlongedSound},
          {"\u0131\u0307.com", Ace("\u0131\u0307.com"), drDotlessWithMark},
      },
      StrictDisplayOptions);
  // A mark of Arabic on a Latin letter also mixes scripts.
  TDisplayReasons reasons = 0;
  EXPECT_EQ(IdnaToDisplay("a\u064B.com", reasons, StrictDisplayOptions), Ace("a\u064B.com"));
  EXPECT_EQ(reasons, drForeignMark | drMixedScripts);
}

TEST(Display, OptionsChooseTheLevelAndTurnSingleChecksOff) {
  TDisplayOptions options = DefaultDisplayOptions;
  options.Level = rlMinimallyRestrictive;
  ExpectDisplays({{"p\u0430ypal.com", "p\u0430ypal.com", 0}}, options);
  options.Level = rlAscii;
  ExpectDisplays({{"b\u00FCcher.de", Ace("b\u00FCcher.de"), drMixedScripts}}, options);
  options = StrictDisplayOptions;
  options.CheckWholeScript = false;
  ExpectDisplays({{"\u0430\u0440\u0440\u04CF\u0435.com", "\u0430\u0440\u0440\u04CF\u0435.com", 0}},
                 options);
  options = DefaultDisplayOptions;
  options.CheckMarks = false;
  options.CheckMixedNumbers = false;
  options.CheckIdentifierStatus = false;
  ExpectDisplays({{"a\u0301\u0301.com", "\u00E1\u0301.com", 0},
                  {"a1\u0967.com", "a1\u0967.com", 0},
                  {"\u2C81\u2C83.com", "\u2C81\u2C83.com", 0}},
                 options);
}

// Under transitional processing a decoded sharp s or final sigma would lead elsewhere once
// the shown name is typed again, so its label keeps the "xn--" form it came in; typed as
// Unicode, the name is mapped and has no such label.
TEST(Display, TransitionalProcessingKeepsDecodedDeviationsInAscii) {
  for (const TDisplayOptions& preset : {DefaultDisplayOptions, StrictDisplayOptions}) {
    TDisplayOptions options = preset;
    options.Idna.Transitional = true;
    ExpectDisplays({{"xn--fa-hia.de", "xn--fa-hia.de", drDeviation},
                    {"fa\u00DF.de", "fass.de", 0},
                    {"xn--bcher-kva.de", "b\u00FCcher.de", 0}},
                   options);
  }
  ExpectDisplays({{"xn--fa-hia.de", "fa\u00DF.de", 0}}, DefaultDisplayOptions);
}

TEST(Display, PresetsDifferAsDocumented) {
  EXPECT_EQ(DefaultDisplayOptions.Level, rlModeratelyRestrictive);
  EXPECT_EQ(StrictDisplayOptions.Level, rlHighlyRestrictive);
  EXPECT_EQ(DefaultDisplayOptions.KnownNames, nullptr);
  EXPECT_FALSE(DefaultDisplayOptions.CheckWholeScript);
  EXPECT_TRUE(StrictDisplayOptions.CheckWholeScript && StrictDisplayOptions.CheckDigitLookAlikes &&
              StrictDisplayOptions.CheckLookAlikeCharacters &&
              StrictDisplayOptions.AsciiLatinBesideCjk);
}

TEST(Display, KnownNamesCatchTheirLookAlikesAndNothingElse) {
  const TKnownNames known(
      {"linkedin.com", "B\u00FCcher.de", "\u0430\u0440\u0440\u04CF\u0435.com", "bad..name"});
  EXPECT_EQ(known.size(), 3u);
  TDisplayOptions options = StrictDisplayOptions;
  options.KnownNames = &known;
  ExpectDisplays(
      {
          {"l\u0131nked\u0131n.com", Ace("l\u0131nked\u0131n.com"), drKnownLookAlike},
          {"www.l\u0131nked\u0131n.com", Ace("www.l\u0131nked\u0131n.com"), drKnownLookAlike},
          {"l\u0131nked\u0131n.com.", Ace("l\u0131nked\u0131n.com."), drKnownLookAlike},
          {"www.linkedin.com", "www.linkedin.com", 0},
          {"b\u00FCcher.de", "b\u00FCcher.de", 0},
          {"www.b\u00FCcher.de", "www.b\u00FCcher.de", 0},
          {"l\u0131nked\u0131n.org", "l\u0131nked\u0131n.org", 0},
      },
      options);
  EXPECT_TRUE(known.IsLookAlike("l\u0131nked\u0131n.com"));
  EXPECT_FALSE(known.IsLookAlike("linkedin.com"));
  EXPECT_FALSE(known.IsLookAlike("example.com"));
  // The known name's own form is whole-script confusable, and known: it stays kept for that.
  TDisplayReasons reasons = 0;
  EXPECT_EQ(IdnaToDisplay("\u0430\u0440\u0440\u04CF\u0435.com", reasons, options),
            Ace("\u0430\u0440\u0440\u04CF\u0435.com"));
  EXPECT_EQ(reasons, drWholeScript);
}

TEST(Display, IllFormedAndInvalidNamesAreIdnaErrors) {
  const struct {
    std::string Name;
    std::string Shown;
  } cases[] = {
      {"a\xFF.com", "a\xFF.com"},
      {"a\xC0\x80"
       "b.com",
       "a\xC0\x80"
       "b.com"},  // an overlong zero
      {"xn--a.com", "xn--a.com"},
      {"a..com", "a..com"},
      {"\xED\xA0\x80.com", "\xED\xA0\x80.com"},
      {"ab\u200Dc.com", "xn--abc-fn0a.com"},  // a joiner out of context: ToASCII's form
  };
  for (const auto& c : cases) {
    TDisplayReasons reasons = 0;
    EXPECT_EQ(IdnaToDisplay(c.Name, reasons), c.Shown);
    EXPECT_EQ(reasons, drIdnaError);
    EXPECT_EQ(DisplayLabelReasons(c.Name), std::vector<TDisplayReasons>{drIdnaError});
  }
}

TEST(Display, Utf16AgreesWithUtf8) {
  const char* names[] = {
      "example.com",       "p\u0430ypal.com", "\u0430\u0440\u0440\u04CF\u0435.com",
      "b\u00FCcher.de",    "\U0001F4A9.la",   "a..b",
      "\u6F22\u5B57abc.jp"};
  for (const TDisplayOptions* options : {&DefaultDisplayOptions, &StrictDisplayOptions}) {
    for (const char* name : names) {
      TDisplayReasons narrow = 0;
      TDisplayReasons wide = 0;
      const std::string shown = IdnaToDisplay(name, narrow, *options);
      EXPECT_EQ(IdnaToDisplay(Utf8ToUtf16(name), wide, *options), Utf8ToUtf16(shown)) << name;
      EXPECT_EQ(wide, narrow) << name;
    }
  }
  TDisplayReasons reasons = 0;
  EXPECT_EQ(IdnaToDisplay(std::u16string(u"a\xD800.com"), reasons), u"a\xD800.com");
  EXPECT_EQ(reasons, drIdnaError);
}

TEST(Display, LabelReasonsAndWordsFollowTheDecision) {
  EXPECT_EQ(DisplayLabelReasons("www.p\u0430ypal.com"),
            (std::vector<TDisplayReasons>{0, drMixedScripts, 0}));
  EXPECT_EQ(DisplayReasonText(0), "");
  EXPECT_EQ(DisplayReasonText(drMixedScripts | drMixedNumbers),
            "mixes scripts, mixes numbering systems");
  EXPECT_EQ(DisplayReasonText(1u << 31), "");
  for (unsigned bit = 0; bit <= 14; ++bit)
    EXPECT_FALSE(DisplayReasonText(1u << bit).empty()) << bit;
}

#if defined(__cpp_char8_t) && defined(__cpp_lib_char8_t)
TEST(Display, U8TextGivesWhatItsBytesGive) {
  TDisplayReasons narrow = 0;
  TDisplayReasons wide = 0;
  EXPECT_EQ(IdnaToDisplay(u8"p\u0430ypal.com", wide), IdnaToDisplay("p\u0430ypal.com", narrow));
  EXPECT_EQ(wide, narrow);
  EXPECT_EQ(Skeleton(u8"p\u0430ypal"), "paypal");
  EXPECT_TRUE(AreConfusable(u8"p\u0430ypal", u8"paypal"));
  EXPECT_EQ(RestrictionLevelOf(u8"p\u0430ypal"), rlMinimallyRestrictive);
  EXPECT_EQ(DisplayLabelReasons(u8"p\u0430ypal.com"),
            (std::vector<TDisplayReasons>{drMixedScripts, 0}));
}
#endif

TEST(Display, AppendsWithoutClearing) {
  std::string out = "x ";
  TDisplayReasons reasons = 0;
  AppendIdnaToDisplay(out, "www.p\u0430ypal.com", reasons);
  EXPECT_EQ(out, "x www." + Ace("p\u0430ypal") + ".com");
  AppendIdnaToDisplay(out, " a\xFF", reasons);
  EXPECT_EQ(out, "x www." + Ace("p\u0430ypal") + ".com a\xFF");
}

}  // namespace
