// Every path of the codec that this build has, and the public routines, against the
// straightforward in-place loops, at every length each path accepts: the same status, the
// same length (or the incoming one kept on failure), nothing written past a capacity, and
// what the header promises of the buffers: the encoders' whole buffer after success and
// failure alike, the decoders' units and flags after success. Inputs are random with fixed
// seeds, on both sides of each path's limits, plus crafted failures of every kind.
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <punycode/PunyCode.h>
#include "base/Platform.h"
#include "codec/Paths.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/FastAdapt.h"
#include "codec/shared/UnitRules.h"

namespace {

using namespace PunyCode;
using namespace PunyCode::Detail;

constexpr std::uint32_t Sentinel = 0xA5A5A5A5;  // an incoming length that must survive failure
constexpr std::size_t CanaryCount = 8;
constexpr char CanaryChar = '\x7F';
constexpr std::uint8_t CanaryFlag = 0xEE;

// The public routines, beside the paths of the registry.
constexpr auto Public = static_cast<TCodecPath>(0xFF);

std::string WayName(TCodecPath way) {
  return way == Public ? "public routine" : CodecPathName(way);
}

template <class TUnit>
constexpr std::uint32_t MaxUnit = sizeof(TUnit) == 2 ? 0xFFFF : 0x10FFFF;

// The public routines and every path of one direction but the in-place one that takes a
// label of length units or a text of length chars.
template <class TUnit>
std::vector<TCodecPath> WaysFor(bool encoder, std::uint32_t length) {
  std::vector<TCodecPath> ways = {Public};
  for (const TCodecPath path : AvailablePaths()) {
    if (IsEncoderPath(path) == encoder && path != cpEncodeInPlace && path != cpDecodeInPlace &&
        Accepts(path, CodecUnitOf<TUnit>, length)) {
      ways.push_back(path);
    }
  }
  return ways;
}

// How often each path ran, so that the inputs provably reach every one of them.
std::map<TCodecPath, long>& PathRuns() {
  static std::map<TCodecPath, long> runs;
  return runs;
}

// The encoders write the text's chars in the in-place loop's order and stop where it stops,
// so after a failure too the buffer holds the same; the whole buffer is compared.
struct TEncodeRun {
  TPunycodeStatus status;
  std::uint32_t length;
  std::string buffer;
  bool operator==(const TEncodeRun&) const = default;
};

[[maybe_unused]] void PrintTo(const TEncodeRun& run, std::ostream* os) {
  *os << "status " << +run.status << ", length " << run.length << ", buffer \""
      << run.buffer.substr(0, 60) << "\" (" << run.buffer.size() << " chars)";
}

template <class TUnit>
TEncodeRun RunEncode(TCodecPath way, const std::vector<TUnit>& input, bool writing,
                     std::uint32_t capacity, const std::vector<std::uint8_t>* flags) {
  std::vector<char> buffer(capacity + CanaryCount, CanaryChar);
  std::uint32_t length = writing ? capacity : Sentinel;
  const auto size = static_cast<std::uint32_t>(input.size());
  char* output = writing ? buffer.data() : nullptr;
  const std::uint8_t* caseFlags = flags != nullptr ? flags->data() : nullptr;
  const TPunycodeStatus status =
      way == Public ? PunycodeEncode(size, input.data(), length, output, caseFlags)
                    : EncodeVia(way, size, input.data(), length, output, caseFlags);
  ++PathRuns()[way];
  for (std::size_t k = capacity; k < buffer.size(); ++k) {
    EXPECT_EQ(buffer[k], CanaryChar) << WayName(way) << " wrote past the capacity at " << k;
  }
  if (!writing) {
    EXPECT_EQ(buffer[0], CanaryChar) << WayName(way) << " wrote in measuring mode";
  }
  if (status != pcSuccess) {
    EXPECT_EQ(length, writing ? capacity : Sentinel) << WayName(way) << " changed the length";
  }
  return {status, length, std::string(buffer.data(), capacity)};
}

// After success, the units and flags; after failure the decoders' buffers are unspecified.
struct TDecodeRun {
  TPunycodeStatus status;
  std::uint32_t length;
  std::vector<std::uint32_t> units;
  std::vector<std::uint8_t> flags;
  bool operator==(const TDecodeRun&) const = default;
};

[[maybe_unused]] void PrintTo(const TDecodeRun& run, std::ostream* os) {
  *os << "status " << +run.status << ", length " << run.length << ", " << run.units.size()
      << " units, " << run.flags.size() << " flags";
}

template <class TUnit>
TDecodeRun RunDecode(TCodecPath way, const std::string& text, bool writing, std::uint32_t capacity,
                     bool withFlags) {
  const TUnit canaryUnit = 0x7E7E;
  std::vector<TUnit> buffer(capacity + CanaryCount, canaryUnit);
  // The flags have room for every position the text can decode to, and a canary after.
  std::vector<std::uint8_t> flags(text.size() + CanaryCount, CanaryFlag);
  std::uint32_t length = writing ? capacity : Sentinel;
  const auto size = static_cast<std::uint32_t>(text.size());
  TUnit* output = writing ? buffer.data() : nullptr;
  std::uint8_t* caseFlags = withFlags ? flags.data() : nullptr;
  const TPunycodeStatus status = way == Public
                                     ? PunycodeDecode(size, text.data(), length, output, caseFlags)
                                     : DecodeVia(way, size, text.data(), length, output, caseFlags);
  ++PathRuns()[way];
  const std::string name = WayName(way);
  for (std::size_t k = capacity; k < buffer.size(); ++k) {
    EXPECT_EQ(buffer[k], canaryUnit) << name << " wrote past the capacity at " << k;
  }
  for (std::size_t k = text.size(); k < flags.size(); ++k) {
    EXPECT_EQ(flags[k], CanaryFlag) << name << " wrote a flag past the text's length at " << k;
  }
  if (!writing) {
    EXPECT_EQ(buffer[0], canaryUnit) << name << " wrote in measuring mode";
  }
  if (!withFlags) {
    EXPECT_EQ(flags[0], CanaryFlag) << name << " wrote flags without a flag buffer";
  }
  TDecodeRun run{status, length, {}, {}};
  if (status != pcSuccess) {
    EXPECT_EQ(length, writing ? capacity : Sentinel) << name << " changed the length";
    return run;
  }
  if (writing) {
    run.units.assign(buffer.begin(), buffer.begin() + length);
    for (std::size_t k = length; k < capacity; ++k) {
      EXPECT_EQ(buffer[k], canaryUnit) << name << " wrote past the decoded length at " << k;
    }
  }
  if (withFlags) {
    run.flags.assign(flags.begin(), flags.begin() + length);
    for (std::size_t k = length; k < text.size(); ++k) {
      EXPECT_EQ(flags[k], CanaryFlag) << name << " wrote a flag past the decoded length at " << k;
    }
  }
  return run;
}

// How often each status came out, so that the random inputs provably reach them all.
using TStatusCounts = std::map<TPunycodeStatus, int>;

// Every status of the decoder came out more than a few times.
void ExpectEveryDecodeStatus(TStatusCounts& seen) {
  for (const TPunycodeStatus status : {pcSuccess, pcBadInput, pcBigOutput, pcOverflow}) {
    EXPECT_GT(seen[status], 10) << "decoder status " << +status << " never reached";
  }
}

template <class TUnit>
void CheckEncode(const std::vector<TUnit>& input, std::mt19937_64& rng, TStatusCounts& seen) {
  std::vector<std::uint8_t> flags(input.size());
  for (auto& flag : flags)
    flag = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() % 256 : 0);
  const auto ways = WaysFor<TUnit>(true, static_cast<std::uint32_t>(input.size()));
  const TEncodeRun measured = RunEncode(cpEncodeInPlace, input, false, 0, nullptr);
  for (const TCodecPath way : ways) {
    EXPECT_EQ(RunEncode(way, input, false, 0, nullptr), measured) << "measuring, " << WayName(way);
    EXPECT_EQ(RunEncode(way, input, false, 0, &flags), measured)
        << "measuring, flags ignored, " << WayName(way);
  }
  ++seen[measured.status];
  std::uint32_t basic = 0;
  for (const TUnit c : input)
    basic += c < 0x80;
  const std::uint32_t full = measured.status == pcSuccess ? measured.length : 2 * basic + 8;
  // The exact fit, one short, the room-for-two boundary, and a few at random.
  std::vector<std::uint32_t> capacities = {full, full > 0 ? full - 1 : 0, basic, basic + 1, 0};
  for (int k = 0; k < 3; ++k)
    capacities.push_back(static_cast<std::uint32_t>(rng() % (full + 4)));
  for (const std::uint32_t capacity : capacities) {
    for (const bool withFlags : {false, true}) {
      const std::vector<std::uint8_t>* f = withFlags ? &flags : nullptr;
      const TEncodeRun expected = RunEncode(cpEncodeInPlace, input, true, capacity, f);
      ++seen[expected.status];
      for (const TCodecPath way : ways) {
        EXPECT_EQ(RunEncode(way, input, true, capacity, f), expected)
            << WayName(way) << ", capacity " << capacity << ", flags " << withFlags;
      }
    }
  }
}

