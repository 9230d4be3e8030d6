// The codec through its public routines: the RFC samples, statuses, capacities and case flags.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <punycode/PunyCode.h>
#include "TestSupport.h"
#include "codec/shared/Bootstring.h"

namespace {

using namespace PunyCode;
using namespace PunyCodeTest;

// The text of one variable-length integer under the given bias, built from the
// primitives, so that tests can write numbers that no encoder call produces.
std::string WriteNumber(std::uint32_t q, std::uint32_t bias) {
  std::string text;
  for (std::uint32_t k = Detail::Base;; k += Detail::Base) {
    const std::uint32_t t = Detail::Threshold(k, bias);
    if (q < t) break;
    text += Detail::EncodeDigit(t + (q - t) % (Detail::Base - t), false);
    q = (q - t) / (Detail::Base - t);
  }
  return text + Detail::EncodeDigit(q, false);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return text;
}

// ---- RFC 3492 section 7.1 ----

TEST(RfcSamples, EncodeWithCaseFlagsGivesThePublishedText) {
  for (const TSample& sample : LoadRfcSamples()) {
    EXPECT_EQ(EncodeChecked(sample.Units, sample.Flags.data()).Text, sample.Text) << sample.Name;
  }
}

TEST(RfcSamples, EncodeWithoutFlagsKeepsBasicCaseAndWritesLowerDigits) {
  for (const TSample& sample : LoadRfcSamples()) {
    const std::size_t delimiter = sample.Text.rfind('-');
    const std::size_t digitsStart = delimiter == std::string::npos ? 0 : delimiter + 1;
    const std::string expected =
        sample.Text.substr(0, digitsStart) + Lower(sample.Text.substr(digitsStart));
    EXPECT_EQ(EncodeChecked(sample.Units).Text, expected) << sample.Name;
  }
}

TEST(RfcSamples, DecodeGivesTheCodePointsAndTheirCaseMarks) {
  for (const TSample& sample : LoadRfcSamples()) {
    const TDecoded decoded = DecodeChecked(sample.Text, true);
    ASSERT_EQ(decoded.Status, pcSuccess) << sample.Name;
    EXPECT_EQ(decoded.Units, sample.Units) << sample.Name;
    EXPECT_EQ(decoded.Flags, sample.Flags) << sample.Name;
    // Without flags, and with every digit in the other case, the code points are the same.
    const TDecoded lower = DecodeChecked(Lower(sample.Text));
    EXPECT_EQ(lower.Units, ApplyFlagsToBasicLetters(sample.Units,
                                                    std::vector<std::uint8_t>(sample.Units.size())))
        << sample.Name;
  }
}

TEST(RfcSamples, ExactCapacitySucceedsAndOneLessFailsWithoutWritingPastIt) {
  for (const TSample& sample : LoadRfcSamples()) {
    const auto length = static_cast<std::uint32_t>(sample.Units.size());
    const auto textLength = static_cast<std::uint32_t>(sample.Text.size());
    for (std::uint32_t capacity : {textLength, textLength - 1, textLength / 2, 0u}) {
      std::string buffer(textLength + 4, '#');
      std::uint32_t outputLength = capacity;
      const auto status = PunycodeEncode(length, sample.Units.data(), outputLength, buffer.data(),
                                         sample.Flags.data());
      EXPECT_EQ(status, capacity == textLength ? pcSuccess : pcBigOutput) << sample.Name;
      EXPECT_EQ(outputLength, capacity == textLength ? textLength : capacity) << sample.Name;
      EXPECT_EQ(buffer.substr(capacity), std::string(textLength + 4 - capacity, '#'))
          << sample.Name << " capacity " << capacity;
    }
    for (std::uint32_t capacity : {length, length - 1, 1u, 0u}) {
      std::u16string buffer(length + 4, u'#');
      std::uint32_t outputLength = capacity;
      const auto status =
          PunycodeDecode(textLength, sample.Text.data(), outputLength, buffer.data());
      EXPECT_EQ(status, capacity == length ? pcSuccess : pcBigOutput) << sample.Name;
      EXPECT_EQ(outputLength, capacity) << sample.Name;
      EXPECT_EQ(buffer.substr(capacity), std::u16string(length + 4 - capacity, u'#'))
          << sample.Name << " capacity " << capacity;
    }
  }
}

// ---- Encoder ----

struct TEncodeCase {
  const char* Why;
  std::u16string Units;
  std::vector<std::uint8_t> Flags;  // empty: no flags
  std::string Text;
};

TEST(Encode, Cases) {
  const TEncodeCase cases[] = {
      {"empty input, no delimiter", u"", {}, ""},
      {"basic only ends in the delimiter", u"abc", {}, "abc-"},
      {"a lone delimiter is a basic code point", u"-", {}, "--"},
      {"one non-basic unit, two digits", u"\u00A3", {}, "9a"},
      {"length L + 1 with a non-basic unit", u"\u0080a", {}, "a-a"},
      {"no basic code points, digits only", u"\u00FC\u00FC", {}, "tdaa"},
      {"basic letters keep their case without flags", u"ABc\u00FC", {}, "ABc-joa"},
      {"flag 0 lowers basic letters", u"ABc\u00FC", {0, 0, 0, 0}, "abc-joa"},
      {"flag 1 raises letters and the last digit", u"abc\u00FC", {1, 1, 1, 1}, "ABC-joA"},
      {"flags leave non-letters alone", u"1-\u00FC", {1, 1, 0}, "1--yka"},
      {"flag values other than 0 count as 1", u"a\u00FC", {7, 200}, "A-ehA"},
      {"a surrogate pair is two code points", u"\xD83D\xDE00", {}, "8c9bk9h"},
      {"the highest unit", u"\xFFFF", {}, "1n7c"},
      {"a well-known label", u"b\u00FCcher", {}, "bcher-kva"},
      {"another", u"m\u00FCnchen", {}, "mnchen-3ya"},
  };
  for (const TEncodeCase& c : cases) {
    const TEncoded encoded = EncodeChecked(c.Units, c.Flags.empty() ? nullptr : c.Flags.data());
    EXPECT_EQ(encoded.Status, pcSuccess) << c.Why;
    EXPECT_EQ(encoded.Text, c.Text) << c.Why;
  }
}

TEST(Encode, MeasuringIgnoresTheCapacityAndTheFlags) {
  const std::u16string units = u"ab\u00FC";
  for (std::uint32_t capacity : {0u, 1u, 0xFFFFFFFFu}) {
    std::uint32_t length = capacity;
    ASSERT_EQ(PunycodeEncode(3, units.data(), length), pcSuccess);
    EXPECT_EQ(length, 6u);
  }
  // Measuring mode does not read the flags at all, so a null-free garbage pointer is safe
  // only because it is never dereferenced; a short array shows the same thing portably.
  const std::uint8_t oneFlag[1] = {1};
  std::uint32_t length = 0;
  ASSERT_EQ(PunycodeEncode(1, u"\u00FC", length, nullptr, oneFlag), pcSuccess);
  EXPECT_EQ(length, 3u);
}

TEST(Encode, RoomForTwoKeepsSpaceForTheDelimiter) {
  struct {
    std::uint32_t Capacity;
    TPunycodeStatus Status;
    std::string Written;  // what stands in the buffer afterwards, canaries included
  } const cases[] = {
      {4, pcSuccess, "abc-####"},   {3, pcBigOutput, "ab######"}, {2, pcBigOutput, "a#######"},
      {1, pcBigOutput, "########"}, {0, pcBigOutput, "########"},
  };
  for (const auto& c : cases) {
    std::string buffer(8, '#');
    std::uint32_t length = c.Capacity;
    EXPECT_EQ(PunycodeEncode(3, u"abc", length, buffer.data()), c.Status) << c.Capacity;
    EXPECT_EQ(length, c.Status == pcSuccess ? 4u : c.Capacity);
    EXPECT_EQ(buffer, c.Written) << c.Capacity;
  }
}

TEST(Encode, CapacityIsTestedBeforeEveryDigit) {
  // "a-eha" needs the capacity for every digit.
  std::string buffer(8, '#');
  std::uint32_t length = 3;
  EXPECT_EQ(PunycodeEncode(2, u"a\u00FC", length, buffer.data()), pcBigOutput);
  EXPECT_EQ(buffer, "a-e#####");
  EXPECT_EQ(length, 3u);
}

// delta reaches (0xFFFF - 0x80) * (h + 1) on the step to U+FFFF, after h basic units.
std::u16string BasicsThenFFFF(std::size_t basics) {
  return std::u16string(basics, u'a') + u'\xFFFF';
}

TEST(Encode, OverflowOfTheStepToTheNextCodePoint) {
  // 65407 * 65666 passes 0xFFFFFFFF: the test before the step refuses it.
  const std::u16string units = BasicsThenFFFF(65665);
  std::uint32_t length = 77;
  EXPECT_EQ(PunycodeEncode(static_cast<std::uint32_t>(units.size()), units.data(), length),
            pcOverflow);
  EXPECT_EQ(length, 77u);
  std::string buffer(units.size() + 100, '#');
  length = static_cast<std::uint32_t>(buffer.size());
  EXPECT_EQ(
      PunycodeEncode(static_cast<std::uint32_t>(units.size()), units.data(), length, buffer.data()),
      pcOverflow);
  EXPECT_EQ(length, buffer.size());
}

TEST(Encode, OverflowOfADeltaIncrement) {
  // 65407 * 65665 fits, with 16640 to spare; the 65664 basic units before U+FFFF each add
  // one, and the increment that wraps to zero is refused.
  const std::u16string units = BasicsThenFFFF(65664);
  std::uint32_t length = 77;
  EXPECT_EQ(PunycodeEncode(static_cast<std::uint32_t>(units.size()), units.data(), length),
            pcOverflow);
  EXPECT_EQ(length, 77u);
  // One basic unit fewer and the same label fits.
  const std::u16string fits = BasicsThenFFFF(16640);
  EXPECT_EQ(EncodeChecked(fits).Status, pcSuccess);
}

TEST(Encode, CapacityFailureOfTheBasicPartComesBeforeTheOverflow) {
  const std::u16string units = BasicsThenFFFF(65665);
  std::string buffer(16, '#');
  std::uint32_t length = 10;
  EXPECT_EQ(
      PunycodeEncode(static_cast<std::uint32_t>(units.size()), units.data(), length, buffer.data()),
      pcBigOutput);
}

TEST(Encode, EveryUnitAloneRoundTripsWithBothFlags) {
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string units(1, static_cast<char16_t>(unit));
    for (std::uint8_t flag : {0, 1}) {
      const TEncoded encoded = EncodeChecked(units, &flag);
      ASSERT_EQ(encoded.Status, pcSuccess) << unit;
      const TDecoded decoded = DecodeChecked(encoded.Text, true);
      ASSERT_EQ(decoded.Status, pcSuccess) << unit;
      ASSERT_EQ(decoded.Units, ApplyFlagsToBasicLetters(units, {flag})) << unit;
      const bool basicNonLetter = unit < 0x80 && !Detail::Flagged(unit) &&
                                  !Detail::Flagged(unit - 0x20);  // not A-Z, not a-z
      ASSERT_EQ(decoded.Flags, std::vector<std::uint8_t>{basicNonLetter ? std::uint8_t{0} : flag})
          << unit;
    }
  }
}

