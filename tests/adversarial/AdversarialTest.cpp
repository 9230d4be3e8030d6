// Hostile inputs and the status or result each one must give: texts that reach every
// overflow test, delimiters in odd places, bytes above 0x7F, huge labels, every 16-bit
// unit, and zero units inside names.
#include <punycode/PunyCode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using PunyCode::pcBadInput;
using PunyCode::pcBigOutput;
using PunyCode::pcOverflow;
using PunyCode::pcSuccess;
using PunyCode::TPunycodeStatus;

constexpr std::uint32_t Untouched = 0xDEADBEEF;
constexpr std::size_t CanaryCount = 8;

template <typename TUnit>
struct TDecoded {
  TPunycodeStatus Status;
  std::basic_string<TUnit> Units;
};

// Decodes in both modes, with canaries behind an output of exactly the measured size,
// and checks that the two modes agree and that a failure leaves the length alone.
template <typename TUnit>
TDecoded<TUnit> Decode(std::string_view text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  std::uint32_t count = Untouched;
  const TPunycodeStatus status =
      PunyCode::PunycodeDecode(length, text.data(), count, static_cast<TUnit*>(nullptr));
  if (status != pcSuccess) {
    EXPECT_EQ(count, Untouched);
    std::basic_string<TUnit> room(length + CanaryCount, TUnit(0x5A));
    std::uint32_t capacity = length;
    EXPECT_EQ(PunyCode::PunycodeDecode(length, text.data(), capacity, room.data()), status);
    EXPECT_EQ(capacity, length);
    EXPECT_EQ(room.substr(length), std::basic_string<TUnit>(CanaryCount, TUnit(0x5A)));
    return {status, {}};
  }
  std::basic_string<TUnit> units(count + CanaryCount, TUnit(0x5A));
  std::uint32_t written = count;
  EXPECT_EQ(PunyCode::PunycodeDecode(length, text.data(), written, units.data()), pcSuccess);
  EXPECT_EQ(written, count);
  EXPECT_EQ(units.substr(count), std::basic_string<TUnit>(CanaryCount, TUnit(0x5A)));
  units.resize(count);
  return {status, units};
}

struct TEncoded {
  TPunycodeStatus Status;
  std::string Text;
};

template <typename TUnit>
TEncoded Encode(const std::basic_string<TUnit>& units) {
  const auto length = static_cast<std::uint32_t>(units.size());
  std::uint32_t measured = Untouched;
  const TPunycodeStatus status = PunyCode::PunycodeEncode(length, units.data(), measured);
  if (status != pcSuccess) {
    EXPECT_EQ(measured, Untouched);
    return {status, {}};
  }
  std::string text(measured + CanaryCount, '#');
  std::uint32_t written = measured;
  EXPECT_EQ(PunyCode::PunycodeEncode(length, units.data(), written, text.data()), pcSuccess);
  EXPECT_EQ(written, measured);
  EXPECT_EQ(text.substr(measured), std::string(CanaryCount, '#'));
  text.resize(measured);
  return {status, text};
}

struct TDecodeCase {
  const char* Why;
  std::string_view Text;
  TPunycodeStatus Status16;
  std::u16string_view Units16;
  TPunycodeStatus Status32;
  std::u32string_view Units32;
};