template <class TUnit>
void CheckDecode(const std::string& text, std::mt19937_64& rng, TStatusCounts& seen) {
  const auto ways = WaysFor<TUnit>(false, static_cast<std::uint32_t>(text.size()));
  for (const bool withFlags : {false, true}) {
    const TDecodeRun measured = RunDecode<TUnit>(cpDecodeInPlace, text, false, 0, withFlags);
    ++seen[measured.status];
    for (const TCodecPath way : ways) {
      EXPECT_EQ(RunDecode<TUnit>(way, text, false, 0, withFlags), measured)
          << "measuring, " << WayName(way) << ", flags " << withFlags;
    }
    const auto full = static_cast<std::uint32_t>(measured.status == pcSuccess ? measured.length
                                                                              : text.size() + 2);
    std::vector<std::uint32_t> capacities = {full, full > 0 ? full - 1 : 0, 0};
    for (int k = 0; k < 3; ++k) {
      capacities.push_back(static_cast<std::uint32_t>(rng() % (full + 4)));
    }
    for (const std::uint32_t capacity : capacities) {
      const TDecodeRun expected =
          RunDecode<TUnit>(cpDecodeInPlace, text, true, capacity, withFlags);
      ++seen[expected.status];
      for (const TCodecPath way : ways) {
        EXPECT_EQ(RunDecode<TUnit>(way, text, true, capacity, withFlags), expected)
            << WayName(way) << ", capacity " << capacity << ", flags " << withFlags;
      }
    }
  }
}

