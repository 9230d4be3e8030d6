// The C interface: each routine calls its C++ form and copies the result to the caller's
// buffer, so that the C forms give exactly the C++ results; no exception leaves it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <punycode/PunyCode.h>
#include <punycode/PunyCodeC.h>

namespace PunyCode {
namespace {

constexpr TPunyCodeFlags IdnaFlags = pfCheckHyphens | pfCheckBidi | pfCheckJoiners | pfStd3Rules |
                                     pfTransitional | pfVerifyDnsLength | pfIgnoreInvalidPunycode;
constexpr TPunyCodeFlags ColumnFlags = IdnaFlags | pfEmptyOnError;
// The codec counts in 32 bits.
constexpr std::size_t MaxCodecLength = 0xFFFFFFFF;

// The C names stand for the C++ values; a change to either must show here.
constexpr bool SameValues(std::initializer_list<std::uint32_t> c,
                          std::initializer_list<std::uint32_t> cpp) {
  return std::equal(c.begin(), c.end(), cpp.begin(), cpp.end());
}
static_assert(SameValues({prSuccess, prBadInput, prBigOutput, prOverflow},
                         {pcSuccess, pcBadInput, pcBigOutput, pcOverflow}));
static_assert(
    SameValues({peB1, peB2, peB3, peB4, peB5, peB6, peC1, peC2, peP1,   peP4,   peV1,  peV2,
                peV3, peV4, peV5, peV6, peV7, peV8, peU1, peA3, peA4_1, peA4_2, peX4_2},
               {ieB1, ieB2, ieB3, ieB4, ieB5, ieB6, ieC1, ieC2, ieP1,   ieP4,   ieV1,  ieV2,
                ieV3, ieV4, ieV5, ieV6, ieV7, ieV8, ieU1, ieA3, ieA4_1, ieA4_2, ieX4_2}));

static_assert(SameValues({pdIdnaError, pdRestricted, pdMixedScripts, pdMixedNumbers, pdRepeatedMark,
                          pdManyMarks, pdHiddenMark, pdLatinBesideCjk, pdWholeScript,
                          pdDigitLookAlikes, pdPunctuationLike, pdProlongedSound, pdDotlessWithMark,
                          pdForeignMark, pdKnownLookAlike, pdDeviation},
                         {drIdnaError, drRestricted, drMixedScripts, drMixedNumbers, drRepeatedMark,
                          drManyMarks, drHiddenMark, drLatinBesideCjk, drWholeScript,
                          drDigitLookAlikes, drPunctuationLike, drProlongedSound, drDotlessWithMark,
                          drForeignMark, drKnownLookAlike, drDeviation}));
static_assert(SameValues({p8Disallowed, p8Unassigned, p8UpperCase, p8NotNfc, p8HyphenPair,
                          p8HyphenEdge, p8LeadingMark, p8ContextJ, p8ContextO, p8Bidi, p8Punycode,
                          p8ALabel, p8EmptyLabel, p8LabelLength, p8NameLength},
                         {i8Disallowed, i8Unassigned, i8UpperCase, i8NotNfc, i8HyphenPair,
                          i8HyphenEdge, i8LeadingMark, i8ContextJ, i8ContextO, i8Bidi, i8Punycode,
                          i8ALabel, i8EmptyLabel, i8LabelLength, i8NameLength}));
static_assert(SameValues({pmRegistration, pmLookup}, {imRegistration, imLookup}));

constexpr TPunyCodeFlags DisplayFlags = IdnaFlags | pfStrictDisplay;
constexpr TPunyCodeFlags Idna2008Flags = pfMapFirst | pfAllFullStops;

TIdnaOptions OptionsOf(TPunyCodeFlags flags) noexcept {
  TIdnaOptions options;
  options.CheckHyphens = (flags & pfCheckHyphens) != 0;
  options.CheckBidi = (flags & pfCheckBidi) != 0;
  options.CheckJoiners = (flags & pfCheckJoiners) != 0;
  options.UseStd3AsciiRules = (flags & pfStd3Rules) != 0;
  options.Transitional = (flags & pfTransitional) != 0;
  options.VerifyDnsLength = (flags & pfVerifyDnsLength) != 0;
  options.IgnoreInvalidPunycode = (flags & pfIgnoreInvalidPunycode) != 0;
  return options;
}

// The measuring convention of the header, for a result already made.
TPunyCodeResult Deliver(std::string_view result, char* output, std::size_t* outputLength,
                        TPunyCodeResult ok) noexcept {
  if (output != nullptr) {
    if (result.size() > *outputLength) {
      *outputLength = result.size();
      return prBigOutput;
    }
    if (!result.empty()) std::memcpy(output, result.data(), result.size());
  }
  *outputLength = result.size();
  return ok;
}

// Runs a conversion that may run out of memory; every other failure it reports itself.
template <typename TConvert>
TPunyCodeResult Guarded(TConvert convert) noexcept {
  try {
    return convert();
  } catch (...) {
    // The library throws std::bad_alloc only (std::length_error is its relative for sizes
    // no allocator could give); none of it may cross into C.
    return prNoMemory;
  }
}

bool IsReadable(const void* text, std::size_t length) noexcept {
  return text != nullptr || length == 0;
}

using TIdnaAppend = void (*)(std::string&, std::string_view, TIdnaErrors&, const TIdnaOptions&);

TPunyCodeResult IdnaName(TIdnaAppend append, const char* name, std::size_t nameLength,
                         TPunyCodeFlags flags, char* output, std::size_t* outputLength,
                         TPunyCodeIdnaErrors* errors) noexcept {
  if (!IsReadable(name, nameLength) || outputLength == nullptr || (flags & ~IdnaFlags) != 0) {
    return prBadArgument;
  }
  return Guarded([&] {
    std::string result;
    TIdnaErrors found = 0;
    append(result, std::string_view(name, nameLength), found, OptionsOf(flags));
    if (errors != nullptr) *errors = found;
    return Deliver(result, output, outputLength, found == 0 ? prSuccess : prNameError);
  });
}

TDisplayOptions DisplayOptionsOf(TPunyCodeFlags flags, const TPunyCodeKnownNames* known) noexcept;

using TIdna2008Append = void (*)(std::string&, std::string_view, TIdna2008Errors&,
                                 const TIdna2008Options&);

TPunyCodeResult Idna2008Name(TIdna2008Append append, const char* name, std::size_t nameLength,
                             TPunyCodeIdna2008Mode mode, TPunyCodeFlags flags, char* output,
                             std::size_t* outputLength, TPunyCodeIdna2008Errors* errors) noexcept {
  if (!IsReadable(name, nameLength) || outputLength == nullptr ||
      (mode != pmRegistration && mode != pmLookup) || (flags & ~Idna2008Flags) != 0) {
    return prBadArgument;
  }
  TIdna2008Options options;
  options.Mode = mode == pmLookup ? imLookup : imRegistration;
  options.MapFirst = (flags & pfMapFirst) != 0;
  options.AllFullStops = (flags & pfAllFullStops) != 0;
  return Guarded([&] {
    std::string result;
    TIdna2008Errors found = 0;
    append(result, std::string_view(name, nameLength), found, options);
    if (errors != nullptr) *errors = found;
    return Deliver(result, output, outputLength, found == 0 ? prSuccess : prNameError);
  });
}

using TDomainAppend = void (*)(std::string&, std::string_view);

TPunyCodeResult DomainName(TDomainAppend append, const char* name, std::size_t nameLength,
                           char* output, std::size_t* outputLength) noexcept {
  if (!IsReadable(name, nameLength) || outputLength == nullptr) return prBadArgument;
  return Guarded([&] {
    std::string result;
    append(result, std::string_view(name, nameLength));
    return Deliver(result, output, outputLength, prSuccess);
  });
}

// One loop for every column routine: convert item by item into one scratch string (so that
// memory is taken once per column, not once per name), copy each result where it goes.
// TOffset is Arrow's: std::int32_t for "string" columns, std::int64_t for "large_string".
// The display decision's columns pass its reasons through errors, which are no errors there
// (bitsAreErrors false): they neither empty a result nor make the status prNameError.
template <typename TOffset, typename TConvertItem>
TPunyCodeResult ConvertColumn(std::size_t count, const char* bytes, const TOffset* offsets,
                              TPunyCodeFlags flags, char* outputBytes, std::size_t outputCapacity,
                              TOffset* outputOffsets, TPunyCodeIdnaErrors* errors,
                              std::size_t* done, TConvertItem convertItem,
                              TPunyCodeFlags allowedFlags = ColumnFlags,
                              bool bitsAreErrors = true) noexcept {
  if (done == nullptr) return prBadArgument;
  *done = 0;
  if (count == 0) return prSuccess;
  if (offsets == nullptr || outputOffsets == nullptr || (flags & ~allowedFlags) != 0 ||
      (bytes == nullptr && offsets[count] != offsets[0]) || offsets[0] < 0 ||
      outputOffsets[0] < 0 || (outputBytes == nullptr && outputCapacity != 0)) {
    return prBadArgument;
  }
  // Checked whole before anything is written, so that a bad column changes nothing.
  for (std::size_t i = 0; i < count; ++i) {
    if (offsets[i + 1] < offsets[i]) return prBadArgument;
  }
  // No result column may end past what its offsets can say.
  constexpr auto MaxColumnBytes = static_cast<std::uint64_t>(std::numeric_limits<TOffset>::max());
  const std::size_t capacity =
      outputCapacity < MaxColumnBytes ? outputCapacity : static_cast<std::size_t>(MaxColumnBytes);
  return Guarded([&] {
    std::string result;
    bool anyError = false;
    auto at = static_cast<std::size_t>(outputOffsets[0]);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view item(bytes + offsets[i],
                                  static_cast<std::size_t>(offsets[i + 1] - offsets[i]));
      result.clear();
      const TIdnaErrors found = convertItem(result, item);
      if (errors != nullptr) errors[i] = found;
      if (found != 0 && bitsAreErrors) {
        anyError = true;
        if ((flags & pfEmptyOnError) != 0) result.clear();
      }
      if (at > capacity || result.size() > capacity - at) return prBigOutput;
      if (!result.empty()) std::memcpy(outputBytes + at, result.data(), result.size());
      at += result.size();
      outputOffsets[i + 1] = static_cast<TOffset>(at);
      *done = i + 1;
    }
    return anyError ? prNameError : prSuccess;
  });
}

template <typename TOffset>
TPunyCodeResult IdnaColumn(TIdnaAppend append, std::size_t count, const char* bytes,
                           const TOffset* offsets, TPunyCodeFlags flags, char* outputBytes,
                           std::size_t outputCapacity, TOffset* outputOffsets,
                           TPunyCodeIdnaErrors* errors, std::size_t* done) noexcept {
  const TIdnaOptions options = OptionsOf(flags);
  return ConvertColumn(count, bytes, offsets, flags, outputBytes, outputCapacity, outputOffsets,
                       errors, done, [&](std::string& result, std::string_view item) {
                         TIdnaErrors found = 0;
                         append(result, item, found, options);
                         return found;
                       });
}

template <typename TOffset>
TPunyCodeResult DisplayColumn(std::size_t count, const char* bytes, const TOffset* offsets,
                              TPunyCodeFlags flags, const TPunyCodeKnownNames* known,
                              char* outputBytes, std::size_t outputCapacity, TOffset* outputOffsets,
                              TPunyCodeDisplayReasons* reasons, std::size_t* done) noexcept {
  const TDisplayOptions options = DisplayOptionsOf(flags, known);
  return ConvertColumn(
      count, bytes, offsets, flags, outputBytes, outputCapacity, outputOffsets, reasons, done,
      [&](std::string& result, std::string_view item) {
        TDisplayReasons found = 0;
        AppendIdnaToDisplay(result, item, found, options);
        return found;
      },
      DisplayFlags, /*bitsAreErrors=*/false);
}

template <typename TOffset>
TPunyCodeResult DomainColumn(TDomainAppend append, std::size_t count, const char* bytes,
                             const TOffset* offsets, char* outputBytes, std::size_t outputCapacity,
                             TOffset* outputOffsets, std::size_t* done) noexcept {
  return ConvertColumn(count, bytes, offsets, 0, outputBytes, outputCapacity, outputOffsets,
                       nullptr, done, [&](std::string& result, std::string_view item) {
                         append(result, item);
                         return TIdnaErrors{0};
                       });
}

TPunyCodeResult FromCodec(TPunycodeStatus status) noexcept {
  switch (status) {
    case pcSuccess:
      return prSuccess;
    case pcBadInput:
      return prBadInput;
    case pcBigOutput:
      return prBigOutput;
    case pcNoMemory:
      return prNoMemory;
    case pcOverflow:
      break;
  }
  return prOverflow;
}

}  // namespace
}  // namespace PunyCode

