// The C interface against the C++ routines it wraps: on generated columns, under several
// option sets, each item's result and errors are those of the C++ routine, whatever the
// output buffer's size; exceptions become a status.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <punycode/PunyCode.h>
#include <punycode/PunyCodeC.h>
#include "AllocationCounter.h"

namespace {

using namespace PunyCode;

// Names of the kinds that columns hold: ASCII hosts, Unicode labels, "xn--" labels valid and
// not, capitals, full-width stops, joiners, right-to-left text and bytes that are not UTF-8.
std::vector<std::string> GeneratedNames(std::size_t count, unsigned seed) {
  static const char* const pieces[] = {"www",
                                       "example",
                                       "B\xC3\xBC"
                                       "cher",
                                       "xn--bcher-kva",
                                       "xn--a-",
                                       "\xF0\x9F\x92\xA9",
                                       "\xE6\x97\xA5\xE6\x9C\xAC",
                                       "\xE3\x80\x82",
                                       "a\xE2\x80\x8C"
                                       "b",
                                       "\xD7\x90\xD7\x91",
                                       "-x-",
                                       "\xFF",
                                       "ab--c",
                                       "STRA\xC3\x9F"
                                       "E",
                                       "1",
                                       "",
                                       "xn--ls8h",
                                       "\xD9\xA1"};
  std::mt19937 random(seed);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name;
    const auto labels = 1 + random() % 4;
    for (std::uint32_t l = 0; l < labels; ++l) {
      if (l != 0) name += '.';
      name += pieces[random() % std::size(pieces)];
      if (random() % 3 == 0) name += pieces[random() % std::size(pieces)];
    }
    names.push_back(name);
  }
  return names;
}

// TOffset: std::int32_t for the column forms, std::int64_t for the large ones.
template <typename TOffset>
struct TColumnOf {
  std::string Bytes;
  std::vector<TOffset> Offsets{0};
};
using TColumn = TColumnOf<std::int32_t>;

template <typename TOffset = std::int32_t>
TColumnOf<TOffset> ColumnOf(const std::vector<std::string>& names) {
  TColumnOf<TOffset> column;
  for (const std::string& name : names) {
    column.Bytes += name;
    column.Offsets.push_back(static_cast<TOffset>(column.Bytes.size()));
  }
  return column;
}

template <typename TOffset>
using TColumnRoutineOf = TPunyCodeResult (*)(size_t, const char*, const TOffset*, TPunyCodeFlags,
                                             char*, size_t, TOffset*, TPunyCodeIdnaErrors*,
                                             size_t*);
using TColumnRoutine = TColumnRoutineOf<std::int32_t>;

// Converts a whole column through buffers that start at initialCapacity and double each
// time the routine stops, as a caller would.
template <typename TOffset>
TPunyCodeResult ConvertAll(TColumnRoutineOf<TOffset> routine, const TColumnOf<TOffset>& column,
                           TPunyCodeFlags flags, std::size_t initialCapacity, std::string& bytes,
                           std::vector<TOffset>& offsets,
                           std::vector<TPunyCodeIdnaErrors>& errors) {
  const std::size_t count = column.Offsets.size() - 1;
  bytes.assign(initialCapacity, '\0');
  offsets.assign(count + 1, -1);
  offsets[0] = 0;
  errors.assign(count, 0xFFFFFFFF);
  std::size_t at = 0;
  for (;;) {
    std::size_t done = 0;
    const TPunyCodeResult result =
        routine(count - at, column.Bytes.data(), column.Offsets.data() + at, flags, bytes.data(),
                bytes.size(), offsets.data() + at, errors.data() + at, &done);
    at += done;
    if (result != prBigOutput) {
      EXPECT_EQ(at, count);
      bytes.resize(static_cast<std::size_t>(offsets[count]));
      return result;
    }
    bytes.resize(bytes.size() * 2 + 1);
  }
}

struct TFlagCase {
  TPunyCodeFlags Flags;
  TIdnaOptions Options;
};