// Labels of several shapes: script-like runs of nearby values among basic units, a few
// distinct values from anywhere, the whole unit range, and (for code points) values that
// are refused.
template <class TUnit>
std::vector<TUnit> RandomLabel(std::mt19937_64& rng, std::uint32_t length) {
  std::vector<TUnit> label(length);
  const int shape = static_cast<int>(rng() % 5);
  const std::uint32_t maxUnit = MaxUnit<TUnit>;
  const std::uint32_t base = 0x80 + static_cast<std::uint32_t>(rng() % (maxUnit - 0x200));
  const std::uint32_t spread = 1 + static_cast<std::uint32_t>(rng() % 200);
  const auto basicShare = static_cast<std::uint32_t>(rng() % 101);
  std::array<std::uint32_t, 4> few{};
  for (auto& value : few)
    value = 0x80 + static_cast<std::uint32_t>(rng() % (maxUnit - 0x7F));
  for (auto& unit : label) {
    std::uint32_t c;
    if (rng() % 100 < basicShare) {
      c = static_cast<std::uint32_t>(rng() % 0x80);
    } else if (shape == 0 || shape == 1) {
      c = base + static_cast<std::uint32_t>(rng() % spread);
    } else if (shape == 2) {
      c = few[rng() % few.size()];
    } else {
      c = 0x80 + static_cast<std::uint32_t>(rng() % (maxUnit - 0x7F));
    }
    unit = static_cast<TUnit>(c);
  }
  if constexpr (sizeof(TUnit) == 4) {
    // Now and then a value that the code-point encoder refuses.
    if (length > 0 && rng() % 8 == 0) {
      constexpr std::array<std::uint32_t, 5> refused = {0xD800, 0xDFFF, 0x110000, 0x7FFFFFFF,
                                                        0xFFFFFFFF};
      label[rng() % length] = static_cast<TUnit>(refused[rng() % refused.size()]);
    }
  }
  return label;
}

std::vector<std::uint32_t> RandomLengths(std::mt19937_64& rng) {
  std::vector<std::uint32_t> lengths;
  for (std::uint32_t length = 0; length <= MaskedLimit + 8; ++length) {
    for (int k = 0; k < 12; ++k)
      lengths.push_back(length);
  }
  for (int k = 0; k < 60; ++k) {
    // Around the moving decoder's limit of division by table.
    lengths.push_back(SmallDivisorLimit - 16 + static_cast<std::uint32_t>(rng() % 32));
  }
  for (int k = 0; k < 6; ++k)
    lengths.push_back(1000 + static_cast<std::uint32_t>(rng() % 2000));
  return lengths;
}

template <class TUnit>
std::string EncodeForTest(const std::vector<TUnit>& label, const std::vector<std::uint8_t>& flags) {
  std::uint32_t length = 0;
  const auto size = static_cast<std::uint32_t>(label.size());
  if (EncodeVia(cpEncodeInPlace, size, label.data(), length) != pcSuccess) return {};
  std::string text(length, '\0');
  EXPECT_EQ(EncodeVia(cpEncodeInPlace, size, label.data(), length, text.data(), flags.data()),
            pcSuccess);
  return text;
}

// Mutations that break a valid text in each way a stranger's text can be broken.
std::string Mutate(std::string text, std::mt19937_64& rng) {
  static constexpr std::string_view Alphabet = "az09AZ-.9\xC3\x80";
  const auto pick = [&] { return Alphabet[rng() % Alphabet.size()]; };
  const std::size_t at = text.empty() ? 0 : rng() % text.size();
  switch (rng() % 5) {
    case 0:
      if (!text.empty()) text[at] = pick();
      break;
    case 1:
      if (!text.empty()) text.erase(at, 1);
      break;
    case 2:
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), pick());
      break;
    case 3:
      text.resize(at);
      break;
    default:
      text += std::string(1 + rng() % 8, rng() % 2 ? '9' : 'z');
      break;
  }
  return text;
}