// The expected results follow RFC 3492 section 6.2 with 32-bit counters (section 6.4),
// plus the rule that a value above what the output unit holds is pcOverflow.
const TDecodeCase DecodeCases[] = {
    // i + digit * w: the first overflow test.
    {"i passes 32 bits in the eighth digit", "99999999", pcOverflow, u"", pcOverflow, U""},
    {"seven nines end inside their number", "9999999", pcBadInput, u"", pcBadInput, U""},
    {"i overflows after a basic part", "abc-99999999", pcOverflow, u"", pcOverflow, U""},
    {"the same text one digit short", "abc-9999999", pcBadInput, u"", pcBadInput, U""},
    // n + i / (out + 1): the third. The longest number that the first number of a text
    // can be (nine digits) reaches n = 0xFFFFFFFF; one more step passes 32 bits.
    {"n reaches 0xFFFFFFFF: too big for either unit", "ww902716a", pcOverflow, u"", pcOverflow,
     U""},
    {"n passes 32 bits", "xw902716a", pcOverflow, u"", pcOverflow, U""},
    {"n passes 32 bits by the most", "k0902716a", pcOverflow, u"", pcOverflow, U""},
    // The limit of the output unit, tested before the capacity: never truncated.
    {"U+FFFF is the last 16-bit value", "1n7c", pcSuccess, u"\uFFFF", pcSuccess, U"\uFFFF"},
    {"U+10000 would truncate to a zero unit", "2n7c", pcOverflow, u"", pcSuccess, U"\U00010000"},
    {"U+10041 would truncate to A", "xp7c", pcOverflow, u"", pcSuccess, U"\U00010041"},
    {"U+1002E would truncate to a full stop", "ep7c", pcOverflow, u"", pcSuccess, U"\U0001002E"},
    {"U+10FFFF is the last code point", "dn32g", pcOverflow, u"", pcSuccess, U"\U0010FFFF"},
    {"U+110000 is no code point", "en32g", pcOverflow, u"", pcOverflow, U""},
    {"a surrogate is a 16-bit unit but no scalar value", "ib9b", pcSuccess, u"\xD800", pcBadInput,
     U""},
    {"a low surrogate after a basic part", "a-po7g", pcSuccess,
     u"\xDFFF"
     u"a",
     pcBadInput, U""},
    // Delimiters.
    {"a lone delimiter is read as a digit", "-", pcBadInput, u"", pcBadInput, U""},
    {"a first delimiter that is the only one", "-abc", pcBadInput, u"", pcBadInput, U""},
    {"a last delimiter ends the basic part", "abc-", pcSuccess, u"abc", pcSuccess, U"abc"},
    {"two delimiters give one", "--", pcSuccess, u"-", pcSuccess, U"-"},
    {"a run of five gives four", "-----", pcSuccess, u"----", pcSuccess, U"----"},
    {"only the last delimiter counts", "a-b-", pcSuccess, u"a-b", pcSuccess, U"a-b"},
    {"digits after a run of delimiters", "a---b", pcBadInput, u"", pcBadInput, U""},
    {"delimiters everywhere, the last one counts", "a-b-c--d-ba", pcSuccess, u"a\x80-b-c--d",
     pcSuccess, U"a\x80-b-c--d"},
    // Bytes above 0x7F and other non-digits.
    {"a high byte before the delimiter", "\xC3\xA9-a", pcBadInput, u"", pcBadInput, U""},
    {"a high byte after the delimiter", "a-\xC3\xA9", pcBadInput, u"", pcBadInput, U""},
    {"a high byte alone", "\xFF", pcBadInput, u"", pcBadInput, U""},
    {"0x80 before the delimiter", "\x80-", pcBadInput, u"", pcBadInput, U""},
    {"a full stop among the digits", "a.b", pcBadInput, u"", pcBadInput, U""},
    {"a space among the digits", "ab c", pcBadInput, u"", pcBadInput, U""},
    // Zero bytes: basic before the delimiter, not a digit after it.
    {"a zero byte in the basic part is copied", "a\0-"sv, pcSuccess, u"a\0"sv, pcSuccess, U"a\0"sv},
    {"a zero byte as a digit", "a-\0"sv, pcBadInput, u"", pcBadInput, U""},
    {"a lone zero byte", "\0"sv, pcBadInput, u"", pcBadInput, U""},
    // Digit runs.
    {"the digit a ends every number at once", "aaaa", pcSuccess, u"\x80\x80\x80\x80", pcSuccess,
     U"\x80\x80\x80\x80"},
    {"upper-case digits read as lower-case", "AAA", pcSuccess, u"\x80\x80\x80", pcSuccess,
     U"\x80\x80\x80"},
    {"a run of z ends inside a number", "zzzzzzzzz", pcBadInput, u"", pcBadInput, U""},
    {"ten digits that never end", "aaaaaaaaa9", pcBadInput, u"", pcBadInput, U""},
};

