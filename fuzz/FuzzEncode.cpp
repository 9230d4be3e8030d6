// Fuzz target of PunycodeEncode, 16-bit and UTF-32.
// Input: a mode byte (bit 0: case flags, bit 1: UTF-32), two capacity bytes, then each
// code point as 2 (16-bit) or 3 (UTF-32) little-endian bytes, followed by its flag byte
// when case flags are on.
#include "FuzzSupport.h"

namespace {

using namespace PunyCodeFuzz;
using PunyCode::PunycodeDecode;
using PunyCode::PunycodeEncode;
using PunyCode::TPunycodeStatus;

// The 3-byte UTF-32 reads reach 0xFFFFFF, so both values above 0x10FFFF and surrogates occur here.
bool IsScalar(char32_t value) {
  return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}
// The 16-bit encoder takes a surrogate unit as an ordinary code point, so CheckEncode<char16_t>
// never enters its bad-input branch.
bool IsScalar(char16_t) {
  return true;
}
// Setting bit 0x20 folds 'A' (0x41) onto 'a' (0x61), while the neighbours '@' and '[' become 0x60
// and 0x7B, just outside the range. Values from 0x80 on keep their high bits and fail too.
bool IsBasicLetter(std::uint32_t c) {
  return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// A measuring call comes first, and its length is the yardstick for the calls with exact, too
// small and selected capacity. The exact call's text then serves as reference for the shape check
// and the round trip. Refused and overflowing inputs return early, as they have no text to
// compare.
template <typename TUnit>
void CheckEncode(TFuzzReader& reader, bool withFlags, std::uint32_t capacitySelector) {
  std::vector<TUnit> input;
  std::vector<std::uint8_t> flags;
  ReadEncoderInput(reader, withFlags, input, flags);
  const auto length = static_cast<std::uint32_t>(input.size());
  const std::uint8_t* caseFlags = withFlags ? flags.data() : nullptr;
  bool scalar = true;
  for (TUnit unit : input)
    scalar = scalar && IsScalar(unit);

  std::uint32_t measured = LengthSentinel;
  TPunycodeStatus status = PunycodeEncode(length, input.data(), measured, nullptr, caseFlags);
  if (!scalar) {
    // Refused before anything is written, whatever the capacity.
    FUZZ_REQUIRE(status == PunyCode::pcBadInput && measured == LengthSentinel);
    const std::uint32_t capacity = capacitySelector % 64;
    TGuardedBuffer<char> output(capacity);
    std::uint32_t written = capacity;
    status = PunycodeEncode(length, input.data(), written, output.Data(), caseFlags);
    FUZZ_REQUIRE(status == PunyCode::pcBadInput && written == capacity && output.Untouched());
    return;
  }
  FUZZ_REQUIRE(status == PunyCode::pcSuccess || status == PunyCode::pcOverflow);
  if (status == PunyCode::pcOverflow) {
    FUZZ_REQUIRE(measured == LengthSentinel);
    // The selector is used whole, up to 65535. A small buffer may fill before the counter
    // overflows, hence the two statuses accepted below.
    const std::uint32_t capacity = capacitySelector;
    TGuardedBuffer<char> output(capacity);
    std::uint32_t written = capacity;
    status = PunycodeEncode(length, input.data(), written, output.Data(), caseFlags);
    FUZZ_REQUIRE(status == PunyCode::pcOverflow || status == PunyCode::pcBigOutput);
    FUZZ_REQUIRE(written == capacity && output.GuardIntact());
    return;
  }
  // Measuring mode does not read the flags, and they never change the length.
  std::uint32_t plain = 0;
  FUZZ_REQUIRE(PunycodeEncode(length, input.data(), plain) == PunyCode::pcSuccess);
  FUZZ_REQUIRE(plain == measured);

  TGuardedBuffer<char> exact(measured);
  std::uint32_t written = measured;
  status = PunycodeEncode(length, input.data(), written, exact.Data(), caseFlags);
  FUZZ_REQUIRE(status == PunyCode::pcSuccess && written == measured && exact.GuardIntact());
  const std::vector<char> text = exact.Prefix(measured);

  // Empty input measures 0, and measured - 1 would wrap.
  if (measured > 0) {
    TGuardedBuffer<char> tooSmall(measured - 1);
    written = measured - 1;
    status = PunycodeEncode(length, input.data(), written, tooSmall.Data(), caseFlags);
    FUZZ_REQUIRE(status == PunyCode::pcBigOutput && written == measured - 1);
    FUZZ_REQUIRE(tooSmall.GuardIntact());
  }
  // Adding 8 keeps the divisor above zero and lets both outcomes occur: with measured 5, selector
  // 30 gives 4 (too small) and selector 20 gives 7 (fits).
  const std::uint32_t capacity = capacitySelector % (measured + 8);
  TGuardedBuffer<char> chosen(capacity);
  written = capacity;
  status = PunycodeEncode(length, input.data(), written, chosen.Data(), caseFlags);
  FUZZ_REQUIRE(chosen.GuardIntact());
  if (capacity >= measured) {
    FUZZ_REQUIRE(status == PunyCode::pcSuccess && written == measured);
    FUZZ_REQUIRE(chosen.Prefix(measured) == text);
  } else {
    FUZZ_REQUIRE(status == PunyCode::pcBigOutput && written == capacity);
  }

  // The shape of the text: the basic code points, "-" when there were any, then digits.
  std::vector<std::uint32_t> wanted(input.begin(), input.end());
  std::vector<std::uint8_t> wantedFlags(length);
  std::size_t basic = 0;
  for (std::uint32_t j = 0; j < length; ++j) {
    const bool flag = withFlags && flags[j] != 0;
    if (wanted[j] < 0x80) {
      // With flags on, the flag overrides the letter's own case: 'b' with a non-zero flag is
      // expected as 'B', 'B' with flag 0 as 'b'. Without flags the case stays as it came.
      if (withFlags && IsBasicLetter(wanted[j]))
        wanted[j] = flag ? wanted[j] & ~0x20u : wanted[j] | 0x20u;
      FUZZ_REQUIRE(static_cast<unsigned char>(text[basic]) == wanted[j]);
      ++basic;
      // The decoder reports the case it sees in the text, so a flagged '7' yields 0, and 'B'
      // yields 1 even when no flags were passed.
      wantedFlags[j] = (wanted[j] >= 'A' && wanted[j] <= 'Z') ? 1 : 0;
    } else {
      wantedFlags[j] = flag ? 1 : 0;
    }
  }
  // The increment steps past the delimiter, so that basic becomes the index of the first delta
  // digit.
  if (basic > 0) FUZZ_REQUIRE(text[basic++] == '-');
  for (std::size_t p = basic; p < text.size(); ++p) {
    const char c = text[p];
    FUZZ_REQUIRE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 (withFlags && c >= 'A' && c <= 'Z'));
  }

  // Decoding gives the input back, the case flags too.
  TGuardedBuffer<std::uint8_t> measureFlags(measured);
  std::uint32_t count = LengthSentinel;
  // The typed null selects the overload for TUnit. One flag per char of text is room enough, since
  // each decoded position uses up at least one char.
  status = PunycodeDecode(measured, text.data(), count, static_cast<TUnit*>(nullptr),
                          measureFlags.Data());
  FUZZ_REQUIRE(status == PunyCode::pcSuccess && count == length && measureFlags.GuardIntact());
  TGuardedBuffer<TUnit> units(length);
  TGuardedBuffer<std::uint8_t> decodedFlags(length);
  count = length;
  status = PunycodeDecode(measured, text.data(), count, units.Data(), decodedFlags.Data());
  FUZZ_REQUIRE(status == PunyCode::pcSuccess && count == length);
  FUZZ_REQUIRE(units.GuardIntact() && decodedFlags.GuardIntact());
  const std::vector<TUnit> decoded = units.Prefix(length);
  // The comparison is with wanted, not input, because flags may have changed the case of basic
  // letters.
  FUZZ_REQUIRE(std::vector<std::uint32_t>(decoded.begin(), decoded.end()) == wanted);
  FUZZ_REQUIRE(decodedFlags.Prefix(length) == wantedFlags);
  FUZZ_REQUIRE(measureFlags.Prefix(length) == wantedFlags);
}

}  // namespace

// The mode and capacity bytes must be read before CheckEncode, which consumes all whole code
// points left. Empty data reads as zeros and so tests an empty 16-bit input without flags.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzReader reader(data, size);
  const std::uint8_t mode = reader.Byte();
  const std::uint32_t capacitySelector = reader.Value(2);
  if (mode & 2)
    CheckEncode<char32_t>(reader, (mode & 1) != 0, capacitySelector);
  else
    CheckEncode<char16_t>(reader, (mode & 1) != 0, capacitySelector);
  return 0;
}
