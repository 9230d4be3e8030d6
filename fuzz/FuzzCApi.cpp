// Fuzz target of the C interface. Input: a flags byte (the TPunyCodeFlag bits 0 to 6, bit 7
// pfEmptyOnError), a form byte (bit 0 to Unicode, bit 1 the plain domain layer; for the
// display decision and IDNA2008, which every name goes through too, bit 2 the strict policy
// with known names, bit 3 lookup, bit 4 mapped first), a capacity byte, then names separated
// by "\n", which make a column.
//
// Beyond not crashing: each single call gives the C++ routine's result and errors, measuring
// agrees with writing, the exact length fits and one less gives prBigOutput with the length
// needed, nothing is written past a capacity; the column, written through buffers that start
// at the capacity and grow as a caller grows them, holds item for item the single results.
#include <punycode/PunyCodeC.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"

namespace {

using namespace PunyCode;
using PunyCodeFuzz::TGuardedBuffer;

struct TSingle {
  TPunyCodeResult Result;
  std::string Text;
  TPunyCodeIdnaErrors Errors;
};

TSingle Convert(std::uint8_t form, TPunyCodeFlags flags, std::string_view name, char* output,
                std::size_t* length) {
  TPunyCodeIdnaErrors errors = 0;
  TPunyCodeResult result;
  switch (form & 3) {
    case 0:
      result = PunyCodeIdnaToAscii(name.data(), name.size(), flags, output, length, &errors);
      break;
    case 1:
      result = PunyCodeIdnaToUnicode(name.data(), name.size(), flags, output, length, &errors);
      break;
    case 2:
      result = PunyCodeDomainToAscii(name.data(), name.size(), output, length);
      break;
    default:
      result = PunyCodeDomainToUnicode(name.data(), name.size(), output, length);
      break;
  }
  return {
      result,
      output != nullptr ? std::string(output, result == prBigOutput ? 0 : *length) : std::string(),
      errors};
}

// The single call's promises; returns what it converted the name to.
TSingle CheckSingle(std::uint8_t form, TPunyCodeFlags flags, std::string_view name) {
  TIdnaErrors expectedErrors = 0;
  TIdnaOptions options;
  options.CheckHyphens = (flags & pfCheckHyphens) != 0;
  options.CheckBidi = (flags & pfCheckBidi) != 0;
  options.CheckJoiners = (flags & pfCheckJoiners) != 0;
  options.UseStd3AsciiRules = (flags & pfStd3Rules) != 0;
  options.Transitional = (flags & pfTransitional) != 0;
  options.VerifyDnsLength = (flags & pfVerifyDnsLength) != 0;
  options.IgnoreInvalidPunycode = (flags & pfIgnoreInvalidPunycode) != 0;
  std::string expected;
  switch (form & 3) {
    case 0:
      expected = IdnaToAscii(name, expectedErrors, options);
      break;
    case 1:
      expected = IdnaToUnicode(name, expectedErrors, options);
      break;
    case 2:
      expected = DomainToAsciiUtf8(name);
      break;
    default:
      expected = DomainToUnicodeUtf8(name);
      break;
  }
  const TPunyCodeResult ok = expectedErrors == 0 ? prSuccess : prNameError;

  std::size_t measured = 12345;
  const TSingle measuring = Convert(form, flags, name, nullptr, &measured);
  FUZZ_REQUIRE(measuring.Result == ok && measured == expected.size());
  FUZZ_REQUIRE(measuring.Errors == expectedErrors);

  TGuardedBuffer<char> exact(expected.size());
  std::size_t length = expected.size();
  const TSingle written = Convert(form, flags, name, exact.Data(), &length);
  FUZZ_REQUIRE(written.Result == ok && written.Text == expected && exact.GuardIntact());

  if (!expected.empty()) {
    TGuardedBuffer<char> short_(expected.size() - 1);
    length = expected.size() - 1;
    const TSingle refused = Convert(form, flags, name, short_.Data(), &length);
    FUZZ_REQUIRE(refused.Result == prBigOutput && length == expected.size());
    FUZZ_REQUIRE(short_.GuardIntact());
  }
  return written;
}

// A call by the measuring convention gives expected with status ok, fits its exact length, and
// one less gives prBigOutput with the length needed, nothing written past the capacity.
template <typename TCall>
void CheckBuffers(TCall call, const std::string& expected, TPunyCodeResult ok) {
  std::size_t measured = 12345;
  FUZZ_REQUIRE(call(nullptr, &measured) == ok && measured == expected.size());
  TGuardedBuffer<char> exact(expected.size());
  std::size_t length = expected.size();
  FUZZ_REQUIRE(call(exact.Data(), &length) == ok && length == expected.size());
  FUZZ_REQUIRE(std::string_view(exact.Data(), length) == expected && exact.GuardIntact());
  if (!expected.empty()) {
    TGuardedBuffer<char> short_(expected.size() - 1);
    length = expected.size() - 1;
    FUZZ_REQUIRE(call(short_.Data(), &length) == prBigOutput && length == expected.size());
    FUZZ_REQUIRE(short_.GuardIntact());
  }
}

// The display decision (form bit 2: the strict policy, with known names), IDNA2008 (bit 3:
// lookup, bit 4: mapped first) and the skeleton, each against its C++ routine.
void CheckLaterLayers(std::uint8_t form, TPunyCodeFlags flags, std::string_view name,
                      const TPunyCodeKnownNames* known, const TKnownNames& knownNames) {
  const bool strict = (form & 4) != 0;
  TDisplayOptions display = strict ? StrictDisplayOptions : DefaultDisplayOptions;
  display.Idna.CheckHyphens = (flags & pfCheckHyphens) != 0;
  display.Idna.CheckBidi = (flags & pfCheckBidi) != 0;
  display.Idna.CheckJoiners = (flags & pfCheckJoiners) != 0;
  display.Idna.UseStd3AsciiRules = (flags & pfStd3Rules) != 0;
  display.Idna.Transitional = (flags & pfTransitional) != 0;
  display.Idna.VerifyDnsLength = (flags & pfVerifyDnsLength) != 0;
  display.Idna.IgnoreInvalidPunycode = (flags & pfIgnoreInvalidPunycode) != 0;
  display.KnownNames = strict ? &knownNames : nullptr;
  TDisplayReasons expectedReasons = 0;
  const std::string shown = IdnaToDisplay(name, expectedReasons, display);
  TPunyCodeDisplayReasons reasons = 0;
  CheckBuffers(
      [&](char* output, std::size_t* length) {
        return PunyCodeIdnaToDisplay(name.data(), name.size(),
                                     flags | (strict ? pfStrictDisplay : 0),
                                     strict ? known : nullptr, output, length, &reasons);
      },
      shown, prSuccess);
  FUZZ_REQUIRE(reasons == expectedReasons);

  const TPunyCodeIdna2008Mode mode = (form & 8) != 0 ? pmLookup : pmRegistration;
  const TPunyCodeFlags idna2008Flags = (form & 16) != 0 ? pfMapFirst : 0;
  const TIdna2008Options options{mode == pmLookup ? imLookup : imRegistration, idna2008Flags != 0,
                                 false};
  for (const bool toUnicode : {false, true}) {
    TIdna2008Errors expectedErrors = 0;
    const std::string expected = toUnicode ? Idna2008ToUnicode(name, expectedErrors, options)
                                           : Idna2008ToAscii(name, expectedErrors, options);
    TPunyCodeIdna2008Errors errors = 0;
    CheckBuffers(
        [&](char* output, std::size_t* length) {
          return (toUnicode ? PunyCodeIdna2008ToUnicode : PunyCodeIdna2008ToAscii)(
              name.data(), name.size(), mode, idna2008Flags, output, length, &errors);
        },
        expected, expectedErrors == 0 ? prSuccess : prNameError);
    FUZZ_REQUIRE(errors == expectedErrors);
  }
  CheckBuffers(
      [&](char* output, std::size_t* length) {
        return PunyCodeSkeleton(name.data(), name.size(), output, length);
      },
      Skeleton(name), prSuccess);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PunyCodeFuzz::TFuzzReader reader(data, size);
  const std::uint8_t flagBits = reader.Byte();
  const std::uint8_t form = reader.Byte();
  std::size_t capacity = reader.Byte();
  const TPunyCodeFlags flags = (flagBits & 0x7Fu) | ((flagBits & 0x80u) != 0 ? pfEmptyOnError : 0);
  const bool plain = (form & 2) != 0;

  std::string bytes;
  std::vector<std::int32_t> offsets{0};
  std::vector<std::string> expected;
  std::vector<TPunyCodeIdnaErrors> expectedErrors;
  std::string name;
  static const char* const trusted[] = {"paypal.com", "example.com", "xn--bcher-kva.de"};
  static TPunyCodeKnownNames* const known = [] {
    TPunyCodeKnownNames* made = nullptr;
    FUZZ_REQUIRE(PunyCodeKnownNamesCreate(trusted, nullptr, 3, &made) == prSuccess);
    return made;
  }();
  static const TKnownNames knownNames({trusted[0], trusted[1], trusted[2]});
  const auto take = [&] {
    const TSingle single = CheckSingle(form, flags & ~pfEmptyOnError, name);
    CheckLaterLayers(form, flags & ~pfEmptyOnError, name, known, knownNames);
    bytes += name;
    offsets.push_back(static_cast<std::int32_t>(bytes.size()));
    const bool failed = single.Errors != 0;
    expected.push_back(failed && (flags & pfEmptyOnError) != 0 ? std::string() : single.Text);
    expectedErrors.push_back(single.Errors);
    name.clear();
  };
  while (reader.Remaining() > 0) {
    const char c = static_cast<char>(reader.Byte());
    if (c == '\n') {
      take();
    } else {
      name.push_back(c);
    }
  }
  take();

  // The column, through a buffer of the given capacity that doubles whenever a call stops.
  const std::size_t count = expected.size();
  std::vector<std::int32_t> outputOffsets(count + 1, -1);
  std::vector<TPunyCodeIdnaErrors> errors(count, 0xFFFFFFFFu);
  outputOffsets[0] = 0;
  std::string written;
  std::size_t at = 0;
  for (int round = 0;; ++round) {
    FUZZ_REQUIRE(round < 64);
    TGuardedBuffer<char> output(capacity);
    // What earlier rounds wrote, as realloc would keep it.
    std::copy(written.begin(), written.end(), output.Data());
    std::size_t done = 99;
    TPunyCodeResult result;
    if (plain) {
      result = (form & 1) != 0
                   ? PunyCodeDomainToUnicodeColumn(count - at, bytes.data(), offsets.data() + at,
                                                   output.Data(), capacity,
                                                   outputOffsets.data() + at, &done)
                   : PunyCodeDomainToAsciiColumn(count - at, bytes.data(), offsets.data() + at,
                                                 output.Data(), capacity, outputOffsets.data() + at,
                                                 &done);
    } else {
      result = (form & 1) != 0
                   ? PunyCodeIdnaToUnicodeColumn(
                         count - at, bytes.data(), offsets.data() + at, flags, output.Data(),
                         capacity, outputOffsets.data() + at, errors.data() + at, &done)
                   : PunyCodeIdnaToAsciiColumn(count - at, bytes.data(), offsets.data() + at, flags,
                                               output.Data(), capacity, outputOffsets.data() + at,
                                               errors.data() + at, &done);
    }
    FUZZ_REQUIRE(output.GuardIntact() && done <= count - at);
    const std::size_t from = at;
    at += done;
    written.assign(output.Data(), static_cast<std::size_t>(outputOffsets[at]));
    if (result != prBigOutput) {
      FUZZ_REQUIRE(at == count);
      // The status speaks for the items of this call.
      bool inError = false;
      for (std::size_t i = from; i < count; ++i)
        inError = inError || expectedErrors[i] != 0;
      FUZZ_REQUIRE(result == (inError && !plain ? prNameError : prSuccess));
      break;
    }
    capacity = capacity * 2 + 1;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const auto begin = static_cast<std::size_t>(outputOffsets[i]);
    const auto end = static_cast<std::size_t>(outputOffsets[i + 1]);
    FUZZ_REQUIRE(begin <= end && end <= written.size());
    FUZZ_REQUIRE(written.compare(begin, end - begin, expected[i]) == 0);
    if (!plain) FUZZ_REQUIRE(errors[i] == expectedErrors[i]);
  }
  return 0;
}