TEST(Encode, RandomLabelsRoundTripWithAndWithoutFlags) {
  std::mt19937 random(20261218);
  // Draw from ranges that exercise every code path: ASCII letters and symbols, Latin,
  // CJK, surrogates and the top of the BMP.
  const std::pair<char16_t, char16_t> ranges[] = {
      {0x00, 0x7F}, {0x80, 0x24F}, {0x4E00, 0x9FFF}, {0xD800, 0xDFFF}, {0xFF00, 0xFFFF}};
  for (int round = 0; round < 3000; ++round) {
    const std::size_t length = random() % 70;
    std::u16string units;
    std::vector<std::uint8_t> flags;
    const auto& range = ranges[random() % 5];
    for (std::size_t j = 0; j < length; ++j) {
      const auto& r = random() % 3 == 0 ? ranges[random() % 5] : range;
      units += static_cast<char16_t>(r.first + random() % (r.second - r.first + 1u));
      flags.push_back(static_cast<std::uint8_t>(random() % 2));
    }
    const TEncoded plain = EncodeChecked(units);
    ASSERT_EQ(plain.Status, pcSuccess);
    ASSERT_EQ(DecodeChecked(plain.Text).Units, units);

    const TEncoded flagged = EncodeChecked(units, flags.data());
    ASSERT_EQ(flagged.Status, pcSuccess);
    const TDecoded decoded = DecodeChecked(flagged.Text, true);
    ASSERT_EQ(decoded.Units, ApplyFlagsToBasicLetters(units, flags));
    for (std::size_t j = 0; j < length; ++j) {
      const char16_t c = units[j];
      const bool basicNonLetter = c < 0x80 && !((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
      ASSERT_EQ(decoded.Flags[j], basicNonLetter ? 0 : flags[j]) << j;
    }
  }
}

// ---- Decoder ----

struct TDecodeCase {
  const char* Why;
  std::string Text;
  TPunycodeStatus Status;
  std::u16string Units;  // when Status is pcSuccess
};

TEST(Decode, Cases) {
  const TDecodeCase cases[] = {
      {"empty text", "", pcSuccess, u""},
      {"a final delimiter holds basic code points only", "abc-", pcSuccess, u"abc"},
      {"only the last delimiter delimits", "a-b-c-", pcSuccess, u"a-b-c"},
      {"two delimiters are one basic \"-\"", "--", pcSuccess, u"-"},
      {"basic part and digits", "a-eha", pcSuccess, u"a\u00FC"},
      {"upper-case digits decode alike", "A-EHA", pcSuccess, u"A\u00FC"},
      {"a well-known label", "bcher-kva", pcSuccess, u"b\u00FCcher"},
      {"digits only", "tdaa", pcSuccess, u"\u00FC\u00FC"},
      {"a surrogate pair comes back as two units", "8c9bk9h", pcSuccess, u"\xD83D\xDE00"},
      {"a delimiter first is read as a digit", "-abc", pcBadInput, u""},
      {"a lone delimiter", "-", pcBadInput, u""},
      {"a high byte before the delimiter", "a\xC3\xBC-eha", pcBadInput, u""},
      {"a high byte after the delimiter", "a-e\xFF", pcBadInput, u""},
      {"a non-digit after the delimiter", "abc-d!e", pcBadInput, u""},
      {"a space is no digit", "a b", pcBadInput, u""},
      {"a zero byte is no digit", std::string("tda\0", 4), pcBadInput, u""},
      {"the text ends inside a number", "a-9", pcBadInput, u""},
      {"one 9", "9", pcBadInput, u""},
      {"seven 9s still end inside the number", "9999999", pcBadInput, u""},
      {"eight 9s overflow i", "99999999", pcOverflow, u""},
      {"U+1F4A9 is not truncated to 0xF4A9", "ls8h", pcOverflow, u""},
      {"U+10041 is not truncated to \"A\"", "xp7c", pcOverflow, u""},
      {"U+1002E is not truncated to a full stop", "ep7c", pcOverflow, u""},
      {"U+10000 is not truncated to a zero unit", "2n7c", pcOverflow, u""},
      {"the largest value that fits", "1n7c", pcSuccess, u"\xFFFF"},
  };
  for (const TDecodeCase& c : cases) {
    const TDecoded decoded = DecodeChecked(c.Text);
    EXPECT_EQ(decoded.Status, c.Status) << c.Why;
    if (c.Status == pcSuccess) {
      EXPECT_EQ(decoded.Units, c.Units) << c.Why;
    }
  }
}

TEST(Decode, CaseFlagsMarkUpperCaseBasicLettersAndLastDigits) {
  // "joA": the last digit of the number for U+00FC is upper case.
  const TDecoded decoded = DecodeChecked("aBc-joA", true);
  ASSERT_EQ(decoded.Status, pcSuccess);
  EXPECT_EQ(decoded.Units, u"aBc\u00FC");
  EXPECT_EQ(decoded.Flags, (std::vector<std::uint8_t>{0, 1, 0, 1}));
  // Only the digit that ends a number carries a flag.
  EXPECT_EQ(DecodeChecked("TDa", true).Flags, std::vector<std::uint8_t>{0});
  EXPECT_EQ(DecodeChecked("tdA", true).Flags, std::vector<std::uint8_t>{1});
}

TEST(Decode, OverflowOfNPlusTheInsertionStep) {
  // A single number whose value i fits 32 bits but carries n = 128 + i past them.
  for (std::uint32_t i : {0xFFFFFFFFu - 127u, 0xFFFFFFFFu}) {
    EXPECT_EQ(DecodeChecked(WriteNumber(i, Detail::InitialBias)).Status, pcOverflow) << i;
  }
  // With out = 1 the step is i / 2.
  EXPECT_EQ(DecodeChecked("a-" + WriteNumber(0xFFFFFFFFu, Detail::InitialBias)).Status, pcOverflow);
  // Just below the limit the value is merely too large for 16 bits.
  EXPECT_EQ(DecodeChecked(WriteNumber(0xFFFFFFFFu - 128u, Detail::InitialBias)).Status, pcOverflow);
  EXPECT_EQ(WriteNumber(0xFFFF - 0x80, Detail::InitialBias), "1n7c");
}

TEST(Decode, SixteenBitLimitComesBeforeTheCapacityTest) {
  // "a-" then U+10000: with room for the basic unit only, the value is refused first.
  const std::string text = "a-" + WriteNumber(2 * (0x10000 - 0x80), Detail::InitialBias);
  char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
  std::uint32_t length = 1;
  EXPECT_EQ(PunycodeDecode(static_cast<std::uint32_t>(text.size()), text.data(), length, buffer),
            pcOverflow);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(buffer[1], u'#');
}

TEST(Decode, CapacityForTheBasicPartIsTestedBeforeItsCharacters) {
  // Three basic code points do not fit two units, whatever they hold.
  std::u16string buffer(4, u'#');
  std::uint32_t length = 2;
  EXPECT_EQ(PunycodeDecode(5,
                           "a\x80"
                           "c-a",
                           length, buffer.data()),
            pcBigOutput);
  EXPECT_EQ(buffer, u"####");
  length = 2;
  EXPECT_EQ(PunycodeDecode(5,
                           "a\x80"
                           "c-a",
                           length),
            pcBadInput);
  EXPECT_EQ(length, 2u);
}

TEST(Decode, FlagsAreWrittenInMeasuringModeToo) {
  std::uint8_t flags[4] = {9, 9, 9, 9};
  std::uint32_t length = 0;
  ASSERT_EQ(PunycodeDecode(6, "Ab-ykA", length, nullptr, flags), pcSuccess);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(std::vector<std::uint8_t>(flags, flags + 4), (std::vector<std::uint8_t>{1, 0, 1, 9}));
}

TEST(Decode, InsertionKeepsTheTailInOrder) {
  // Insertions at the front, middle and end of a growing buffer.
  const std::u16string units = u"\u4E2Dx\u00E9y\u4E2D\u00E9z\u0100";
  const TEncoded encoded = EncodeChecked(units);
  ASSERT_EQ(encoded.Status, pcSuccess);
  EXPECT_EQ(DecodeChecked(encoded.Text).Units, units);
}

// ---- Code points (char32_t) ----

TEST(CodePoints, AstralCharactersAreOneCodePoint) {
  const std::u32string units = U"\U0001F4A9";
  std::uint32_t length = 0;
  ASSERT_EQ(PunycodeEncode(1, units.data(), length), pcSuccess);
  std::string text(length, '#');
  ASSERT_EQ(PunycodeEncode(1, units.data(), length, text.data()), pcSuccess);
  EXPECT_EQ(text, "ls8h");
  std::u32string decoded(1, U'#');
  length = 1;
  ASSERT_EQ(PunycodeDecode(4, "ls8h", length, decoded.data()), pcSuccess);
  EXPECT_EQ(decoded, units);
}

TEST(CodePoints, OnlyScalarValuesAreAccepted) {
  std::uint32_t length = 5;
  const char32_t surrogate[] = {U'a', 0xD800};
  EXPECT_EQ(PunycodeEncode(2, surrogate, length), pcBadInput);
  const char32_t tooLarge[] = {0x110000};
  EXPECT_EQ(PunycodeEncode(1, tooLarge, length), pcBadInput);
  EXPECT_EQ(length, 5u);
  const std::string surrogateText = WriteNumber(0xD800 - 0x80, Detail::InitialBias);
  const std::string tooLargeText = WriteNumber(0x110000 - 0x80, Detail::InitialBias);
  const std::string largestText = WriteNumber(0x10FFFF - 0x80, Detail::InitialBias);
  char32_t out[2] = {};
  length = 2;
  EXPECT_EQ(PunycodeDecode(static_cast<std::uint32_t>(surrogateText.size()), surrogateText.data(),
                           length, out),
            pcBadInput);
  EXPECT_EQ(PunycodeDecode(static_cast<std::uint32_t>(tooLargeText.size()), tooLargeText.data(),
                           length, static_cast<char32_t*>(nullptr)),
            pcOverflow);
  ASSERT_EQ(PunycodeDecode(static_cast<std::uint32_t>(largestText.size()), largestText.data(),
                           length, out),
            pcSuccess);
  EXPECT_EQ(out[0], 0x10FFFFu);
}

TEST(CodePoints, AgreeWithTheSixteenBitCodecOnTheBmp) {
  for (const TSample& sample : LoadRfcSamples()) {
    const std::u32string units(sample.Units.begin(), sample.Units.end());
    std::uint32_t length = 0;
    ASSERT_EQ(PunycodeEncode(static_cast<std::uint32_t>(units.size()), units.data(), length,
                             nullptr, sample.Flags.data()),
              pcSuccess);
    std::string text(length, '#');
    ASSERT_EQ(PunycodeEncode(static_cast<std::uint32_t>(units.size()), units.data(), length,
                             text.data(), sample.Flags.data()),
              pcSuccess);
    EXPECT_EQ(text, sample.Text) << sample.Name;
  }
}

TEST(Status, EveryStatusHasAName) {
  EXPECT_STREQ(PunycodeStatusName(pcSuccess), "success");
  EXPECT_STREQ(PunycodeStatusName(pcBadInput), "bad input");
  EXPECT_STREQ(PunycodeStatusName(pcBigOutput), "big output");
  EXPECT_STREQ(PunycodeStatusName(pcOverflow), "overflow");
  EXPECT_STREQ(PunycodeStatusName(static_cast<TPunycodeStatus>(9)), "unknown status");
  static_assert(sizeof(TPunycodeStatus) == 1);
}

}  // namespace
