// IDNA processing (UTS #46 section 4): map, normalise, break at full stops, then decode and
// check each label; ToASCII encodes the labels that are not ASCII, ToUnicode leaves them.
//
// Every step works on code points. Names that are all ASCII and hold no "xn--" label, most
// names, take the paths of IdnaAscii.h instead, which read each byte once.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <punycode/PunyCode.h>
#include "base/Compiler.h"
#include "base/Platform.h"
#include "codec/Codec.h"
#include "idna/IdnaAscii.h"
#include "idna/IdnaErrors.h"
#include "idna/IdnaLabel.h"
#include "text/Ascii.h"
#include "text/CodePoints.h"
#include "text/Labels.h"
#include "text/Utf8.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace PunyCode {
namespace {

using namespace Detail;

// Stands for an ill-formed UTF-8 sequence: a surrogate, so that it is disallowed (V7) and
// cannot be encoded (A3) exactly as a lone UTF-16 surrogate is.
constexpr char32_t IllFormed = 0xDFFF;

// NFC's quick check (IsNfcQuick) over the mapped code points as they are appended, in the
// lookups that the mapping makes: where it passes, the name needs no normalising.
struct TNfcQuick {
  bool Yes = true;
  std::uint8_t LastClass = 0;

  // After a run of ASCII, all starters that pass.
  void Starter() noexcept { LastClass = 0; }
  void Add(char32_t c) noexcept {
    const TCharProps props = CharPropsOf(c);
    Yes = Yes && props.NfcYes && (props.CombiningClass == 0 || props.CombiningClass >= LastClass);
    LastClass = props.CombiningClass;
  }
};

// Step 1, Map, for one code point that is not ASCII.
void AppendMapped(TCodePointBuffer& out, char32_t c, bool transitional, TNfcQuick& quick) {
  const TIdnaMapping mapping = IdnaMappingOf(c);
  const auto append = [&](std::u32string_view text) {
    for (const char32_t m : text)
      quick.Add(m);
    out.append(text);
  };
  switch (mapping.Status) {
    case isMapped:
      if (!transitional) {
        append(mapping.Mapping);
        return;
      }
      // A mapping that yields a deviation (U+1E9E to U+00DF) yields its transitional form.
      for (const char32_t m : mapping.Mapping) {
        const TIdnaMapping again = IdnaMappingOf(m);
        if (again.Status == isDeviation) {
          append(again.Mapping);
        } else {
          quick.Add(m);
          out.push_back(m);
        }
      }
      return;
    case isIgnored:
      return;
    case isDeviation:
      if (transitional) {
        append(mapping.Mapping);
        return;
      }
      break;
    case isValid:
    case isDisallowed:
      break;
  }
  // Disallowed code points stay: the validity criteria report them, after normalisation.
  quick.Add(c);
  out.push_back(c);
}

#if PUNYCODE_SSE2
// The low eight bytes of chunk, all ASCII, with the letters lowered, as 16-bit units.
inline __m128i WidenLowered(__m128i chunk) noexcept {
  const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8('A' - 1)),
                                      _mm_cmplt_epi8(chunk, _mm_set1_epi8('Z' + 1)));
  const __m128i lowered = _mm_add_epi8(chunk, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
  return _mm_unpacklo_epi8(lowered, _mm_setzero_si128());
}
#endif

// The first full stop of text from start on, or its size.
std::size_t FindFullStop(std::u32string_view text, std::size_t start) noexcept {
  std::size_t j = start;
#if PUNYCODE_SSE2
  // Four code points at a time: labels are a few of those long.
  const __m128i stop = _mm_set1_epi32(static_cast<int>(FullStop));
  for (; j + 4 <= text.size(); j += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + j));
    const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi32(four, stop)));
    if (found != 0) return j + static_cast<std::size_t>(std::countr_zero(found)) / 4;
  }
#endif
  for (; j < text.size(); ++j) {
    if (text[j] == FullStop) return j;
  }
  return text.size();
}