template <class TUnit>
void CheckRandomLabels(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  TStatusCounts encodeSeen, decodeSeen;
  PathRuns().clear();
  for (const std::uint32_t length : RandomLengths(rng)) {
    const std::vector<TUnit> label = RandomLabel<TUnit>(rng, length);
    CheckEncode(label, rng, encodeSeen);
    std::vector<std::uint8_t> flags(label.size());
    for (auto& flag : flags)
      flag = static_cast<std::uint8_t>(rng() % 2);
    const std::string text = EncodeForTest(label, flags);
    CheckDecode<char16_t>(text, rng, decodeSeen);
    CheckDecode<char32_t>(text, rng, decodeSeen);
    const std::string broken = Mutate(text, rng);
    CheckDecode<char16_t>(broken, rng, decodeSeen);
    CheckDecode<char32_t>(broken, rng, decodeSeen);
    if (::testing::Test::HasFailure()) return;  // one input's report is enough to read
  }
  EXPECT_GT(encodeSeen[pcSuccess], 100);
  EXPECT_GT(encodeSeen[pcBigOutput], 100);
  if (sizeof(TUnit) == 4) {
    EXPECT_GT(encodeSeen[pcBadInput], 10);
  }
  ExpectEveryDecodeStatus(decodeSeen);
  // Every path of the build that takes this unit type ran, many times.
  for (const TCodecPath path : AvailablePaths()) {
    bool takesUnit = false;
    for (std::uint32_t length = 0; length <= MaskedLimit; ++length)
      takesUnit = takesUnit || Accepts(path, CodecUnitOf<TUnit>, length);
    if (takesUnit) {
      EXPECT_GT(PathRuns()[path], 100) << CodecPathName(path);
    }
  }
  EXPECT_GT(PathRuns()[Public], 100);
}

TEST(CodecPaths, RandomSixteenBitLabels) {
  CheckRandomLabels<char16_t>(0x5EED0016);
}

TEST(CodecPaths, RandomCodePointLabels) {
  CheckRandomLabels<char32_t>(0x5EED0032);
}

// Random texts over the digits and the delimiter: numbers of every size, overflowing ones
// included, and delimiters anywhere.
TEST(CodecPaths, RandomTexts) {
  std::mt19937_64 rng(0x5EED7E87);
  static constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyz0123456789-A9";
  TStatusCounts seen;
  for (int k = 0; k < 3000; ++k) {
    std::string text(rng() % (k % 10 == 0 ? 400 : 40), ' ');
    for (char& c : text)
      c = Alphabet[rng() % Alphabet.size()];
    CheckDecode<char16_t>(text, rng, seen);
    CheckDecode<char32_t>(text, rng, seen);
    if (::testing::Test::HasFailure()) return;
  }
  ExpectEveryDecodeStatus(seen);
}

// Around an encoder's length limit: labels of limit - 2 to limit + 2 units with counts of
// non-basic units where the ranked and register paths change how they rank (4, 8, 12, 16),
// in rising and falling order, repeated, near the top of the unit type, anywhere, and with
// a refused one among them.
template <class TUnit>
void CheckEncoderBoundaries(std::uint32_t limit) {
  std::mt19937_64 rng(0x5EED0010 + sizeof(TUnit) + limit);
  TStatusCounts seen;
  const std::uint32_t top = MaxUnit<TUnit>;
  for (std::uint32_t length = limit - 2; length <= limit + 2; ++length) {
    for (const std::uint32_t nonBasic : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 11u, 12u, 13u, 15u, 16u, 17u,
                                         limit - 1, limit, limit + 1, length}) {
      if (nonBasic > length) continue;
      for (int shape = 0; shape < 5; ++shape) {
        std::vector<TUnit> label(length, TUnit{'k'});
        for (std::uint32_t e = 0; e < nonBasic; ++e) {
          // Spread over the label: the non-basic units first, last, or every other place.
          const std::uint32_t at = shape % 2 == 0 ? e : length - 1 - e;
          std::uint32_t c = 0;
          if (shape == 0) c = 0x80 + e;
          if (shape == 1) c = top - e;
          if (shape == 2) c = 0x430 + e % 3;
          if (shape == 3) c = 0x4E00 + static_cast<std::uint32_t>(rng() % 64);
          if (shape == 4) c = 0x80 + static_cast<std::uint32_t>(rng() % (top - 0x7F));
          label[at] = static_cast<TUnit>(c);
        }
        CheckEncode(label, rng, seen);
        if constexpr (sizeof(TUnit) == 4) {
          label[length / 2] = static_cast<TUnit>(0xD800);
          CheckEncode(label, rng, seen);
        }
      }
    }
  }
  EXPECT_GT(seen[pcSuccess], 100);
  EXPECT_GT(seen[pcBigOutput], 100);
}