// The C handle is the C++ object, nothing more.
struct TPunyCodeKnownNames {
  PunyCode::TKnownNames Names;
};

namespace PunyCode {
namespace {

TDisplayOptions DisplayOptionsOf(TPunyCodeFlags flags, const TPunyCodeKnownNames* known) noexcept {
  TDisplayOptions options =
      (flags & pfStrictDisplay) != 0 ? StrictDisplayOptions : DefaultDisplayOptions;
  options.Idna = OptionsOf(flags);
  options.KnownNames = known != nullptr ? &known->Names : nullptr;
  return options;
}

}  // namespace
}  // namespace PunyCode

using namespace PunyCode;

extern "C" {

const char* PunyCodeResultName(int result) {
  switch (result) {
    case prSuccess:
      return "success";
    case prBadInput:
      return "bad input";
    case prBigOutput:
      return "big output";
    case prOverflow:
      return "overflow";
    case prNameError:
      return "name error";
    case prNoMemory:
      return "no memory";
    case prBadArgument:
      return "bad argument";
    default:
      return "unknown result";
  }
}

TPunyCodeResult PunyCodeIdnaErrorCodes(TPunyCodeIdnaErrors errors, char* output,
                                       size_t* outputLength) {
  if (outputLength == nullptr) return prBadArgument;
  return Guarded([&] { return Deliver(IdnaErrorCodes(errors), output, outputLength, prSuccess); });
}

TPunyCodeResult PunyCodeIdnaToAscii(const char* name, size_t nameLength, TPunyCodeFlags flags,
                                    char* output, size_t* outputLength,
                                    TPunyCodeIdnaErrors* errors) {
  return IdnaName(AppendIdnaToAscii, name, nameLength, flags, output, outputLength, errors);
}

TPunyCodeResult PunyCodeIdnaToUnicode(const char* name, size_t nameLength, TPunyCodeFlags flags,
                                      char* output, size_t* outputLength,
                                      TPunyCodeIdnaErrors* errors) {
  return IdnaName(AppendIdnaToUnicode, name, nameLength, flags, output, outputLength, errors);
}

TPunyCodeResult PunyCodeDomainToAscii(const char* name, size_t nameLength, char* output,
                                      size_t* outputLength) {
  return DomainName(AppendDomainToAsciiUtf8, name, nameLength, output, outputLength);
}

TPunyCodeResult PunyCodeDomainToUnicode(const char* name, size_t nameLength, char* output,
                                        size_t* outputLength) {
  return DomainName(AppendDomainToUnicodeUtf8, name, nameLength, output, outputLength);
}

TPunyCodeResult PunyCodeEncode(const uint32_t* input, size_t inputLength, char* output,
                               size_t* outputLength) {
  if (!IsReadable(input, inputLength) || outputLength == nullptr) return prBadArgument;
  if (inputLength > MaxCodecLength) return prOverflow;
  // uint32_t and char32_t have one representation; the codec reads the values only.
  const auto* points = reinterpret_cast<const char32_t*>(input);
  const auto length = static_cast<std::uint32_t>(inputLength);
  std::uint32_t produced = 0;
  TPunycodeStatus status = PunycodeEncode(length, points, produced);
  if (status != pcSuccess) return FromCodec(status);
  if (output != nullptr) {
    if (produced > *outputLength) {
      *outputLength = produced;
      return prBigOutput;
    }
    status = PunycodeEncode(length, points, produced, output);
    if (status != pcSuccess) return FromCodec(status);
  }
  *outputLength = produced;
  return prSuccess;
}

TPunyCodeResult PunyCodeDecode(const char* input, size_t inputLength, uint32_t* output,
                               size_t* outputLength) {
  if (!IsReadable(input, inputLength) || outputLength == nullptr) return prBadArgument;
  if (inputLength > MaxCodecLength) return prOverflow;
  const auto length = static_cast<std::uint32_t>(inputLength);
  std::uint32_t produced = 0;
  TPunycodeStatus status = PunycodeDecode(length, input, produced, static_cast<char32_t*>(nullptr));
  if (status != pcSuccess) return FromCodec(status);
  if (output != nullptr) {
    if (produced > *outputLength) {
      *outputLength = produced;
      return prBigOutput;
    }
    status = PunycodeDecode(length, input, produced, reinterpret_cast<char32_t*>(output));
    if (status != pcSuccess) return FromCodec(status);
  }
  *outputLength = produced;
  return prSuccess;
}

TPunyCodeResult PunyCodeIdnaToAsciiColumn(size_t count, const char* bytes, const int32_t* offsets,
                                          TPunyCodeFlags flags, char* outputBytes,
                                          size_t outputCapacity, int32_t* outputOffsets,
                                          TPunyCodeIdnaErrors* errors, size_t* done) {
  return IdnaColumn(AppendIdnaToAscii, count, bytes, offsets, flags, outputBytes, outputCapacity,
                    outputOffsets, errors, done);
}

TPunyCodeResult PunyCodeIdnaToUnicodeColumn(size_t count, const char* bytes, const int32_t* offsets,
                                            TPunyCodeFlags flags, char* outputBytes,
                                            size_t outputCapacity, int32_t* outputOffsets,
                                            TPunyCodeIdnaErrors* errors, size_t* done) {
  return IdnaColumn(AppendIdnaToUnicode, count, bytes, offsets, flags, outputBytes, outputCapacity,
                    outputOffsets, errors, done);
}

TPunyCodeResult PunyCodeDomainToAsciiColumn(size_t count, const char* bytes, const int32_t* offsets,
                                            char* outputBytes, size_t outputCapacity,
                                            int32_t* outputOffsets, size_t* done) {
  return DomainColumn(AppendDomainToAsciiUtf8, count, bytes, offsets, outputBytes, outputCapacity,
                      outputOffsets, done);
}

TPunyCodeResult PunyCodeDomainToUnicodeColumn(size_t count, const char* bytes,
                                              const int32_t* offsets, char* outputBytes,
                                              size_t outputCapacity, int32_t* outputOffsets,
                                              size_t* done) {
  return DomainColumn(AppendDomainToUnicodeUtf8, count, bytes, offsets, outputBytes, outputCapacity,
                      outputOffsets, done);
}

TPunyCodeResult PunyCodeIdnaToAsciiLargeColumn(size_t count, const char* bytes,
                                               const int64_t* offsets, TPunyCodeFlags flags,
                                               char* outputBytes, size_t outputCapacity,
                                               int64_t* outputOffsets, TPunyCodeIdnaErrors* errors,
                                               size_t* done) {
  return IdnaColumn(AppendIdnaToAscii, count, bytes, offsets, flags, outputBytes, outputCapacity,
                    outputOffsets, errors, done);
}

TPunyCodeResult PunyCodeIdnaToUnicodeLargeColumn(size_t count, const char* bytes,
                                                 const int64_t* offsets, TPunyCodeFlags flags,
                                                 char* outputBytes, size_t outputCapacity,
                                                 int64_t* outputOffsets,
                                                 TPunyCodeIdnaErrors* errors, size_t* done) {
  return IdnaColumn(AppendIdnaToUnicode, count, bytes, offsets, flags, outputBytes, outputCapacity,
                    outputOffsets, errors, done);
}

TPunyCodeResult PunyCodeDomainToAsciiLargeColumn(size_t count, const char* bytes,
                                                 const int64_t* offsets, char* outputBytes,
                                                 size_t outputCapacity, int64_t* outputOffsets,
                                                 size_t* done) {
  return DomainColumn(AppendDomainToAsciiUtf8, count, bytes, offsets, outputBytes, outputCapacity,
                      outputOffsets, done);
}

TPunyCodeResult PunyCodeDomainToUnicodeLargeColumn(size_t count, const char* bytes,
                                                   const int64_t* offsets, char* outputBytes,
                                                   size_t outputCapacity, int64_t* outputOffsets,
                                                   size_t* done) {
  return DomainColumn(AppendDomainToUnicodeUtf8, count, bytes, offsets, outputBytes, outputCapacity,
                      outputOffsets, done);
}

TPunyCodeResult PunyCodeKnownNamesCreate(const char* const* names, const size_t* lengths,
                                         size_t count, TPunyCodeKnownNames** known) {
  if (known == nullptr || (names == nullptr && count != 0)) return prBadArgument;
  for (size_t i = 0; i < count; ++i) {
    if (!IsReadable(names[i], lengths != nullptr ? lengths[i] : 1)) return prBadArgument;
  }
  return Guarded([&] {
    std::vector<std::string> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      list.emplace_back(names[i], lengths != nullptr ? lengths[i] : std::strlen(names[i]));
    }
    *known = new TPunyCodeKnownNames{TKnownNames(list)};
    return prSuccess;
  });
}