// Copies text to chars when it is all ASCII; returns false otherwise, chars then unspecified.
bool NarrowAscii(std::u32string_view text, char* chars) noexcept {
  std::size_t j = 0;
#if PUNYCODE_SSE2
  // Eight code points at a time, tested and packed to bytes in the same registers.
  for (; j + 8 <= text.size(); j += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + j));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + j + 4));
    const __m128i above =
        _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi32(static_cast<int>(~0x7Fu)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(above, _mm_setzero_si128())) != 0xFFFF) return false;
    const __m128i units = _mm_packs_epi32(low, high);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(chars + j), _mm_packus_epi16(units, units));
  }
#endif
  for (; j < text.size(); ++j) {
    if (text[j] >= 0x80) return false;
    chars[j] = static_cast<char>(text[j]);
  }
  return true;
}

// Step 1 for a whole name; returns whether the result passes NFC's quick check, and so is
// in NFC already (an ASCII name always does).
bool MapName(std::string_view name, bool transitional, TCodePointBuffer& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
  TNfcQuick quick;
  for (std::size_t pos = 0; pos < name.size();) {
    if (bytes[pos] < 0x80) {
      // A run of ASCII, written straight into room for the rest of the name.
      out.reserve(out.size() + name.size() - pos);
      char32_t* to = out.end();
#if PUNYCODE_SSE2
      // Sixteen bytes at a time while they are all ASCII, as whole names mostly are, then
      // eight.
      for (; pos + 16 <= name.size(); pos += 16, to += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
        if (_mm_movemask_epi8(chunk) != 0) break;
        const __m128i low = WidenLowered(chunk);
        const __m128i high = WidenLowered(_mm_srli_si128(chunk, 8));
        auto* wide = reinterpret_cast<__m128i*>(to);
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(wide, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(wide + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(wide + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(wide + 3, _mm_unpackhi_epi16(high, zero));
      }
      if (pos + 8 <= name.size()) {
        const __m128i chunk = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + pos));
        if (_mm_movemask_epi8(chunk) == 0) {
          const __m128i low = WidenLowered(chunk);
          const __m128i zero = _mm_setzero_si128();
          auto* wide = reinterpret_cast<__m128i*>(to);
          _mm_storeu_si128(wide, _mm_unpacklo_epi16(low, zero));
          _mm_storeu_si128(wide + 1, _mm_unpackhi_epi16(low, zero));
          pos += 8;
          to += 8;
        }
      }
#endif
      for (; pos < name.size() && bytes[pos] < 0x80; ++pos)
        *to++ = LowerAscii(bytes[pos]);
      out.resize(static_cast<std::size_t>(to - out.begin()));
      quick.Starter();
      continue;
    }
    bool valid;
    const char32_t c = NextUtf8(bytes, name.size(), pos, valid);
    AppendMapped(out, valid ? c : IllFormed, transitional, quick);
  }
  return quick.Yes;
}

bool MapName(std::u16string_view name, bool transitional, TCodePointBuffer& out) {
  out.reserve(name.size());
  TNfcQuick quick;
  for (std::size_t j = 0; j < name.size(); ++j) {
    const char32_t c = name[j];
    if (c < 0x80) {
      out.push_back(LowerAscii(c));
      quick.Starter();
      continue;
    }
    // A lone surrogate stays itself: disallowed, as IllFormed is.
    AppendMapped(out, NextUtf16(name, j), transitional, quick);
  }
  return quick.Yes;
}

// The processed name: steps 1 to 4 of section 4, with the errors they found. Once an
// "xn--" label is met, the name is written again in place from it on, each such label
// decoded: a decoded label is shorter than its text, so what is written never reaches what
// is still to be read, and no second buffer is needed.
class TProcessedName {
 public:
  // labels, when given, receives an entry for every label of the name, with the label's own
  // errors.
  template <class TChar>
  TProcessedName(std::basic_string_view<TChar> name, const TIdnaOptions& options,
                 std::vector<TIdnaLabelError>* labels = nullptr) {
    if (!MapName(name, options.Transitional, FMapped)) NormalizeToNfc(FMapped);
    // FMapped does not grow from here on, so this view stays valid.
    const std::u32string_view all = FMapped.View();
    TIdnaErrors bidiErrors = 0;
    bool bidiDomain = false;
    for (std::size_t start = 0, index = 0;; ++index) {
      const std::size_t stop = FindFullStop(all, start);
      const bool last = stop == all.size();
      // ToUnicode's error for an empty label: any but the root, an empty label after a last
      // full stop.
      const bool root = last && start > 0 && stop == start;
      const TIdnaErrors errorsBefore = FErrors;
      const TIdnaErrors bidiBefore = bidiErrors;
      FErrors = bidiErrors = 0;
      const bool empty = ConvertLabel(all, start, stop, options, bidiErrors, bidiDomain) && !root;
      if (empty) FEmptyLabelErrors = ieX4_2;
      if (labels != nullptr) {
        // The Bidi errors wait until the whole name says whether the Bidi rule applies.
        labels->push_back(
            {index, 0, 0, FErrors | (empty ? FEmptyLabelErrors : 0) | bidiErrors << BidiShift});
      }
      FErrors |= errorsBefore;
      bidiErrors |= bidiBefore;
      if (last) break;
      if (FRebuilt) FMapped[FWritten++] = FullStop;
      start = stop + 1;
    }
    if (FRebuilt) FMapped.resize(FWritten);
    if (bidiDomain) FErrors |= bidiErrors;
    if (labels != nullptr) {
      for (TIdnaLabelError& label : *labels) {
        const TIdnaErrors held = label.Errors >> BidiShift;
        label.Errors &= (TIdnaErrors{1} << BidiShift) - 1;
        if (bidiDomain) label.Errors |= held;
      }
    }
  }

  // The Bidi bits (0 to 5) of a label wait above every other bit.
  static constexpr unsigned BidiShift = 26;

  [[nodiscard]] std::u32string_view Name() const noexcept { return FMapped.View(); }
  [[nodiscard]] TIdnaErrors Errors() const noexcept { return FErrors; }
  // ToUnicode's error on empty labels (X4_2), which ToASCII reports its own way.
  [[nodiscard]] TIdnaErrors EmptyLabelErrors() const noexcept { return FEmptyLabelErrors; }

 private:
  // Step 4, Convert/Validate, for the label all[start, stop); returns whether the label is
  // empty once converted.
  bool ConvertLabel(std::u32string_view all, std::size_t start, std::size_t stop,
                    const TIdnaOptions& options, TIdnaErrors& bidiErrors, bool& bidiDomain) {
    const std::u32string_view label = all.substr(start, stop - start);
    std::u32string_view checked = label;
    bool decoded = false;
    if (label.substr(0, AcePrefix32.size()) == AcePrefix32) {
      if (!FRebuilt) {
        // From here on the name is written out again, with this label decoded.
        FWritten = start;
        FRebuilt = true;
      }
      const std::size_t from = FWritten;
      if (!Decode(label)) {
        // Kept as it is; not a label to check.
        const std::u32string_view kept = FMapped.View(from, FWritten);
        if (!IsAscii(kept) || !options.IgnoreInvalidPunycode) FErrors |= ieP4;
        bidiDomain = bidiDomain || HoldsRightToLeft(kept);
        return false;
      }
      checked = FMapped.View(from, FWritten);
      // An empty or ASCII result would let a second ASCII name stand for the first.
      if (IsAscii(checked)) FErrors |= ieP4;
      decoded = true;
    } else if (FRebuilt) {
      // Forward, to a place at or before the label's own.
      std::copy(label.begin(), label.end(), FMapped.data() + FWritten);
      checked = FMapped.View(FWritten, FWritten + label.size());
      FWritten += label.size();
    }
    if (checked.empty()) return true;
    const TLabelCheck check = CheckLabel(checked, decoded, options, FMapped);
    FErrors |= check.Errors;
    bidiErrors |= check.BidiErrors;
    bidiDomain = bidiDomain || check.RightToLeft;
    return false;
  }

  // Writes the code points that the Punycode text of an "xn--" label decodes to at FWritten,
  // or, when the text is not ASCII or not valid Punycode, the label as it is; returns which.
  bool Decode(std::u32string_view label) {
    const std::u32string_view text = label.substr(AcePrefix32.size());
    char32_t* to = FMapped.data() + FWritten;
    // The text is read from a copy, since the decoded code points may overwrite it; the
    // copy and the test for ASCII are one pass.
    TInlineBuffer<char, 256> chars;
    if (text.size() > MaxCodecLength || !NarrowAscii(text, chars.Reserve(text.size()))) {
      std::copy(label.begin(), label.end(), to);
      FWritten += label.size();
      return false;
    }
    // Every decoded code point takes at least one char of text.
    auto count = static_cast<std::uint32_t>(text.size());
    if (ThrowOnNoMemory(PunycodeDecode(count, chars.data(), count, to)) != pcSuccess) {
      // Written again from the copy, over whatever the decoder left.
      to = std::copy(AcePrefix32.begin(), AcePrefix32.end(), to);
      std::copy(chars.begin(), chars.end(), to);
      FWritten += label.size();
      return false;
    }
    FWritten += count;
    return true;
  }

  static bool HoldsRightToLeft(std::u32string_view label) noexcept {
    return std::any_of(label.begin(), label.end(),
                       [](char32_t c) { return (BidiBit(CharPropsOf(c).Bidi) & RtlClasses) != 0; });
  }

  TMappedName FMapped;       // steps 1 and 2, then the name with its "xn--" labels decoded
  std::size_t FWritten = 0;  // the end of what is written again, once FRebuilt
  bool FRebuilt = false;
  TIdnaErrors FErrors = 0;
  TIdnaErrors FEmptyLabelErrors = 0;
};

// Appends text in UTF-8, the result grown once: by the most that text can take when it is
// short, by exactly what it takes when it is long, where four bytes a code point would
// weigh; a surrogate, which stands for input that was not well-formed, becomes U+FFFD.
void AppendCodePoints(std::string& out, std::u32string_view text) {
  constexpr std::size_t SizedFrom = 4096;
  std::size_t size = 4 * text.size();
  if (text.size() >= SizedFrom) {
    size = 0;
    for (const char32_t c : text)
      size += Utf8Length(c);
  }
  const std::size_t start = out.size();
  out.resize(start + size);
  char* to = out.data() + start;
  for (const char32_t c : text)
    to = WriteUtf8(to, c);
  out.resize(static_cast<std::size_t>(to - out.data()));
}

void AppendCodePoints(std::u16string& out, std::u32string_view text) {
  for (const char32_t c : text)
    AppendUtf16(out, IsScalarValue(c) ? c : ReplacementCharacter);
}

// ToASCII steps 3 and 4 (UTS #46 section 4.2) on a processed name; withoutScratch as for
// AppendEncoded.
TIdnaErrors AppendAsciiForm(std::string& result, std::u32string_view name,
                            const TIdnaOptions& options, bool withoutScratch,
                            std::vector<TIdnaLabelError>* labels) {
  TIdnaErrors errors = 0;
  const std::size_t start = result.size();
  bool rootLabel = false;
  std::size_t index = 0;
  ForEachLabel(name, [&](std::u32string_view label, bool last) {
    const std::size_t labelStart = result.size();
    TIdnaErrors labelErrors = 0;
    if (IsAscii(label)) {
      AppendCodePoints(result, label);
    } else if (!AppendAceLabel(result, label, withoutScratch)) {
      labelErrors |= ieA3;
      AppendCodePoints(result, label);
    }
    const std::size_t length = result.size() - labelStart;
    if (options.VerifyDnsLength && (length == 0 || length > MaxLabelLength)) {
      labelErrors |= ieA4_2;
    }
    errors |= labelErrors;
    if (labels != nullptr && index < labels->size()) (*labels)[index].Errors |= labelErrors;
    ++index;
    if (last) {
      rootLabel = length == 0 && labelStart > start;
    } else {
      result += '.';
    }
  });
  if (!options.VerifyDnsLength) return errors & ~(ieA4_1 | ieA4_2);
  // The root label and its full stop do not count.
  const std::size_t length = result.size() - start - (rootLabel ? 1 : 0);
  if (length == 0 || length > MaxNameLength) errors |= ieA4_1;
  return errors;
}

// The full processing, out of line so that the ASCII paths keep a small frame.
template <bool ToAscii, class TResult, class TChar>
[[gnu::noinline]] void AppendProcessed(TResult& result, std::basic_string_view<TChar> name,
                                       TIdnaErrors& errors, const TIdnaOptions& options,
                                       std::vector<TIdnaLabelError>* labels = nullptr) {
  const TProcessedName processed(name, options, labels);
  if constexpr (ToAscii) {
    // A name of DNS size allocates nothing but its result, even with a long label of many
    // values; longer ones are sorted, in O(n log n).
    errors = processed.Errors() | AppendAsciiForm(result, processed.Name(), options,
                                                  name.size() <= MaxNameLength, labels);
  } else {
    AppendCodePoints(result, processed.Name());
    errors = processed.Errors() | processed.EmptyLabelErrors();
  }
}

// The ASCII path of every option, else the full processing.
template <bool ToAscii, class TResult, class TChar>
[[gnu::noinline]] void AppendChecked(TResult& result, std::basic_string_view<TChar> name,
                                     TIdnaErrors& errors, const TIdnaOptions& options) {
  if (!AppendAsciiName(result, name, ToAscii, options, errors)) {
    AppendProcessed<ToAscii>(result, name, errors, options);
  }
}

[[gnu::noinline]] void AppendLowered(std::string& result, std::string_view name) {
  const std::size_t start = result.size();
  result.append(name);
  LowerInPlace(result.data() + start, name.size());
}

// UTF-8 names. Most take the plain path: all ASCII, no "--" (so no "xn--" label), and no
// option that looks into ASCII labels. Lowering the capitals is then all there is to do,
// and the one error left to find is ToUnicode's on an empty label. Each way out is a tail
// call, so that this path saves no registers. An ASCII name with "--" goes straight to the
// full processing, which its "xn--" labels, if any, need.
template <bool ToAscii>
PUNYCODE_ALWAYS_INLINE void AppendUtf8Name(std::string& result, std::string_view name,
                                           TIdnaErrors& errors, const TIdnaOptions& options) {
  if (!PlainAsciiOptions(options, ToAscii))
    return AppendChecked<ToAscii>(result, name, errors, options);
  const TAsciiMarks marks = ScanAscii(name);
  if ((marks.High | marks.DoubleHyphens) != 0) {
    return AppendProcessed<ToAscii>(result, name, errors, options);
  }
  errors = ToAscii ? 0 : TIdnaErrors{marks.EmptyLabels != 0} * ieX4_2;
  if (marks.Upper != 0) return AppendLowered(result, name);
  result.append(name);
}

// Where each label of a UTF-8 name lies in it: the labels end at the characters that map
// to a full stop. Normalisation neither makes nor takes full stops, so these are the labels
// that the processing split, one entry each.
void PlaceLabels(std::string_view name, std::vector<TIdnaLabelError>& labels) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
  std::size_t index = 0;
  std::size_t labelStart = 0;
  const auto endLabel = [&](std::size_t stop, std::size_t next) {
    if (index < labels.size()) {
      labels[index].Offset = labelStart;
      labels[index].Length = stop - labelStart;
    }
    ++index;
    labelStart = next;
  };
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t at = pos;
    if (bytes[pos] < 0x80) {
      if (bytes[pos++] == '.') endLabel(at, pos);
      continue;
    }
    bool valid;
    const char32_t c = NextUtf8(bytes, name.size(), pos, valid);
    if (!valid) continue;
    const TIdnaMapping mapping = IdnaMappingOf(c);
    if (mapping.Status != isMapped) continue;
    for (const char32_t m : mapping.Mapping)
      if (m == FullStop) endLabel(at, pos);
  }
  endLabel(name.size(), name.size());
}