// The register paths' limits and the halves up to which they compare half as often, the
// ranked and the masked paths' limits.
TEST(CodecPaths, EncoderBoundaries) {
  for (const std::uint32_t limit :
       {OneRegisterLimit / 2, OneRegisterLimit, OneRegisterLimit + OneRegisterLimit / 2,
        TwoRegisterLimit, RankedLimit, MaskedLimit}) {
    CheckEncoderBoundaries<char16_t>(limit);
    CheckEncoderBoundaries<char32_t>(limit);
  }
}

// Long labels holding PerValueBatch values, one more or one fewer, or several batches of
// them, so that the public routines take the per-value path or not, and the per-value path
// gathers one batch or more, with values inserted into a batch in every order.
TEST(CodecPaths, PerValueBatches) {
  std::mt19937_64 rng(0x5EEDBA7C);
  TStatusCounts seen;
  for (const std::uint32_t length : {MaskedLimit + 1, 100u, 700u}) {
    for (const std::uint32_t values :
         {1u, 2u, PerValueBatch - 1, PerValueBatch, PerValueBatch + 1, 2 * PerValueBatch + 3}) {
      for (int shape = 0; shape < 4; ++shape) {
        std::vector<std::uint32_t> pool(values);
        for (std::uint32_t v = 0; v < values; ++v) {
          if (shape == 0) pool[v] = 0x430 + v;
          if (shape == 1) pool[v] = 0xFFFF - 3 * v;
          if (shape >= 2) pool[v] = 0x80 + static_cast<std::uint32_t>(rng() % 0xFF80);
        }
        std::vector<char16_t> label(length);
        std::vector<char32_t> wide(length);
        for (std::uint32_t j = 0; j < length; ++j) {
          // Every value once, first in the pool's order, then at random, with basic units.
          std::uint32_t c = j < values ? pool[j] : pool[rng() % values];
          if (j >= values && shape == 3 && rng() % 3 == 0) c = 'a' + j % 26;
          label[j] = static_cast<char16_t>(c);
          wide[j] = static_cast<char32_t>(c + (shape == 2 ? 0x10000 : 0));
        }
        CheckEncode(label, rng, seen);
        CheckEncode(wide, rng, seen);
      }
    }
  }
  EXPECT_GT(seen[pcSuccess], 100);
  EXPECT_GT(seen[pcBigOutput], 100);
}

