// The allocations of the domain layer and of the codec's long paths, counted by the tests'
// counting allocator, and the codec's answer when its scratch memory is refused: the
// in-place path, with the same results.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <punycode/PunyCode.h>
#include "AllocationCounter.h"
#include "codec/Paths.h"

namespace {

using namespace PunyCode;
using namespace PunyCode::Detail;

// Counts the allocations of one call.
template <class TCall>
long AllocationsOf(TCall call) {
  const long before = PunyCodeTest::Allocations();
  call();
  return PunyCodeTest::Allocations() - before;
}

const std::vector<std::u16string>& OrdinaryNames() {
  static const std::vector<std::u16string> names = {
      u"b\u00FCcher.example",
      u"\u043F\u0440\u0438\u043C\u0435\u0440."
      u"\u0438\u0441\u043F\u044B\u0442\u0430\u043D\u0438\u0435",
      u"\u4F8B\u5B50.\u6D4B\u8BD5",
      u"www.\u03C0\u03B1\u03C1\u03AC\u03B4\u03B5\u03B9\u03B3\u03BC\u03B1.\u03B5\u03BB",
      u"\u0909\u0926\u093E\u0939\u0930\u0923.\u092D\u093E\u0930\u0924",
      u"\u0645\u062B\u0627\u0644.\u0645\u0635\u0631",
      u"mail.example.com",
      u"\u4E2D",
      // One label of 63 CJK units, the longest a DNS label can be.
      std::u16string(63, u'\u6F22') + u".jp",
      // Four labels of CJK units far apart, which take about four chars each.
      u"\u63FA\u7298\u6352\u568F\u9DB3.\u7CF1\u8415\u89F3\u5B8D\u9A84\u5CCA."
      u"\u916D\u982C\u684A\u4ED0.\u7A46\u5E5A\u9D20\u6BF7\u7D64",
  };
  return names;
}

TEST(Allocation, DomainLayerAllocatesOnlyItsResult) {
  for (const std::u16string& name : OrdinaryNames()) {
    std::string ascii;
    EXPECT_LE(AllocationsOf([&] { ascii = DomainToAscii(name); }), 1) << ascii;
    std::u16string unicode;
    EXPECT_LE(AllocationsOf([&] { unicode = DomainToUnicode(ascii); }), 1) << ascii;
    EXPECT_EQ(unicode, name);
    const std::string utf8 = Utf16ToUtf8(name);
    std::string asciiFromUtf8;
    EXPECT_LE(AllocationsOf([&] { asciiFromUtf8 = DomainToAsciiUtf8(utf8); }), 1) << ascii;
    EXPECT_EQ(asciiFromUtf8, ascii);
    std::string utf8Back;
    EXPECT_LE(AllocationsOf([&] { utf8Back = DomainToUnicodeUtf8(ascii); }), 1) << ascii;
    EXPECT_EQ(utf8Back, utf8);
  }
}

// Names without a label to convert are copied whole; that must equal copying them label
// by label, ill-formed UTF-8 at a label's end included.
TEST(Allocation, NamesWithoutConvertibleLabelsAreCopiedAsLabelByLabel) {
  const std::vector<std::string> names = {"www.example.com",
                                          "a.b-c.d",
                                          "",
                                          ".",
                                          "..",
                                          "\xC3.\xE2\x82.x",
                                          "\xF0\x9F.\x80\x80",
                                          "caf\xC3\xA9.fr",
                                          "xn-.x-n",
                                          "-x.x-",
                                          "ab\xED\xA0\x80.c"};
  for (const std::string& name : names) {
    std::u16string expected;
    std::size_t start = 0;
    for (;;) {
      const std::size_t stop = name.find('.', start);
      expected += Utf8ToUtf16(name.substr(start, stop - start));
      if (stop == std::string::npos) break;
      expected += u'.';
      start = stop + 1;
    }
    EXPECT_EQ(DomainToUnicode(name), expected) << name;
    EXPECT_EQ(DomainToUnicodeUtf8(name), name) << name;
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
      EXPECT_EQ(DomainToAscii(std::u16string(name.begin(), name.end())), name) << name;
      EXPECT_EQ(DomainToAsciiUtf8(name), name) << name;
    }
  }
  EXPECT_LE(AllocationsOf([] { (void)DomainToAscii(u"www.example.com.and.some.more"); }), 1);
  EXPECT_LE(AllocationsOf([] { (void)DomainToUnicode("www.example.com.and.some.more"); }), 1);
}