// The processing with its labels. A name of ordinary length takes the usual paths first,
// and only when it is in error the full processing again, which finds the labels: names
// without errors cost what they cost without labels. A long one is processed once, with
// its labels, so that its memory is not taken twice.
template <bool ToAscii>
void AppendWithLabels(std::string& result, std::string_view name, TIdnaErrors& errors,
                      std::vector<TIdnaLabelError>& labels, const TIdnaOptions& options) {
  constexpr std::size_t TwiceUpTo = 4096;
  labels.clear();
  const std::size_t start = result.size();
  if (name.size() <= TwiceUpTo) {
    AppendUtf8Name<ToAscii>(result, name, errors, options);
    if (errors == 0) return;
    result.resize(start);
  }
  AppendProcessed<ToAscii>(result, name, errors, options, &labels);
  if (errors == 0) {
    labels.clear();
    return;
  }
  PlaceLabels(name, labels);
  // ToASCII tells an empty label by its length (A4_2), not by X4_2.
  constexpr TIdnaErrors Own = ToAscii ? ~TIdnaErrors{ieX4_2 | ieA4_1} : ~TIdnaErrors{0};
  labels.erase(std::remove_if(labels.begin(), labels.end(),
                              [](TIdnaLabelError& label) {
                                label.Errors &= Own;
                                return label.Errors == 0;
                              }),
               labels.end());
}

}  // namespace