TEST(AdversarialDecode, EachTextGivesItsDocumentedResult) {
  for (const TDecodeCase& entry : DecodeCases) {
    SCOPED_TRACE(entry.Why);
    const TDecoded<char16_t> narrow = Decode<char16_t>(entry.Text);
    EXPECT_EQ(narrow.Status, entry.Status16);
    EXPECT_EQ(narrow.Units, entry.Units16);
    const TDecoded<char32_t> wide = Decode<char32_t>(entry.Text);
    EXPECT_EQ(wide.Status, entry.Status32);
    EXPECT_EQ(wide.Units, entry.Units32);
  }
}

// The second overflow test, w * (36 - t) > 0xFFFFFFFF, cannot fire before the first with
// Punycode's parameters: it needs a threshold below 18 at a digit whose weight already
// exceeds 0xFFFFFFFF / (36 - t), which takes a bias of at least 250, while Adapt never
// returns more than 204. A text of minimal continuing digits shows the first test firing.
TEST(AdversarialDecode, WeightOverflowIsPreemptedByTheDigitTest) {
  // "b" continues while t = 1; "0" (26) continues once t reaches 26.
  EXPECT_EQ(Decode<char16_t>("bb000000").Status, pcBadInput);
  EXPECT_EQ(Decode<char16_t>("bb0000000").Status, pcOverflow);
  EXPECT_EQ(Decode<char32_t>("bb0000000").Status, pcOverflow);
}

TEST(AdversarialDecode, EverySingleByteText) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    SCOPED_TRACE(byte);
    const TDecoded<char16_t> decoded = Decode<char16_t>(text);
    // Only the digit 0 ends its number at once (the first threshold is 1).
    if (byte == 'a' || byte == 'A') {
      EXPECT_EQ(decoded.Status, pcSuccess);
      EXPECT_EQ(decoded.Units, u"\x80");
    } else {
      EXPECT_EQ(decoded.Status, pcBadInput);
    }
  }
}

TEST(AdversarialDecode, CapacityTooSmallLeavesCanariesAndLength) {
  for (std::string_view text : {"egbpdaj6bu4bxfgehfvwxn"sv, "abc-"sv, "--"sv, "aaaa"sv}) {
    SCOPED_TRACE(text);
    const TDecoded<char16_t> full = Decode<char16_t>(text);
    ASSERT_EQ(full.Status, pcSuccess);
    for (std::uint32_t capacity = 0; capacity < full.Units.size(); ++capacity) {
      std::u16string room(capacity + CanaryCount, u'#');
      std::uint32_t length = capacity;
      EXPECT_EQ(PunyCode::PunycodeDecode(static_cast<std::uint32_t>(text.size()), text.data(),
                                         length, room.data()),
                pcBigOutput);
      EXPECT_EQ(length, capacity);
      EXPECT_EQ(room.substr(capacity), std::u16string(CanaryCount, u'#'));
    }
  }
}