// The public routines, or one path alone.
using TWay = std::optional<TCodecPath>;

struct TRun {
  TPunycodeStatus Status;
  std::uint32_t Length;
  std::vector<std::uint32_t> Output;
  bool operator==(const TRun&) const = default;
};

TRun EncodeLong(TWay way, const std::u16string& label, std::uint32_t capacity) {
  std::string buffer(capacity, '#');
  std::uint32_t length = capacity;
  const auto size = static_cast<std::uint32_t>(label.size());
  const TPunycodeStatus status = way ? EncodeVia(*way, size, label.data(), length, buffer.data())
                                     : PunycodeEncode(size, label.data(), length, buffer.data());
  return {status, length, std::vector<std::uint32_t>(buffer.begin(), buffer.end())};
}

// Units and flags on success only: after a failure the decoder's buffers are unspecified.
TRun DecodeLong(TWay way, const std::string& text, std::uint32_t capacity, bool flags) {
  std::u16string buffer(capacity, u'#');
  std::vector<std::uint8_t> caseFlags(text.size(), 9);
  std::uint32_t length = capacity;
  const auto size = static_cast<std::uint32_t>(text.size());
  std::uint8_t* flagBuffer = flags ? caseFlags.data() : nullptr;
  const TPunycodeStatus status =
      way ? DecodeVia(*way, size, text.data(), length, buffer.data(), flagBuffer)
          : PunycodeDecode(size, text.data(), length, buffer.data(), flagBuffer);
  TRun run{status, length, {}};
  if (status == pcSuccess) {
    run.Output.assign(buffer.begin(), buffer.begin() + length);
    if (flags) run.Output.insert(run.Output.end(), caseFlags.begin(), caseFlags.begin() + length);
  }
  return run;
}

// A long label with many distinct values and basic letters of both cases.
std::u16string LongLabel(std::uint32_t length) {
  std::u16string label;
  for (std::uint32_t j = 0; j < length; ++j) {
    label += static_cast<char16_t>(j % 5 == 0 ? u'A' + j % 26 : 0x4E00 + (j * 7919) % 5000);
  }
  return label;
}

std::string EncodeInPlace(const std::u16string& label) {
  std::uint32_t length = 0;
  const auto size = static_cast<std::uint32_t>(label.size());
  EXPECT_EQ(EncodeVia(cpEncodeInPlace, size, label.data(), length), pcSuccess);
  std::string text(length, '\0');
  EXPECT_EQ(EncodeVia(cpEncodeInPlace, size, label.data(), length, text.data()), pcSuccess);
  return text;
}

TEST(Allocation, LongPathsTakeOneBlockOfScratchMemory) {
  const std::u16string label = LongLabel(3000);
  const std::string text = EncodeInPlace(label);
  const auto size = static_cast<std::uint32_t>(label.size());
  const auto textSize = static_cast<std::uint32_t>(text.size());
  std::string encoded(text.size(), '\0');
  std::u16string decoded(label.size(), u'\0');
  std::uint32_t length = 0;
  EXPECT_EQ(AllocationsOf([&] { (void)PunycodeEncode(size, label.data(), length); }), 1);
  length = textSize;
  EXPECT_EQ(
      AllocationsOf([&] { (void)PunycodeEncode(size, label.data(), length, encoded.data()); }), 1);
  EXPECT_EQ(encoded, text);
  // Counting the code points of a text needs no placement, hence no memory.
  EXPECT_EQ(AllocationsOf([&] { (void)PunycodeDecode(textSize, text.data(), length); }), 0);
  length = size;
  EXPECT_EQ(
      AllocationsOf([&] { (void)PunycodeDecode(textSize, text.data(), length, decoded.data()); }),
      1);
  EXPECT_EQ(decoded, label);
}

