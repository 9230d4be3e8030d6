// Fuzz target holding the codec's fast paths (the public routines' choice, and the
// O(n log n) paths at any length) to its straightforward in-place loops, which are RFC 3492
// section 6 as written: the same status, the same length or the incoming one kept on
// failure, and the same buffer contents, guard elements untouched.
// Input: a mode byte (bit 0: case flags, bit 1: UTF-32, bit 2: decode), two capacity bytes,
// then what the Encode or the Decode target reads after those three bytes.
#include <algorithm>
#include <array>

#include "CodecPaths.h"
#include "FuzzSupport.h"

namespace {

using namespace PunyCodeFuzz;
using namespace PunyCode::Detail;
using PunyCode::TPunycodeStatus;

constexpr std::array<TCodecPath, 2> FastPaths = {cpChosen, cpScratch};

// The capacities tried: the exact fit and one short when the call succeeds, and one from
// the input, below the fit or above it.
std::vector<std::uint32_t> Capacities(TPunycodeStatus status, std::uint32_t measured,
                                      std::uint32_t bound, std::uint32_t selector) {
  if (status != PunyCode::pcSuccess) return {selector % (bound + 8)};
  std::vector<std::uint32_t> capacities = {measured, selector % (measured + 8)};
  if (measured > 0) capacities.push_back(measured - 1);
  return capacities;
}

struct TEncodeRun {
  TPunycodeStatus Status;
  std::uint32_t Length;
  std::vector<char> Buffer;
  bool operator==(const TEncodeRun&) const = default;
};

template <typename TUnit>
TEncodeRun RunEncode(TCodecPath path, const std::vector<TUnit>& input, const std::uint8_t* flags,
                     bool writing, std::uint32_t capacity) {
  TGuardedBuffer<char> output(capacity);
  std::uint32_t length = writing ? capacity : LengthSentinel;
  const auto size = static_cast<std::uint32_t>(input.size());
  char* const target = writing ? output.Data() : nullptr;
  const TPunycodeStatus status =
      path == cpChosen ? PunyCode::PunycodeEncode(size, input.data(), length, target, flags)
                       : PunycodeEncodeVia(path, size, input.data(), length, target, flags);
  FUZZ_REQUIRE(output.GuardIntact());
  if (!writing) FUZZ_REQUIRE(output.Untouched());
  if (status != PunyCode::pcSuccess) FUZZ_REQUIRE(length == (writing ? capacity : LengthSentinel));
  return {status, length, output.Prefix(capacity)};
}

template <typename TUnit>
void CheckEncode(TFuzzReader& reader, bool withFlags, std::uint32_t selector) {
  std::vector<TUnit> input;
  std::vector<std::uint8_t> flagBytes;
  ReadEncoderInput(reader, withFlags, input, flagBytes);
  const std::uint8_t* flags = withFlags ? flagBytes.data() : nullptr;
  const TEncodeRun measured = RunEncode(cpInPlace, input, flags, false, 0);
  for (const TCodecPath path : FastPaths)
    FUZZ_REQUIRE(RunEncode(path, input, flags, false, 0) == measured);
  const auto bound = static_cast<std::uint32_t>(2 * input.size());
  for (const std::uint32_t capacity :
       Capacities(measured.Status, measured.Length, bound, selector)) {
    const TEncodeRun expected = RunEncode(cpInPlace, input, flags, true, capacity);
    for (const TCodecPath path : FastPaths)
      FUZZ_REQUIRE(RunEncode(path, input, flags, true, capacity) == expected);
  }
}

// Units and flags on success. The whole buffers are kept too: the public routines leave
// what the in-place loop leaves even after a failure on texts that decode by moving.
template <typename TUnit>
struct TDecodeRun {
  TPunycodeStatus Status;
  std::uint32_t Length;
  std::vector<TUnit> Units;
  std::vector<std::uint8_t> Flags;
};

template <typename TUnit>
TDecodeRun<TUnit> RunDecode(TCodecPath path, std::string_view text, bool withFlags, bool writing,
                            std::uint32_t capacity) {
  const auto size = static_cast<std::uint32_t>(text.size());
  TGuardedBuffer<TUnit> output(capacity);
  // Room for every position the text can decode to.
  TGuardedBuffer<std::uint8_t> flags(size);
  std::uint32_t length = writing ? capacity : LengthSentinel;
  TUnit* const units = writing ? output.Data() : nullptr;
  std::uint8_t* const caseFlags = withFlags ? flags.Data() : nullptr;
  const TPunycodeStatus status =
      path == cpChosen ? PunyCode::PunycodeDecode(size, text.data(), length, units, caseFlags)
                       : PunycodeDecodeVia(path, size, text.data(), length, units, caseFlags);
  FUZZ_REQUIRE(output.GuardIntact() && flags.GuardIntact());
  if (!writing) FUZZ_REQUIRE(output.Untouched());
  if (!withFlags) FUZZ_REQUIRE(flags.Untouched());
  if (status != PunyCode::pcSuccess) {
    FUZZ_REQUIRE(length == (writing ? capacity : LengthSentinel));
  } else {
    const std::vector<std::uint8_t> written = flags.Prefix(size);
    for (std::size_t k = length; k < written.size(); ++k)
      FUZZ_REQUIRE(written[k] == TGuardedBuffer<std::uint8_t>::Pattern);
  }
  return {status, length, output.Prefix(capacity), flags.Prefix(size)};
}

template <typename TUnit>
bool SameDecode(const TDecodeRun<TUnit>& actual, const TDecodeRun<TUnit>& expected, TCodecPath path,
                std::size_t textSize) {
  if (actual.Status != expected.Status || actual.Length != expected.Length) return false;
  const bool moving = path == cpChosen && textSize <= ShortDecodeLimit;
  if (moving) return actual.Units == expected.Units && actual.Flags == expected.Flags;
  if (actual.Status != PunyCode::pcSuccess) return true;
  const auto prefix = [&](const auto& values, std::size_t count) {
    return std::vector(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
  };
  const std::size_t units = std::min<std::size_t>(actual.Length, actual.Units.size());
  return prefix(actual.Units, units) == prefix(expected.Units, units) &&
         prefix(actual.Flags, actual.Length) == prefix(expected.Flags, actual.Length);
}

template <typename TUnit>
void CheckDecode(std::string_view text, bool withFlags, std::uint32_t selector) {
  const auto measured = RunDecode<TUnit>(cpInPlace, text, withFlags, false, 0);
  for (const TCodecPath path : FastPaths) {
    FUZZ_REQUIRE(
        SameDecode(RunDecode<TUnit>(path, text, withFlags, false, 0), measured, path, text.size()));
  }
  const auto bound = static_cast<std::uint32_t>(text.size());
  for (const std::uint32_t capacity :
       Capacities(measured.Status, measured.Length, bound, selector)) {
    const auto expected = RunDecode<TUnit>(cpInPlace, text, withFlags, true, capacity);
    for (const TCodecPath path : FastPaths) {
      FUZZ_REQUIRE(SameDecode(RunDecode<TUnit>(path, text, withFlags, true, capacity), expected,
                              path, text.size()));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzReader reader(data, size);
  const std::uint8_t mode = reader.Byte();
  const bool withFlags = (mode & 1) != 0;
  const std::uint32_t selector = reader.Value(2);
  if (mode & 4) {
    const std::size_t start = size - reader.Remaining();
    const std::string_view text(reinterpret_cast<const char*>(data) + start, size - start);
    if (mode & 2)
      CheckDecode<char32_t>(text, withFlags, selector);
    else
      CheckDecode<char16_t>(text, withFlags, selector);
  } else if (mode & 2) {
    CheckEncode<char32_t>(reader, withFlags, selector);
  } else {
    CheckEncode<char16_t>(reader, withFlags, selector);
  }
  return 0;
}