const TFlagCase FlagCases[] = {
    {pfDefault, TIdnaOptions{}},
    {pfStrict, StrictIdnaOptions},
    {pfTransitional | pfCheckHyphens,
     TIdnaOptions{
         .CheckHyphens = true, .CheckBidi = false, .CheckJoiners = false, .Transitional = true}},
    {pfDefault | pfIgnoreInvalidPunycode | pfStd3Rules,
     TIdnaOptions{.UseStd3AsciiRules = true, .IgnoreInvalidPunycode = true}},
};

TEST(CApiColumn, AgreesWithTheCppRoutinesNameByName) {
  const std::vector<std::string> names = GeneratedNames(3000, 7);
  const TColumn column = ColumnOf(names);
  for (const TFlagCase& flagCase : FlagCases) {
    for (const bool toUnicode : {false, true}) {
      for (const std::size_t capacity : {std::size_t{0}, std::size_t{100}, std::size_t{1} << 20}) {
        std::string bytes;
        std::vector<std::int32_t> offsets;
        std::vector<TPunyCodeIdnaErrors> errors;
        const TPunyCodeResult result =
            ConvertAll(toUnicode ? PunyCodeIdnaToUnicodeColumn : PunyCodeIdnaToAsciiColumn, column,
                       flagCase.Flags, capacity, bytes, offsets, errors);
        bool anyError = false;
        for (std::size_t i = 0; i < names.size(); ++i) {
          TIdnaErrors expectedErrors = 0;
          const std::string expected =
              toUnicode ? IdnaToUnicode(names[i], expectedErrors, flagCase.Options)
                        : IdnaToAscii(names[i], expectedErrors, flagCase.Options);
          const auto begin = static_cast<std::size_t>(offsets[i]);
          const auto end = static_cast<std::size_t>(offsets[i + 1]);
          ASSERT_EQ(bytes.substr(begin, end - begin), expected) << names[i];
          ASSERT_EQ(errors[i], expectedErrors) << names[i];
          anyError = anyError || expectedErrors != 0;
        }
        EXPECT_TRUE(anyError);  // the generated names must reach the error paths
        EXPECT_EQ(result, anyError ? prNameError : prSuccess);
      }
    }
  }
}

TEST(CApiColumn, LargeColumnsGiveWhatColumnsGive) {
  const std::vector<std::string> names = GeneratedNames(2000, 13);
  const TColumn column = ColumnOf(names);
  const TColumnOf<std::int64_t> large = ColumnOf<std::int64_t>(names);
  using TPair = std::pair<TColumnRoutine, TColumnRoutineOf<std::int64_t>>;
  for (const auto& [routine, largeRoutine] :
       {TPair{PunyCodeIdnaToAsciiColumn, PunyCodeIdnaToAsciiLargeColumn},
        TPair{PunyCodeIdnaToUnicodeColumn, PunyCodeIdnaToUnicodeLargeColumn}}) {
    std::string bytes, largeBytes;
    std::vector<std::int32_t> offsets;
    std::vector<std::int64_t> largeOffsets;
    std::vector<TPunyCodeIdnaErrors> errors, largeErrors;
    const TPunyCodeFlags flags = pfDefault | pfEmptyOnError;
    EXPECT_EQ(ConvertAll(routine, column, flags, 10, bytes, offsets, errors),
              ConvertAll(largeRoutine, large, flags, 10, largeBytes, largeOffsets, largeErrors));
    EXPECT_EQ(bytes, largeBytes);
    EXPECT_EQ(std::vector<std::int64_t>(offsets.begin(), offsets.end()), largeOffsets);
    EXPECT_EQ(errors, largeErrors);
  }
  for (const bool toUnicode : {false, true}) {
    std::vector<char> bytes(large.Bytes.size() * 4 + 16);
    std::vector<std::int64_t> offsets(names.size() + 1, 0);
    std::size_t done = 0;
    const auto routine =
        toUnicode ? PunyCodeDomainToUnicodeLargeColumn : PunyCodeDomainToAsciiLargeColumn;
    ASSERT_EQ(routine(names.size(), large.Bytes.data(), large.Offsets.data(), bytes.data(),
                      bytes.size(), offsets.data(), &done),
              prSuccess);
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(std::string(bytes.data() + offsets[i], bytes.data() + offsets[i + 1]),
                toUnicode ? DomainToUnicodeUtf8(names[i]) : DomainToAsciiUtf8(names[i]));
    }
  }
}