void PunyCodeKnownNamesFree(TPunyCodeKnownNames* known) {
  delete known;
}

TPunyCodeResult PunyCodeIdnaToDisplay(const char* name, size_t nameLength, TPunyCodeFlags flags,
                                      const TPunyCodeKnownNames* known, char* output,
                                      size_t* outputLength, TPunyCodeDisplayReasons* reasons) {
  if (!IsReadable(name, nameLength) || outputLength == nullptr || (flags & ~DisplayFlags) != 0) {
    return prBadArgument;
  }
  return Guarded([&] {
    std::string result;
    TDisplayReasons found = 0;
    AppendIdnaToDisplay(result, std::string_view(name, nameLength), found,
                        DisplayOptionsOf(flags, known));
    if (reasons != nullptr) *reasons = found;
    return Deliver(result, output, outputLength, prSuccess);
  });
}

TPunyCodeResult PunyCodeIdnaToDisplayColumn(size_t count, const char* bytes, const int32_t* offsets,
                                            TPunyCodeFlags flags, const TPunyCodeKnownNames* known,
                                            char* outputBytes, size_t outputCapacity,
                                            int32_t* outputOffsets,
                                            TPunyCodeDisplayReasons* reasons, size_t* done) {
  return DisplayColumn(count, bytes, offsets, flags, known, outputBytes, outputCapacity,
                       outputOffsets, reasons, done);
}