void AppendIdnaToAscii(std::string& result, std::string_view name, TIdnaErrors& errors,
                       std::vector<TIdnaLabelError>& labels, const TIdnaOptions& options) {
  AppendWithLabels<true>(result, name, errors, labels, options);
}

void AppendIdnaToUnicode(std::string& result, std::string_view name, TIdnaErrors& errors,
                         std::vector<TIdnaLabelError>& labels, const TIdnaOptions& options) {
  AppendWithLabels<false>(result, name, errors, labels, options);
}

std::string IdnaToAscii(std::string_view name, TIdnaErrors& errors,
                        std::vector<TIdnaLabelError>& labels, const TIdnaOptions& options) {
  std::string result;
  AppendWithLabels<true>(result, name, errors, labels, options);
  return result;
}

std::string IdnaToUnicode(std::string_view name, TIdnaErrors& errors,
                          std::vector<TIdnaLabelError>& labels, const TIdnaOptions& options) {
  std::string result;
  AppendWithLabels<false>(result, name, errors, labels, options);
  return result;
}

void AppendIdnaToAscii(std::string& result, std::string_view name, TIdnaErrors& errors,
                       const TIdnaOptions& options) {
  AppendUtf8Name<true>(result, name, errors, options);
}

void AppendIdnaToUnicode(std::string& result, std::string_view name, TIdnaErrors& errors,
                         const TIdnaOptions& options) {
  AppendUtf8Name<false>(result, name, errors, options);
}