TEST(CApiColumn, EmptyOnErrorLeavesOnlyTheGoodResults) {
  const std::vector<std::string> names = GeneratedNames(500, 11);
  const TColumn column = ColumnOf(names);
  std::string bytes;
  std::vector<std::int32_t> offsets;
  std::vector<TPunyCodeIdnaErrors> errors;
  ConvertAll(PunyCodeIdnaToAsciiColumn, column, pfDefault | pfEmptyOnError, 64, bytes, offsets,
             errors);
  std::size_t good = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    TIdnaErrors expectedErrors = 0;
    const std::string expected = IdnaToAscii(names[i], expectedErrors);
    const std::string got(bytes, static_cast<std::size_t>(offsets[i]),
                          static_cast<std::size_t>(offsets[i + 1] - offsets[i]));
    EXPECT_EQ(got, expectedErrors == 0 ? expected : "") << names[i];
    good += expectedErrors == 0 ? 1 : 0;
  }
  EXPECT_GT(good, 0u);
  EXPECT_LT(good, names.size());
}

TEST(CApiColumn, PlainDomainColumnsAgreeToo) {
  const std::vector<std::string> names = GeneratedNames(1000, 3);
  const TColumn column = ColumnOf(names);
  for (const bool toUnicode : {false, true}) {
    std::vector<char> bytes(64);
    std::vector<std::int32_t> offsets(names.size() + 1, 0);
    std::size_t at = 0;
    while (at < names.size()) {
      std::size_t done = 0;
      const auto routine = toUnicode ? PunyCodeDomainToUnicodeColumn : PunyCodeDomainToAsciiColumn;
      const TPunyCodeResult result =
          routine(names.size() - at, column.Bytes.data(), column.Offsets.data() + at, bytes.data(),
                  bytes.size(), offsets.data() + at, &done);
      at += done;
      if (result == prBigOutput) {
        bytes.resize(bytes.size() * 2);
      } else {
        ASSERT_EQ(result, prSuccess);
      }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string expected =
          toUnicode ? DomainToUnicodeUtf8(names[i]) : DomainToAsciiUtf8(names[i]);
      EXPECT_EQ(std::string(bytes.data() + offsets[i], bytes.data() + offsets[i + 1]), expected);
    }
  }
}

TEST(CApiColumn, TakesMemoryOncePerCallNotOncePerName) {
  // Ordinary names, ASCII and not, of the lengths that host names have.
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    names.push_back("www.example-host-" + std::to_string(i) + ".com");
    names.push_back(
        "b\xC3\xBC"
        "cher-" +
        std::to_string(i) + ".xn--bcher-kva.de");
  }
  const TColumn column = ColumnOf(names);
  std::vector<char> bytes(column.Bytes.size() * 2);
  std::vector<std::int32_t> offsets(names.size() + 1, 0);
  std::vector<TPunyCodeIdnaErrors> errors(names.size());
  std::size_t done = 0;
  const long before = PunyCodeTest::Allocations();
  const TPunyCodeResult result =
      PunyCodeIdnaToAsciiColumn(names.size(), column.Bytes.data(), column.Offsets.data(), pfDefault,
                                bytes.data(), bytes.size(), offsets.data(), errors.data(), &done);
  const long taken = PunyCodeTest::Allocations() - before;
  EXPECT_EQ(result, prSuccess);
  EXPECT_EQ(done, names.size());
  EXPECT_LE(taken, 4) << "allocations for " << names.size() << " names";
}

// A single C call by the measuring convention: measure, then write into exactly that room.
template <typename TCall>
std::string Written(TCall call, TPunyCodeResult expected) {
  std::size_t length = 0;
  EXPECT_EQ(call(nullptr, &length), expected);
  std::string text(length, '\0');
  EXPECT_EQ(call(text.data(), &length), expected);
  EXPECT_EQ(length, text.size());
  return text;
}