// The encoder's two overflow tests, reached with 16-bit input: the step from n to m
// multiplies by h + 1, so enough basic units before U+FFFF carry delta past 32 bits.
// 65,665 * 65,407 fits and the following increments wrap; 65,666 * 65,407 does not fit.
TEST(AdversarialEncode, DeltaOverflowAtEachTest) {
  const auto labelOf = [](std::size_t basic, char16_t last) {
    std::u16string label(basic, u'a');
    label.push_back(last);
    return label;
  };
  const TEncoded fits = Encode(labelOf(65663, u'\uFFFF'));
  EXPECT_EQ(fits.Status, pcSuccess);
  EXPECT_EQ(fits.Text, std::string(65663, 'a') + "-gn691716a");
  EXPECT_EQ(Encode(labelOf(65664, u'\uFFFF')).Status, pcOverflow);  // an increment wraps
  EXPECT_EQ(Encode(labelOf(65665, u'\uFFFF')).Status, pcOverflow);  // the step to m
  EXPECT_EQ(Encode(labelOf(1 << 20, u'\uFFFF')).Status, pcOverflow);
  // Code points reach further, so fewer basic units suffice.
  std::u32string wide(3856, U'a');
  wide.push_back(U'\U0010FFFF');
  EXPECT_EQ(Encode(wide).Status, pcOverflow);
  wide.erase(0, 2);
  EXPECT_EQ(Encode(wide).Status, pcSuccess);

  // The domain layer copies such a label, narrowed to UTF-8.
  const std::u16string name = labelOf(65670, u'\uFFFF') + u".com";
  EXPECT_EQ(PunyCode::DomainToAscii(name), std::string(65670, 'a') + "\xEF\xBF\xBF.com");
}

TEST(AdversarialEncode, EverySixteenBitUnitAlone) {
  for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
    const std::u16string unit(1, static_cast<char16_t>(value));
    const TEncoded encoded = Encode(unit);
    ASSERT_EQ(encoded.Status, pcSuccess) << value;
    if (value < 0x80) {
      ASSERT_EQ(encoded.Text, std::string(1, static_cast<char>(value)) + "-") << value;
    } else {
      ASSERT_EQ(encoded.Text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"),
                std::string::npos)
          << value;
    }
    const TDecoded<char16_t> back = Decode<char16_t>(encoded.Text);
    ASSERT_EQ(back.Status, pcSuccess) << value;
    ASSERT_EQ(back.Units, unit) << value;
  }
}

TEST(AdversarialDomain, EverySixteenBitUnitInsideALabel) {
  for (std::uint32_t value = 1; value <= 0xFFFF; ++value) {
    if (value == '.') continue;
    const std::u16string name = u"x" + std::u16string(1, static_cast<char16_t>(value)) + u"y.z";
    const std::string ascii = PunyCode::DomainToAscii(name);
    ASSERT_EQ(ascii.find_first_of("\x80\xFF"), std::string::npos) << value;
    ASSERT_EQ(PunyCode::DomainToUnicode(ascii), name) << value;
  }
}

TEST(AdversarialDomain, ZeroUnitsEndTheName) {
  EXPECT_EQ(PunyCode::DomainToAscii(u"b\u00FCcher\0.evil"sv), "xn--bcher-kva");
  EXPECT_EQ(PunyCode::DomainToAscii(u"\0b\u00FCcher"sv), "");
  EXPECT_EQ(PunyCode::DomainToUnicode("xn--bcher-kva\0.evil"sv), u"b\u00FCcher");
  EXPECT_EQ(PunyCode::DomainToUnicode("xn--bcher-\0kva"sv), u"xn--bcher-");
  EXPECT_EQ(PunyCode::DomainToUnicode("\0xn--bcher-kva"sv), u"");
}

TEST(AdversarialDomain, NothingSmuggledThroughDecoding) {
  const struct {
    std::string_view Name;
    std::u16string_view Unicode;
  } cases[] = {
      {"xn--xp7c.com", u"xn--xp7c.com"},          // would be "A"
      {"xn--ep7c.com", u"xn--ep7c.com"},          // would be a full stop
      {"xn--2n7c.com", u"xn--2n7c.com"},          // would be a zero unit
      {"xn--example-.com", u"xn--example-.com"},  // ASCII only: a forged "example"
      {"xn--abc-.xn--", u"xn--abc-.xn--"},
      {"xn--a-\xC3\xA9.x", u"xn--a-\u00E9.x"},  // widened, not decoded
      {"xn--99999999.x", u"xn--99999999.x"},    // overflow: copied
      {"XN--BCHER-KVA.DE", u"B\u00FCCHER.DE"},  // canonical in another case
  };
  for (const auto& entry : cases)
    EXPECT_EQ(PunyCode::DomainToUnicode(entry.Name), entry.Unicode) << entry.Name;
}