std::string IdnaToAscii(std::string_view name, TIdnaErrors& errors, const TIdnaOptions& options) {
  std::string result;
  AppendIdnaToAscii(result, name, errors, options);
  return result;
}

std::string IdnaToUnicode(std::string_view name, TIdnaErrors& errors, const TIdnaOptions& options) {
  std::string result;
  AppendIdnaToUnicode(result, name, errors, options);
  return result;
}

std::string IdnaToAscii(std::u16string_view name, TIdnaErrors& errors,
                        const TIdnaOptions& options) {
  std::string result;
  AppendChecked<true>(result, name, errors, options);
  return result;
}

std::u16string IdnaToUnicode(std::u16string_view name, TIdnaErrors& errors,
                             const TIdnaOptions& options) {
  std::u16string result;
  AppendChecked<false>(result, name, errors, options);
  return result;
}

std::string IdnaErrorCodes(TIdnaErrors errors) {
  std::string codes;
  for (std::size_t bit = 0; bit < ConformanceCodes; ++bit) {
    if ((errors >> bit & 1) == 0) continue;
    if (!codes.empty()) codes += ' ';
    codes += ErrorNames[bit].Code;
  }
  return codes;
}

std::string IdnaErrorText(TIdnaErrors errors) {
  std::string text;
  for (std::size_t bit = 0; bit < ErrorNames.size(); ++bit) {
    if ((errors >> bit & 1) == 0) continue;
    if (!text.empty()) text += "; ";
    text += ErrorNames[bit].Code;
    text += ": ";
    text += ErrorNames[bit].Text;
  }
  return text;
}

}  // namespace PunyCode