TEST(CApiDisplay, AgreesWithTheCppRoutinesAsNamesAndAsColumns) {
  std::vector<std::string> names = GeneratedNames(1500, 5);
  for (const char* trusted : {"paypal.com", "p\xD0\xB0ypal.com", "\xD0\xB0\xD1\x80\xD1\x80.com",
                              "www.example", "xn--80ak6aa92e.com"}) {
    names.push_back(trusted);
  }
  const std::vector<std::string> trusted = {"paypal.com", "www.example"};
  const TKnownNames knownNames(trusted);
  TPunyCodeKnownNames* known = nullptr;
  const char* const pointers[] = {trusted[0].c_str(), trusted[1].c_str()};
  ASSERT_EQ(PunyCodeKnownNamesCreate(pointers, nullptr, 2, &known), prSuccess);
  const TColumn column = ColumnOf(names);
  const TColumnOf<std::int64_t> large = ColumnOf<std::int64_t>(names);
  for (const bool strict : {false, true}) {
    for (const bool withKnown : {false, true}) {
      TDisplayOptions options = strict ? StrictDisplayOptions : DefaultDisplayOptions;
      options.KnownNames = withKnown ? &knownNames : nullptr;
      const TPunyCodeFlags flags = pfDefault | (strict ? pfStrictDisplay : 0);
      const TPunyCodeKnownNames* handle = withKnown ? known : nullptr;
      std::string bytes, largeBytes;
      std::vector<std::int32_t> offsets;
      std::vector<std::int64_t> largeOffsets;
      std::vector<TPunyCodeDisplayReasons> reasons, largeReasons;
      // ConvertAll takes a plain function: captureless adapters, the handle in a static.
      static const TPunyCodeKnownNames* current = nullptr;
      current = handle;
      const TColumnRoutine small = [](size_t count, const char* b, const std::int32_t* o,
                                      TPunyCodeFlags f, char* out, size_t capacity,
                                      std::int32_t* oo, TPunyCodeIdnaErrors* r, size_t* done) {
        return PunyCodeIdnaToDisplayColumn(count, b, o, f, current, out, capacity, oo, r, done);
      };
      const TColumnRoutineOf<std::int64_t> wide =
          [](size_t count, const char* b, const std::int64_t* o, TPunyCodeFlags f, char* out,
             size_t capacity, std::int64_t* oo, TPunyCodeIdnaErrors* r, size_t* done) {
            return PunyCodeIdnaToDisplayLargeColumn(count, b, o, f, current, out, capacity, oo, r,
                                                    done);
          };
      EXPECT_EQ(ConvertAll(small, column, flags, 50, bytes, offsets, reasons), prSuccess);
      EXPECT_EQ(ConvertAll(wide, large, flags, 50, largeBytes, largeOffsets, largeReasons),
                prSuccess);
      EXPECT_EQ(bytes, largeBytes);
      EXPECT_EQ(reasons, largeReasons);
      bool anyReason = false;
      for (std::size_t i = 0; i < names.size(); ++i) {
        TDisplayReasons expectedReasons = 0;
        const std::string expected = IdnaToDisplay(names[i], expectedReasons, options);
        const auto begin = static_cast<std::size_t>(offsets[i]);
        const auto end = static_cast<std::size_t>(offsets[i + 1]);
        ASSERT_EQ(bytes.substr(begin, end - begin), expected) << names[i];
        ASSERT_EQ(reasons[i], expectedReasons) << names[i];
        TPunyCodeDisplayReasons single = 0;
        EXPECT_EQ(Written(
                      [&](char* out, std::size_t* length) {
                        return PunyCodeIdnaToDisplay(names[i].data(), names[i].size(), flags,
                                                     handle, out, length, &single);
                      },
                      prSuccess),
                  expected);
        EXPECT_EQ(single, expectedReasons);
        anyReason = anyReason || (expectedReasons & ~pdIdnaError) != 0;
      }
      EXPECT_TRUE(anyReason);
      if (withKnown) {
        TDisplayReasons lookAlike = 0;
        (void)IdnaToDisplay("p\xD0\xB0ypal.com", lookAlike, options);
        EXPECT_NE(lookAlike & drKnownLookAlike, 0u);
      }
    }
  }
  PunyCodeKnownNamesFree(known);
}

