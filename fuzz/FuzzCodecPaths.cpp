// Fuzz target holding the public routines and every path of the build, at every length it
// accepts, to the codec's straightforward in-place loops, which are RFC 3492 section 6 as
// written: the same status, the same length or the incoming one kept on failure, guard
// elements untouched, and what the header promises of the buffers: the encoders' whole
// buffer after success and failure alike, the decoders' units and flags after success.
// Input: a mode byte (bit 0: case flags, bit 1: UTF-32, bit 2: decode), two capacity bytes,
// then what the Encode or the Decode target reads after those three bytes.
#include <algorithm>
#include <array>

#include "FuzzSupport.h"
#include "codec/Paths.h"

namespace {

using namespace PunyCodeFuzz;
using namespace PunyCode::Detail;
using PunyCode::TPunycodeStatus;

// The public routines, beside the paths of the registry.
constexpr auto Public = static_cast<TCodecPath>(0xFF);

// The public routines and every path of one direction but the in-place one that takes a
// label of length units or a text of length chars.
template <typename TUnit>
std::vector<TCodecPath> WaysFor(bool encoder, std::size_t length) {
  std::vector<TCodecPath> ways = {Public};
  for (const TCodecPath path : AvailablePaths()) {
    if (IsEncoderPath(path) == encoder && path != cpEncodeInPlace && path != cpDecodeInPlace &&
        Accepts(path, CodecUnitOf<TUnit>, static_cast<std::uint32_t>(length))) {
      ways.push_back(path);
    }
  }
  return ways;
}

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
      path == Public ? PunyCode::PunycodeEncode(size, input.data(), length, target, flags)
                     : EncodeVia(path, size, input.data(), length, target, flags);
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
  const auto ways = WaysFor<TUnit>(true, input.size());
  const TEncodeRun measured = RunEncode(cpEncodeInPlace, input, flags, false, 0);
  for (const TCodecPath path : ways)
    FUZZ_REQUIRE(RunEncode(path, input, flags, false, 0) == measured);
  const auto bound = static_cast<std::uint32_t>(2 * input.size());
  for (const std::uint32_t capacity :
       Capacities(measured.Status, measured.Length, bound, selector)) {
    const TEncodeRun expected = RunEncode(cpEncodeInPlace, input, flags, true, capacity);
    for (const TCodecPath path : ways)
      FUZZ_REQUIRE(RunEncode(path, input, flags, true, capacity) == expected);
  }
}

// Units and flags; after a failure the decoders' buffers are unspecified.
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
      path == Public ? PunyCode::PunycodeDecode(size, text.data(), length, units, caseFlags)
                     : DecodeVia(path, size, text.data(), length, units, caseFlags);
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
bool SameDecode(const TDecodeRun<TUnit>& actual, const TDecodeRun<TUnit>& expected) {
  if (actual.Status != expected.Status || actual.Length != expected.Length) return false;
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
  const auto ways = WaysFor<TUnit>(false, text.size());
  const auto measured = RunDecode<TUnit>(cpDecodeInPlace, text, withFlags, false, 0);
  for (const TCodecPath path : ways)
    FUZZ_REQUIRE(SameDecode(RunDecode<TUnit>(path, text, withFlags, false, 0), measured));
  const auto bound = static_cast<std::uint32_t>(text.size());
  for (const std::uint32_t capacity :
       Capacities(measured.Status, measured.Length, bound, selector)) {
    const auto expected = RunDecode<TUnit>(cpDecodeInPlace, text, withFlags, true, capacity);
    for (const TCodecPath path : ways) {
      FUZZ_REQUIRE(SameDecode(RunDecode<TUnit>(path, text, withFlags, true, capacity), expected));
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