// A long label of a few distinct values is encoded a value at a time, without memory.
TEST(Allocation, LongLabelsOfFewValuesTakeNoMemory) {
  std::u16string label;
  for (std::uint32_t j = 0; j < 5000; ++j)
    label += static_cast<char16_t>(j % 3 == 0 ? u'x' : 0x430 + j % PerValueBatch);
  const std::string text = EncodeInPlace(label);
  const auto size = static_cast<std::uint32_t>(label.size());
  std::string encoded(text.size(), '\0');
  std::uint32_t length = 0;
  EXPECT_EQ(AllocationsOf([&] { (void)PunycodeEncode(size, label.data(), length); }), 0);
  EXPECT_EQ(
      AllocationsOf([&] { (void)PunycodeEncode(size, label.data(), length, encoded.data()); }), 0);
  EXPECT_EQ(encoded, text);
}

// The header's bounds: at most 20 bytes per unit to encode, 13 per char to decode.
TEST(Allocation, ScratchMemoryStaysWithinTheHeadersBounds) {
  for (const std::uint32_t size : {65u, 66u, 67u, 100u, 257u, 1000u, 2047u, 2048u, 2049u, 5001u}) {
    std::u16string label;
    for (std::uint32_t j = 0; j < size; ++j)
      label += static_cast<char16_t>(0x100 + j);  // all distinct: the Fenwick encoder
    PunyCodeTest::ResetLargestNothrow();
    const std::string text = EncodeInPlace(label);
    std::string encoded(text.size(), '\0');
    std::uint32_t length = static_cast<std::uint32_t>(encoded.size());
    ASSERT_EQ(PunycodeEncode(size, label.data(), length, encoded.data()), pcSuccess);
    EXPECT_GT(PunyCodeTest::LargestNothrow(), 0u) << size;
    EXPECT_LE(PunyCodeTest::LargestNothrow(), 20u * size) << size << " units";
    const auto textSize = static_cast<std::uint32_t>(text.size());
    std::u16string decoded(size, u'\0');
    std::vector<std::uint8_t> flags(textSize);
    for (std::uint8_t* caseFlags : {static_cast<std::uint8_t*>(nullptr), flags.data()}) {
      PunyCodeTest::ResetLargestNothrow();
      length = size;
      ASSERT_EQ(PunycodeDecode(textSize, text.data(), length, decoded.data(), caseFlags),
                pcSuccess);
      EXPECT_EQ(decoded, label);
      EXPECT_LE(PunyCodeTest::LargestNothrow(), 13u * textSize) << textSize << " chars";
    }
  }
}

TEST(Allocation, RefusedScratchMemoryGivesTheSameResults) {
  const std::u16string label = LongLabel(2000);
  const std::string text = EncodeInPlace(label);
  const auto textSize = static_cast<std::uint32_t>(text.size());
  const auto size = static_cast<std::uint32_t>(label.size());
  const std::string broken = text.substr(0, text.size() - 1);  // ends inside a number
  for (const std::uint32_t capacity : {textSize, textSize - 1, textSize / 2}) {
    const TRun expected = EncodeLong(cpEncodeInPlace, label, capacity);
    PunyCodeTest::RefuseNothrow(true);
    const TRun chosen = EncodeLong(std::nullopt, label, capacity);
    const TRun scratch = EncodeLong(cpEncodeFenwick, label, capacity);
    PunyCodeTest::RefuseNothrow(false);
    EXPECT_EQ(chosen, expected) << capacity;
    EXPECT_EQ(scratch, expected) << capacity;
  }
  for (const std::uint32_t capacity : {size, size - 1, size / 2}) {
    for (const bool flags : {false, true}) {
      for (const std::string& input : {text, broken}) {
        const TRun expected = DecodeLong(cpDecodeInPlace, input, capacity, flags);
        PunyCodeTest::RefuseNothrow(true);
        const TRun chosen = DecodeLong(std::nullopt, input, capacity, flags);
        const TRun scratch = DecodeLong(cpDecodeOffline, input, capacity, flags);
        PunyCodeTest::RefuseNothrow(false);
        EXPECT_EQ(chosen, expected) << capacity << " " << flags;
        EXPECT_EQ(scratch, expected) << capacity << " " << flags;
      }
    }
  }
  EXPECT_GT(PunyCodeTest::Refusals(), 20);
}

}  // namespace