TEST(CApiIdna2008, AgreesWithTheCppRoutines) {
  const std::vector<std::string> names = GeneratedNames(1500, 17);
  for (const TPunyCodeIdna2008Mode mode : {pmRegistration, pmLookup}) {
    for (const TPunyCodeFlags flags :
         {TPunyCodeFlags{0}, TPunyCodeFlags{pfMapFirst}, TPunyCodeFlags{pfAllFullStops}}) {
      TIdna2008Options options;
      options.Mode = mode == pmLookup ? imLookup : imRegistration;
      options.MapFirst = (flags & pfMapFirst) != 0;
      options.AllFullStops = (flags & pfAllFullStops) != 0;
      for (const std::string& name : names) {
        for (const bool toUnicode : {false, true}) {
          TIdna2008Errors expectedErrors = 0;
          const std::string expected = toUnicode ? Idna2008ToUnicode(name, expectedErrors, options)
                                                 : Idna2008ToAscii(name, expectedErrors, options);
          TPunyCodeIdna2008Errors errors = 0xFFFFFFFF;
          const auto routine = toUnicode ? PunyCodeIdna2008ToUnicode : PunyCodeIdna2008ToAscii;
          EXPECT_EQ(Written(
                        [&](char* out, std::size_t* length) {
                          return routine(name.data(), name.size(), mode, flags, out, length,
                                         &errors);
                        },
                        expectedErrors == 0 ? prSuccess : prNameError),
                    expected)
              << name;
          EXPECT_EQ(errors, expectedErrors) << name;
        }
      }
    }
  }
  for (const TIdna2008Errors errors : {0u, 1u, 0x7FFFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(
        Written([&](char* out,
                    std::size_t* length) { return PunyCodeIdna2008ErrorText(errors, out, length); },
                prSuccess),
        Idna2008ErrorText(errors));
  }
}

TEST(CApiDisplay, SkeletonsAndReasonWordsAreTheCppOnes) {
  for (const std::string& text : GeneratedNames(500, 23)) {
    EXPECT_EQ(Written(
                  [&](char* out, std::size_t* length) {
                    return PunyCodeSkeleton(text.data(), text.size(), out, length);
                  },
                  prSuccess),
              Skeleton(text));
  }
  for (const TDisplayReasons reasons : {0u, 1u, 0x7FFFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(Written(
                  [&](char* out, std::size_t* length) {
                    return PunyCodeDisplayReasonText(reasons, out, length);
                  },
                  prSuccess),
              DisplayReasonText(reasons));
  }
}

TEST(CApiColumn, RunningOutOfMemoryIsAStatusNotAnException) {
  const std::string name(40, 'a');  // past the short-string buffer, so the result needs memory
  char output[64];
  size_t length = sizeof output;
  PunyCodeTest::RefuseAll(true);
  const TPunyCodeResult refused =
      PunyCodeIdnaToAscii(name.data(), name.size(), pfDefault, output, &length, nullptr);
  std::size_t done = 1;
  std::int32_t offsets[] = {0, 40};
  std::int32_t outputOffsets[] = {0, -1};
  const TPunyCodeResult columnRefused = PunyCodeIdnaToAsciiColumn(
      1, name.data(), offsets, pfDefault, output, sizeof output, outputOffsets, nullptr, &done);
  TPunyCodeKnownNames* known = nullptr;
  const char* const trusted[] = {name.c_str()};
  const TPunyCodeResult knownRefused = PunyCodeKnownNamesCreate(trusted, nullptr, 1, &known);
  std::size_t displayLength = sizeof output;
  const TPunyCodeResult displayRefused = PunyCodeIdnaToDisplay(
      name.data(), name.size(), pfDefault, nullptr, output, &displayLength, nullptr);
  PunyCodeTest::RefuseAll(false);
  EXPECT_EQ(knownRefused, prNoMemory);
  EXPECT_EQ(known, nullptr);
  EXPECT_EQ(displayRefused, prNoMemory);
  EXPECT_EQ(displayLength, sizeof output);
  EXPECT_EQ(refused, prNoMemory);
  EXPECT_EQ(columnRefused, prNoMemory);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(length, sizeof output);
  EXPECT_EQ(PunyCodeIdnaToAscii(name.data(), name.size(), pfDefault, output, &length, nullptr),
            prSuccess);
  EXPECT_EQ(length, name.size());
}

}  // namespace