// Labels of 64 KiB and 1 MiB: the results are exact, and nothing grows beyond them.
TEST(AdversarialLarge, SixtyFourKibibyteLabels) {
  const std::size_t size = 64 * 1024;
  const std::string digits(size, 'a');
  const TDecoded<char16_t> run = Decode<char16_t>(digits);
  EXPECT_EQ(run.Status, pcSuccess);
  EXPECT_EQ(run.Units, std::u16string(size, u'\x80'));
  EXPECT_TRUE(PunyCode::DomainToUnicode("xn--" + digits) == run.Units);

  // A name whose labels are 64 KiB each, through both domain directions.
  std::u16string name;
  for (std::size_t j = 0; j < size; ++j)
    name.push_back(static_cast<char16_t>(0x3041 + j % 80));
  name += u"." + std::u16string(size, u'k');
  const std::string ascii = PunyCode::DomainToAscii(name);
  EXPECT_EQ(ascii.find_first_of("\x80\xFF"), std::string::npos);
  EXPECT_TRUE(PunyCode::DomainToUnicode(ascii) == name);
}

// The encoder's worst case: every non-basic 16-bit value once (65,408 distinct values in
// one label of 128 KiB), in a shuffled order so that insertions land everywhere.
TEST(AdversarialLarge, EveryNonBasicValueInOneLabel) {
  std::u16string label;
  for (std::uint32_t value = 0x80; value <= 0xFFFF; ++value)
    label.push_back(static_cast<char16_t>(value));
  std::shuffle(label.begin(), label.end(), std::mt19937(3492));
  const TEncoded encoded = Encode(label);
  ASSERT_EQ(encoded.Status, pcSuccess);
  const TDecoded<char16_t> back = Decode<char16_t>(encoded.Text);
  EXPECT_EQ(back.Status, pcSuccess);
  EXPECT_TRUE(back.Units == label);
}

TEST(AdversarialLarge, OneMebibyteLabels) {
  const std::size_t size = 1024 * 1024;
  // Basic units only: copied, with the delimiter behind them.
  const std::u16string basic(size, u'q');
  const TEncoded plain = Encode(basic);
  EXPECT_EQ(plain.Status, pcSuccess);
  EXPECT_TRUE(plain.Text == std::string(size, 'q') + "-");
  EXPECT_TRUE(Decode<char16_t>(plain.Text).Units == basic);

  // A few distinct non-basic values spread over the label.
  std::u16string mixed;
  for (std::size_t j = 0; j < size; ++j)
    mixed.push_back(j % 3 == 0 ? static_cast<char16_t>(0x80 + j % 7) : u'x');
  const TEncoded encoded = Encode(mixed);
  ASSERT_EQ(encoded.Status, pcSuccess);
  const TDecoded<char16_t> back = Decode<char16_t>(encoded.Text);
  EXPECT_EQ(back.Status, pcSuccess);
  EXPECT_TRUE(back.Units == mixed);

  // A megabyte of the digit "a" decodes to as many U+0080.
  const TDecoded<char16_t> run = Decode<char16_t>(std::string(size, 'a'));
  EXPECT_EQ(run.Status, pcSuccess);
  EXPECT_TRUE(run.Units == std::u16string(size, u'\x80'));

  // A megabyte that ends inside its last number fails as the short text does.
  EXPECT_EQ(Decode<char16_t>(std::string(size, 'a') + "9").Status, pcBadInput);
  EXPECT_EQ(Decode<char16_t>(std::string(size, 'x') + "\xFF-a").Status, pcBadInput);
}

}  // namespace