// Around the on-stack decoder's limit: texts of numbers only, of basic code points before a
// delimiter, with the delimiter last or first, each also with one char at every place
// made a zero (which must fail as the end of the input does), a high byte or a delimiter.
TEST(CodecPaths, OnStackDecoderBoundaries) {
  std::mt19937_64 rng(0x5EED0DEC);
  TStatusCounts seen;
  for (std::uint32_t length = OnStackLimit - 2; length <= OnStackLimit + 2; ++length) {
    std::string digits(length, 'a');
    for (char& c : digits)
      c = "ba9z"[rng() % 4];
    const std::uint32_t basic = length / 2;
    const std::vector<std::string> bases = {
        digits,
        std::string(basic, 'K') + "-" + digits.substr(basic + 1),
        std::string(length - 1, 'q') + "-",
        "-" + digits.substr(1),
    };
    for (const std::string& base : bases) {
      CheckDecode<char16_t>(base, rng, seen);
      CheckDecode<char32_t>(base, rng, seen);
      for (std::uint32_t at = 0; at < length; ++at) {
        for (const char c : {'\0', '\x80', '\xFF', '-'}) {
          std::string text = base;
          text[at] = c;
          CheckDecode<char16_t>(text, rng, seen);
          CheckDecode<char32_t>(text, rng, seen);
        }
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
  ExpectEveryDecodeStatus(seen);
}

// Around the moving decoder's limit, where the public routines turn to the offline one:
// valid texts of MovingLimit - 2 to MovingLimit + 2 chars, with and without basic code
// points, and each broken at its end.
TEST(CodecPaths, MovingDecoderBoundaries) {
  std::mt19937_64 rng(0x5EED0256);
  TStatusCounts seen;
  for (std::uint32_t length = MovingLimit - 2; length <= MovingLimit + 2; ++length) {
    for (const std::uint32_t basic : {0u, 1u, length / 2, length - 2}) {
      std::string text = std::string(basic, 'K') + (basic > 0 ? "-" : "");
      while (text.size() < length)
        text += "ba9z"[rng() % 3];  // a, b and 9 continue a number, z may end it
      text.back() = 'a';            // which ends the last number
      CheckDecode<char16_t>(text, rng, seen);
      CheckDecode<char32_t>(text, rng, seen);
      text.back() = '9';
      CheckDecode<char16_t>(text, rng, seen);
    }
  }
  EXPECT_GT(seen[pcSuccess], 10);
  EXPECT_GT(seen[pcBadInput], 10);
}

// The encoder's two overflow tests: the step from n to m, and a count of handled units
// that carries delta past 32 bits in the gap before an occurrence. A long basic run makes
// h large, then one value is placed before, among or after it, near the bound.
template <class TUnit>
void CheckEncodeOverflowsNearTheBound(std::uint32_t basicCount, std::uint32_t value) {
  std::mt19937_64 rng(value);
  TStatusCounts seen;
  for (const std::uint32_t valueStep : {0u, 1u, 2u, 40u}) {
    for (const int placement : {0, 1, 2}) {
      std::vector<TUnit> label(basicCount, TUnit{'a'});
      const auto c = static_cast<TUnit>(value - valueStep);
      if (placement == 0) label.insert(label.begin(), c);
      if (placement == 1) label.insert(label.begin() + basicCount / 2, {c, c});
      if (placement == 2) label.push_back(c);
      CheckEncode(label, rng, seen);
    }
  }
  EXPECT_GT(seen[pcOverflow], 0);
  EXPECT_GT(seen[pcSuccess], 0);
}

TEST(CodecPaths, EncodeOverflowsSixteenBit) {
  // (0xFFFF - 0x80) * (65,669 + 1) passes 32 bits by a little less than one basic run.
  CheckEncodeOverflowsNearTheBound<char16_t>(65669, 0xFFFF);
}

TEST(CodecPaths, EncodeOverflowsCodePoints) {
  // 4,100 basic units with a value near 0x10FFFF: the jump nearly fills 32 bits.
  const std::uint32_t basicCount = 4100;
  const std::uint32_t value = 0x80 + 0xFFFFFFFFu / (basicCount + 1);
  CheckEncodeOverflowsNearTheBound<char32_t>(basicCount, value);
}

// Long labels: many distinct values and few, both unit types.
TEST(CodecPaths, LongLabels) {
  std::mt19937_64 rng(0x5EED1096);
  TStatusCounts seen;
  for (const std::uint32_t length : {2000u, 5000u}) {
    std::vector<char16_t> many(length), few(length);
    std::vector<char32_t> wide(length);
    for (std::uint32_t j = 0; j < length; ++j) {
      many[j] = static_cast<char16_t>(rng() % 7 == 0 ? 'a' + rng() % 26 : 0x80 + rng() % 0xFF80);
      few[j] = static_cast<char16_t>(u"xy\u0430\u0431\u0432"[rng() % 5]);
      wide[j] = static_cast<char32_t>(rng() % 3 == 0 ? 0x10000 + rng() % 0x1000 : 0x4E00 + j % 64);
    }
    CheckEncode(many, rng, seen);
    CheckEncode(few, rng, seen);
    CheckEncode(wide, rng, seen);
    const std::vector<std::uint8_t> noFlags(length);
    for (const std::string& text : {EncodeForTest(many, noFlags), EncodeForTest(few, noFlags),
                                    EncodeForTest(wide, noFlags)}) {
      ASSERT_FALSE(text.empty());
      CheckDecode<char16_t>(text, rng, seen);
      CheckDecode<char32_t>(text, rng, seen);
    }
  }
  EXPECT_GT(seen[pcSuccess], 0);
}

// The samples of RFC 3492 section 7.1 through every path that takes them, with their flags.
TEST(CodecPaths, RfcSamples) {
  std::ifstream file(PUNYCODE_TEST_DATA);
  ASSERT_TRUE(file) << "missing test data: " << PUNYCODE_TEST_DATA;
  int samples = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, points, expected;
    ASSERT_TRUE(std::getline(fields, name, '\t') && std::getline(fields, points, '\t') &&
                std::getline(fields, expected, '\t'))
        << line;
    std::vector<char16_t> units;
    std::vector<std::uint8_t> flags;
    std::istringstream marks(points);
    for (std::string mark; marks >> mark;) {
      units.push_back(static_cast<char16_t>(std::stoul(mark.substr(2), nullptr, 16)));
      flags.push_back(mark[0] == 'U');
    }
    const auto size = static_cast<std::uint32_t>(units.size());
    const auto textSize = static_cast<std::uint32_t>(expected.size());
    for (const TCodecPath way : WaysFor<char16_t>(true, size)) {
      std::uint32_t length = textSize;
      std::string text(length, '\0');
      const TPunycodeStatus status =
          way == Public ? PunycodeEncode(size, units.data(), length, text.data(), flags.data())
                        : EncodeVia(way, size, units.data(), length, text.data(), flags.data());
      ASSERT_EQ(status, pcSuccess) << name << ", " << WayName(way);
      EXPECT_EQ(text, expected) << name << ", " << WayName(way);
    }
    for (const TCodecPath way : WaysFor<char16_t>(false, textSize)) {
      std::vector<char16_t> decoded(units.size());
      std::vector<std::uint8_t> decodedFlags(expected.size());
      std::uint32_t length = size;
      const TPunycodeStatus status = way == Public
                                         ? PunycodeDecode(textSize, expected.data(), length,
                                                          decoded.data(), decodedFlags.data())
                                         : DecodeVia(way, textSize, expected.data(), length,
                                                     decoded.data(), decodedFlags.data());
      ASSERT_EQ(status, pcSuccess) << name << ", " << WayName(way);
      EXPECT_EQ(decoded, units) << name << ", " << WayName(way);
      decodedFlags.resize(length);
      for (std::size_t k = 0; k < units.size(); ++k) {
        // Basic code points that are not letters carry no case.
        const bool letter = (units[k] | 0x20) >= 'a' && (units[k] | 0x20) <= 'z';
        EXPECT_EQ(decodedFlags[k], units[k] < 0x80 && !letter ? 0 : flags[k]) << name << " " << k;
      }
    }
    ++samples;
  }
  EXPECT_EQ(samples, 19);
}

// Code-point labels whose units all fit 16 bits, which the 32-bit encoders narrow, and the
// same with one unit that does not: a surrogate (refused), or one above 0xFFFF, at each place.
TEST(CodecPaths, NarrowableCodePointLabels) {
  std::mt19937_64 rng(0x5EED0A16);
  TStatusCounts seen;
  PathRuns().clear();
  for (std::uint32_t length = 0; length <= TwoRegisterLimit + 2; ++length) {
    for (int k = 0; k < 40; ++k) {
      const std::vector<char16_t> narrow = RandomLabel<char16_t>(rng, length);
      std::vector<char32_t> label(narrow.begin(), narrow.end());
      for (auto& unit : label) {
        if (IsSurrogate(unit)) unit = 0x4E00;  // a surrogate only where placed below
      }
      CheckEncode<char32_t>(label, rng, seen);
      if (length == 0) continue;
      const std::uint32_t at = static_cast<std::uint32_t>(rng() % length);
      for (const char32_t odd : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x10000},
                                 char32_t{0x1F600}, char32_t{0xFFFFFFFF}}) {
        std::vector<char32_t> broken = label;
        broken[at] = odd;
        CheckEncode<char32_t>(broken, rng, seen);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(seen[pcSuccess], 100);
  EXPECT_GT(seen[pcBadInput], 100);
  if (PUNYCODE_SSE2) {
    EXPECT_GT(PathRuns()[cpEncodeNarrowed], 1000);
  }
}

// Long code-point labels of few values, which the per-value encoder takes eight units at a
// time, with a refused unit in the chunks or in the tail after them.
TEST(CodecPaths, LongFewValueCodePointLabels) {
  std::mt19937_64 rng(0x5EED0F32);
  TStatusCounts seen;
  constexpr std::array<char32_t, 5> values = {'a', 0x430, 0x431, 0x4E00, 0x1F600};
  for (const std::uint32_t length : {65u, 200u, 1001u}) {
    for (const char32_t odd : {char32_t{0}, char32_t{0xD800}, char32_t{0x110000},
                               char32_t{0x80000000}, char32_t{0xFFFFFFFF}}) {
      std::vector<char32_t> label(length);
      for (auto& unit : label)
        unit = values[rng() % values.size()];
      if (odd != 0) label[rng() % 2 == 0 ? rng() % length : length - 1] = odd;
      CheckEncode<char32_t>(label, rng, seen);
    }
  }
  EXPECT_GT(seen[pcSuccess], 5);
  EXPECT_GT(seen[pcBadInput], 20);
}

// The registry: every path named once, the platform's paths there exactly when the build has
// them, and nothing accepted that the build lacks.
TEST(CodecPaths, RegistryNamesEveryPathOfTheBuild) {
  const auto paths = AvailablePaths();
  std::set<std::string> names;
  for (const TCodecPath path : paths) {
    EXPECT_TRUE(names.insert(CodecPathName(path)).second) << CodecPathName(path);
    EXPECT_NE(std::string(CodecPathName(path)), "unknown path");
  }
  const auto has = [&](TCodecPath path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
  };
  for (const TCodecPath path :
       {cpEncodeInPlace, cpEncodeRanked, cpEncodeMasked, cpEncodePerValue, cpEncodeFenwick,
        cpDecodeInPlace, cpDecodeOnStack, cpDecodeMoving, cpDecodeOffline}) {
    EXPECT_TRUE(has(path)) << CodecPathName(path);
  }
  EXPECT_EQ(has(cpEncodeOneRegister), PUNYCODE_SSE2 != 0);
  EXPECT_EQ(has(cpEncodeTwoRegisters), PUNYCODE_SSE2 != 0);
  EXPECT_EQ(has(cpEncodeNarrowed), PUNYCODE_SSE2 != 0);
  EXPECT_FALSE(Accepts(cpEncodeNarrowed, cuChar16, 3));
  EXPECT_EQ(Accepts(cpEncodeOneRegister, cuChar16, 3), PUNYCODE_SSE2 != 0);
  EXPECT_FALSE(Accepts(cpEncodeOneRegister, cuChar32, 3));
  EXPECT_FALSE(Accepts(cpEncodeRanked, cuChar16, RankedLimit + 1));
  EXPECT_FALSE(Accepts(cpDecodeOnStack, cuChar32, OnStackLimit + 1));
  EXPECT_STREQ(CodecPathName(static_cast<TCodecPath>(200)), "unknown path");
}

// The fast paths' arithmetic against plain division and section 6.1 as written.
static_assert(Divide(0xFFFFFFFF, 35) == 0xFFFFFFFFu / 35 && Divide(7, 1) == 7);
static_assert(FastAdapt(0xFFFFFFFF, 1, false) == Adapt(0xFFFFFFFF, 1, false));
static_assert(FastAdaptRarely(0xFFFFFFFF, 1, false) == Adapt(0xFFFFFFFF, 1, false) &&
              DivideRarely(7, 8) == 0 && DivideRarely(8, 8) == 1);

TEST(CodecPaths, ArithmeticMatchesDivision) {
  std::mt19937_64 rng(0x5EEDD1F);
  std::vector<std::uint32_t> values = {0, 1, 2, 454, 455, 456, 699, 700, 0xFFFFFFFE, 0xFFFFFFFF};
  for (int k = 0; k < 20000; ++k)
    values.push_back(static_cast<std::uint32_t>(rng()));
  for (std::uint32_t k = 0; k < 70000; ++k)
    values.push_back(k);
  for (std::uint32_t d = 1; d < SmallDivisorLimit + 4; ++d) {
    for (const std::uint32_t n : values) {
      ASSERT_EQ(Divide(n, d), n / d) << n << " / " << d;
      ASSERT_EQ(DivideRarely(n, d), n / d) << n << " / " << d;
      if (d < SmallDivisorLimit) {
        ASSERT_EQ(Divide<SmallDivisorLimit>(n, d), n / d) << n << " / " << d;
      }
    }
  }
  for (const std::uint32_t delta : values) {
    for (std::uint32_t points = 1; points < SmallDivisorLimit + 4; points += points < 70 ? 1 : 37) {
      for (const bool firstTime : {false, true}) {
        const std::uint32_t expected = Adapt(delta, points, firstTime);
        ASSERT_EQ(FastAdapt(delta, points, firstTime), expected)
            << delta << ", " << points << ", " << firstTime;
        ASSERT_EQ(FastAdaptRarely(delta, points, firstTime), expected)
            << delta << ", " << points << ", " << firstTime;
        if (points < SmallDivisorLimit) {
          ASSERT_EQ(FastAdapt<SmallDivisorLimit>(delta, points, firstTime), expected)
              << delta << ", " << points << ", " << firstTime;
        }
        if (points < SmallAdaptPoints) {
          ASSERT_EQ(FastAdapt<SmallAdaptPoints>(delta, points, firstTime), expected)
              << delta << ", " << points << ", " << firstTime;
        }
      }
    }
  }
}

// The digit counts of the tables against section 6.3's loop, at every bound of every bias
// that adaptation can give, one either side, and at random.
TEST(CodecPaths, DigitCountsMatchTheLoop) {
  const auto loopCount = [](std::uint32_t q, std::uint32_t bias) {
    std::uint32_t digits = 1;
    for (std::uint32_t k = Base;; k += Base, ++digits) {
      const std::uint32_t t = Threshold(k, bias);
      if (q < t) return digits;
      q = (q - t) / (Base - t);
    }
  };
  std::mt19937_64 rng(0x5EED0D16);
  for (std::uint32_t bias = 0; bias <= Adapt(MaxInt, 1, false); ++bias) {
    std::vector<std::uint32_t> values = {0, 1, MaxInt - 1, MaxInt};
    for (const std::uint32_t bound : DigitBounds[bias]) {
      for (const std::uint32_t near : {bound - 1, bound, bound + 1})
        values.push_back(near);
    }
    for (int k = 0; k < 200; ++k)
      values.push_back(static_cast<std::uint32_t>(rng() >> (rng() % 32)));
    for (const std::uint32_t q : values) {
      ASSERT_EQ(DigitCount(q, bias), loopCount(q, bias)) << q << " under bias " << bias;
    }
  }
}

}  // namespace
