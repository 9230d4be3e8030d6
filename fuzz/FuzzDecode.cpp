// Fuzz target of PunycodeDecode, 16-bit and UTF-32.
// Input: a mode byte (bit 0: case flags, bit 1: UTF-32), two capacity bytes, then the text.
#include "FuzzSupport.h"

namespace {

using namespace PunyCodeFuzz;
using PunyCode::PunycodeDecode;
using PunyCode::PunycodeEncode;
using PunyCode::TPunycodeStatus;

// Upper limit for a decoded value: everything a 16-bit unit can hold, or the last Unicode code
// point for UTF-32.
template <typename TUnit>
constexpr std::uint32_t MaxValue = sizeof(TUnit) == 2 ? 0xFFFF : 0x10FFFF;

// Measures first with a null output, then decodes into buffers of several capacities and holds
// each result to the measured one. A failed measurement ends the check early; after a success the
// units are compared with the text and sent through the encoder and back.
template <typename TUnit>
void CheckDecode(std::string_view text, bool withFlags, std::uint32_t capacitySelector) {
  const auto length = static_cast<std::uint32_t>(text.size());
  // The count is not known yet, so the flags get one element per input char, which suffices
  // because each decoded unit uses up at least one char.
  TGuardedBuffer<std::uint8_t> measureFlags(length);
  std::uint8_t* const flagsOut = withFlags ? measureFlags.Data() : nullptr;
  // The sentinel shows whether a failing call leaves the length alone.
  std::uint32_t count = LengthSentinel;
  TPunycodeStatus status =
      PunycodeDecode(length, text.data(), count, static_cast<TUnit*>(nullptr), flagsOut);
  FUZZ_REQUIRE(measureFlags.GuardIntact());
  if (!withFlags) FUZZ_REQUIRE(measureFlags.Untouched());

  if (status != PunyCode::pcSuccess) {
    FUZZ_REQUIRE(status == PunyCode::pcBadInput || status == PunyCode::pcOverflow);
    FUZZ_REQUIRE(count == LengthSentinel);
    // Room for every position gives the same failure; less room may end it earlier.
    const std::uint32_t capacity = capacitySelector % (length + 8);
    TGuardedBuffer<TUnit> output(capacity);
    TGuardedBuffer<std::uint8_t> flags(length);
    std::uint32_t written = capacity;
    const TPunycodeStatus again = PunycodeDecode(length, text.data(), written, output.Data(),
                                                 withFlags ? flags.Data() : nullptr);
    FUZZ_REQUIRE(written == capacity && output.GuardIntact() && flags.GuardIntact());
    // With less room than length the output may fill up before the faulty char is reached, so
    // pcBigOutput is accepted only then.
    FUZZ_REQUIRE(again == status || (capacity < length && again == PunyCode::pcBigOutput));
    return;
  }
  FUZZ_REQUIRE(count <= length);

  // An exact fit must succeed, which proves that the measured count is enough and that nothing is
  // written past it.
  TGuardedBuffer<TUnit> exact(count);
  TGuardedBuffer<std::uint8_t> exactFlags(count);
  std::uint32_t written = count;
  status = PunycodeDecode(length, text.data(), written, exact.Data(),
                          withFlags ? exactFlags.Data() : nullptr);
  FUZZ_REQUIRE(status == PunyCode::pcSuccess && written == count);
  FUZZ_REQUIRE(exact.GuardIntact() && exactFlags.GuardIntact());
  const std::vector<TUnit> units = exact.Prefix(count);
  const std::vector<std::uint8_t> flags = exactFlags.Prefix(count);
  if (withFlags) FUZZ_REQUIRE(measureFlags.Prefix(count) == flags);

  if (count > 0) {
    TGuardedBuffer<TUnit> tooSmall(count - 1);
    TGuardedBuffer<std::uint8_t> someFlags(count);
    written = count - 1;
    status = PunycodeDecode(length, text.data(), written, tooSmall.Data(),
                            withFlags ? someFlags.Data() : nullptr);
    FUZZ_REQUIRE(status == PunyCode::pcBigOutput && written == count - 1);
    FUZZ_REQUIRE(tooSmall.GuardIntact() && someFlags.GuardIntact());
  }
  // The remainder lies between 0 and count + 7, so both outcomes occur: with count 5, selector 20
  // gives 7 and success, selector 16 gives 3 and pcBigOutput.
  const std::uint32_t capacity = capacitySelector % (count + 8);
  TGuardedBuffer<TUnit> chosen(capacity);
  written = capacity;
  status = PunycodeDecode(length, text.data(), written, chosen.Data());
  FUZZ_REQUIRE(chosen.GuardIntact());
  if (capacity >= count)
    FUZZ_REQUIRE(status == PunyCode::pcSuccess && written == count &&
                 chosen.Prefix(count) == units);
  else
    FUZZ_REQUIRE(status == PunyCode::pcBigOutput && written == capacity);

  // Only the text before the last "-" yields basic units, in its order; every other unit
  // is a non-basic value that fits the output type.
  const std::size_t delimiter = text.rfind('-');
  // "a-b-xyz" has the basic part "a-b"; a text without "-", or with its only one in front, has
  // none.
  const std::string_view basic = text.substr(0, delimiter == text.npos ? 0 : delimiter);
  std::string basicUnits;
  for (std::size_t p = 0; p < count; ++p) {
    const std::uint32_t value = units[p];
    FUZZ_REQUIRE(value <= MaxValue<TUnit>);
    // Surrogates are ruled out only for UTF-32; as 16-bit units they are let through.
    if (sizeof(TUnit) == 4) FUZZ_REQUIRE(value < 0xD800 || value > 0xDFFF);
    if (value < 0x80) {
      basicUnits.push_back(static_cast<char>(value));
      // A basic unit's flag tells its own case: 1 for "A", 0 for "a" or a digit.
      if (withFlags) FUZZ_REQUIRE(flags[p] == (value >= 'A' && value <= 'Z'));
    }
    if (withFlags) FUZZ_REQUIRE(flags[p] <= 1);
  }
  FUZZ_REQUIRE(basicUnits == basic);

  // Encoding the result gives a text that decodes to the same units and flags.
  std::uint32_t measured = 0;
  const std::uint8_t* const flagsIn = withFlags ? flags.data() : nullptr;
  // Measured without flags but written with them below: flags may change the case of letters, not
  // the length.
  FUZZ_REQUIRE(PunycodeEncode(count, units.data(), measured) == PunyCode::pcSuccess);
  std::string again(measured, '\0');
  FUZZ_REQUIRE(PunycodeEncode(count, units.data(), measured, again.data(), flagsIn) ==
               PunyCode::pcSuccess);
  TGuardedBuffer<TUnit> back(count);
  TGuardedBuffer<std::uint8_t> backFlags(count);
  written = count;
  // Units are compared instead of the two texts, since digits of either case decode alike. The
  // flags count only if the first decoding filled them; otherwise there is nothing to compare
  // with.
  status = PunycodeDecode(measured, again.data(), written, back.Data(), backFlags.Data());
  FUZZ_REQUIRE(status == PunyCode::pcSuccess && written == count && back.Prefix(count) == units);
  if (withFlags) FUZZ_REQUIRE(backFlags.Prefix(count) == flags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzReader reader(data, size);
  const std::uint8_t mode = reader.Byte();
  const std::uint32_t capacitySelector = reader.Value(2);
  // Skips the mode and capacity bytes; the clamp gives a shorter input an empty text and keeps
  // size - skip from wrapping.
  const std::size_t skip = size < 3 ? size : 3;
  const std::string_view text(reinterpret_cast<const char*>(data) + skip, size - skip);
  if (mode & 2)
    CheckDecode<char32_t>(text, (mode & 1) != 0, capacitySelector);
  else
    CheckDecode<char16_t>(text, (mode & 1) != 0, capacitySelector);
  return 0;
}