TPunyCodeResult PunyCodeIdnaToDisplayLargeColumn(size_t count, const char* bytes,
                                                 const int64_t* offsets, TPunyCodeFlags flags,
                                                 const TPunyCodeKnownNames* known,
                                                 char* outputBytes, size_t outputCapacity,
                                                 int64_t* outputOffsets,
                                                 TPunyCodeDisplayReasons* reasons, size_t* done) {
  return DisplayColumn(count, bytes, offsets, flags, known, outputBytes, outputCapacity,
                       outputOffsets, reasons, done);
}

TPunyCodeResult PunyCodeDisplayReasonText(TPunyCodeDisplayReasons reasons, char* output,
                                          size_t* outputLength) {
  if (outputLength == nullptr) return prBadArgument;
  return Guarded(
      [&] { return Deliver(DisplayReasonText(reasons), output, outputLength, prSuccess); });
}

TPunyCodeResult PunyCodeSkeleton(const char* text, size_t textLength, char* output,
                                 size_t* outputLength) {
  if (!IsReadable(text, textLength) || outputLength == nullptr) return prBadArgument;
  return Guarded([&] {
    return Deliver(Skeleton(std::string_view(text, textLength)), output, outputLength, prSuccess);
  });
}

TPunyCodeResult PunyCodeIdna2008ToAscii(const char* name, size_t nameLength,
                                        TPunyCodeIdna2008Mode mode, TPunyCodeFlags flags,
                                        char* output, size_t* outputLength,
                                        TPunyCodeIdna2008Errors* errors) {
  return Idna2008Name(AppendIdna2008ToAscii, name, nameLength, mode, flags, output, outputLength,
                      errors);
}

TPunyCodeResult PunyCodeIdna2008ToUnicode(const char* name, size_t nameLength,
                                          TPunyCodeIdna2008Mode mode, TPunyCodeFlags flags,
                                          char* output, size_t* outputLength,
                                          TPunyCodeIdna2008Errors* errors) {
  return Idna2008Name(AppendIdna2008ToUnicode, name, nameLength, mode, flags, output, outputLength,
                      errors);
}

TPunyCodeResult PunyCodeIdna2008ErrorText(TPunyCodeIdna2008Errors errors, char* output,
                                          size_t* outputLength) {
  if (outputLength == nullptr) return prBadArgument;
  return Guarded(
      [&] { return Deliver(Idna2008ErrorText(errors), output, outputLength, prSuccess); });
}

}  // extern "C"
