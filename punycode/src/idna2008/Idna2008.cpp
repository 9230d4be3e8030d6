// IDNA2008 (RFC 5891): each label is taken as an LDH label, an A-label (decoded, checked and
// encoded again, section 5.5) or a U-label (checked and encoded), then the Bidi rule of
// RFC 5893 over the name and the DNS lengths over its ASCII form.
//
// Names that are all ASCII and hold no "xn--" label, most names, are checked without being
// widened to code points: up to 64 bytes as masks of their bytes, longer ones word by word.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <punycode/PunyCode.h>
#include "base/Compiler.h"
#include "base/Platform.h"
#include "codec/Codec.h"
#include "idna/IdnaAscii.h"
#include "idna/IdnaLabel.h"
#include "idna2008/Idna2008Label.h"
#include "text/Ascii.h"
#include "text/CodePoints.h"
#include "text/Utf8.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace PunyCode {
namespace {

using namespace Detail;

// Stands for an ill-formed UTF-8 sequence: a surrogate, which is disallowed and which the
// encoder refuses.
constexpr char32_t IllFormed = 0xDFFF;

constexpr bool IsUpperAscii(char32_t c) noexcept {
  return c - U'A' < 26u;
}

constexpr bool StartsWithAcePrefix(std::u32string_view label) noexcept {
  return label.size() >= 4 && LowerAscii(label[0]) == U'x' && LowerAscii(label[1]) == U'n' &&
         label[2] == HyphenMinus && label[3] == HyphenMinus;
}

// Chars on the stack for a label of ordinary length, on the heap beyond.
class TChars {
 public:
  char* Reserve(std::size_t size) {
    if (size <= sizeof FStack) return FStack;
    if (size > FHeapSize) {
      FHeap.reset(new char[size]);
      FHeapSize = size;
    }
    return FHeap.get();
  }

 private:
  char FStack[512];
  std::unique_ptr<char[]> FHeap;
  std::size_t FHeapSize = 0;
};

// The Punycode text of label into capacity chars at text. withoutScratch: a long label of
// many values is encoded by a pass per value, which needs no memory, instead of sorted.
TPunycodeStatus Encode(std::u32string_view label, char* text, std::uint32_t& count,
                       bool withoutScratch) noexcept {
  if (label.size() > MaxCodecLength) return pcOverflow;
  const auto length = static_cast<std::uint32_t>(label.size());
  return withoutScratch ? EncodeWithoutScratch(length, label.data(), count, text)
                        : PunycodeEncode(length, label.data(), count, text);
}

void AppendNarrowed(std::string& out, std::u32string_view ascii) {
  const std::size_t start = out.size();
  out.resize(start + ascii.size());
  std::transform(ascii.begin(), ascii.end(), out.begin() + static_cast<std::ptrdiff_t>(start),
                 [](char32_t c) { return static_cast<char>(c); });
}

// Appends text in UTF-8, the result grown once: by the most that text can take.
void AppendUtf8Text(std::string& out, std::u32string_view text) {
  const std::size_t start = out.size();
  out.resize(start + 4 * text.size());
  char* to = out.data() + start;
  for (const char32_t c : text)
    to = WriteUtf8(to, c);
  out.resize(static_cast<std::size_t>(to - out.data()));
}

// The full stops that RFC 3490 section 3.1 takes as separators beside U+002E.
constexpr bool IsOtherFullStop(char32_t c) noexcept {
  return c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

// The name as code points, mapped first when asked, the other full stops made U+002E when
// asked.
void ReadName(std::string_view name, bool map, bool allFullStops, TCodePointBuffer& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
  out.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    bool valid = true;
    const char32_t c = bytes[pos] < 0x80 ? bytes[pos++] : NextUtf8(bytes, name.size(), pos, valid);
    if (!valid) {
      out.push_back(IllFormed);
      continue;
    }
    if (allFullStops && IsOtherFullStop(c)) {
      out.push_back(FullStop);
      continue;
    }
    if (!map) {
      out.push_back(c);
      continue;
    }
    // UTS #46 nontransitional mapping: disallowed code points stay, for the checks to find.
    const TIdnaMapping mapping = IdnaMappingOf(c);
    if (mapping.Status == isMapped) {
      out.append(mapping.Mapping);
    } else if (mapping.Status != isIgnored) {
      out.push_back(c);
    }
  }
  if (map) NormalizeToNfc(out);
}

// One conversion of a name that is not plain ASCII.
class TConversion {
 public:
  TConversion(std::string& result, bool toAscii, const TIdna2008Options& options,
              bool withoutScratch)
      : FResult(result), FToAscii(toAscii), FMode(options.Mode), FWithoutScratch(withoutScratch) {}

  TIdna2008Errors Run(TMappedName& points) {
    FRoom = &points;
    const std::size_t size = points.size();
    std::size_t asciiLength = 0;
    for (std::size_t start = 0;;) {
      const std::size_t stop = std::min(points.View().find(FullStop, start), size);
      const bool last = stop == size;
      const std::u32string_view label = points.View(start, stop);
      if (label.empty()) {
        // The root: empty after a last full stop. It and its full stop are not counted.
        if (last && start > 0) {
          asciiLength -= 1;
          break;
        }
        FErrors |= i8EmptyLabel;
      } else {
        const std::size_t length = Label(points.data() + start, label.size());
        if (length > MaxLabelLength) FErrors |= i8LabelLength;
        asciiLength += length;
      }
      if (last) break;
      FResult += '.';
      asciiLength += 1;
      start = stop + 1;
    }
    if (asciiLength == 0 || asciiLength > MaxNameLength) FErrors |= i8NameLength;
    if (FRightToLeft && FBidiFails) FErrors |= i8Bidi;
    return FErrors;
  }

 private:
  // Converts and checks one non-empty label; returns its length in ASCII form.
  std::size_t Label(char32_t* label, std::size_t size) {
    const std::u32string_view text(label, size);
    if (!IsAscii(text)) return ULabel(text);
    if (FMode == imRegistration) {
      if (std::any_of(text.begin(), text.end(), IsUpperAscii)) FErrors |= i8UpperCase;
    }
    // DNS compares ASCII without regard to case; registration has reported the capitals.
    std::transform(label, label + size, label, LowerAscii<char32_t>);
    if (StartsWithAcePrefix(text)) return ALabel(text);
    (void)Check(text);
    AppendNarrowed(FResult, text);
    return size;
  }

  // Returns the label's own errors, the Bidi rule's apart.
  TIdna2008Errors Check(std::u32string_view label) {
    const TLabel2008Check check = CheckLabel2008(label, FMode, *FRoom);
    FErrors |= check.Errors;
    FRightToLeft = FRightToLeft || check.RightToLeft;
    FBidiFails = FBidiFails || check.BidiFails;
    return check.Errors;
  }

  // A label that holds a code point beyond ASCII.
  std::size_t ULabel(std::u32string_view label) {
    (void)Check(label);
    constexpr std::uint32_t Capacity = 512;
    char* text = FText.Reserve(Capacity);
    std::uint32_t count = Capacity;
    const TPunycodeStatus status = Encode(label, text, count, FWithoutScratch);
    if (status == pcSuccess) {
      if (FToAscii) {
        FResult.append(AcePrefix);
        FResult.append(text, count);
      } else {
        AppendUtf8Text(FResult, label);
      }
      return AcePrefix.size() + count;
    }
    // Too long for the buffer, which holds far more than a label may, or not encodable
    // (an ill-formed sequence, reported already, or an overflow).
    if (status != pcBigOutput && status != pcOverflow) {
      AppendUtf8Text(FResult, label);
      return AcePrefix.size();
    }
    FErrors |= i8LabelLength;
    count = 0;
    if (status == pcOverflow || Encode(label, nullptr, count, false) != pcSuccess) {
      AppendUtf8Text(FResult, label);
      return MaxNameLength + 1;  // its ASCII form would be longer than any name
    }
    if (!FToAscii) {
      AppendUtf8Text(FResult, label);
      return AcePrefix.size() + count;
    }
    const std::size_t start = FResult.size();
    FResult.append(AcePrefix);
    FResult.resize(start + AcePrefix.size() + count);
    // The capacity is the measured length, so this repeats the measurement's success.
    (void)Encode(label, FResult.data() + start + AcePrefix.size(), count, false);
    return AcePrefix.size() + count;
  }

  // An "xn--" label, in lower case: decoded, checked and encoded again (RFC 5891 section
  // 5.5), so that only the one encoding of a U-label is taken.
  std::size_t ALabel(std::u32string_view label) {
    const std::u32string_view encoded = label.substr(AcePrefix.size());
    char* text = FText.Reserve(encoded.size() + 1);
    std::transform(encoded.begin(), encoded.end(), text,
                   [](char32_t c) { return static_cast<char>(c); });
    FDecoded.resize(encoded.size());
    auto count = static_cast<std::uint32_t>(encoded.size());
    if (encoded.size() > MaxCodecLength ||
        PunycodeDecode(count, text, count, FDecoded.data()) != pcSuccess) {
      FErrors |= i8Punycode;
      AppendNarrowed(FResult, label);
      return label.size();
    }
    const std::u32string_view decoded = FDecoded.View(0, count);
    // An ASCII result would let a second ASCII name stand for the first.
    TIdna2008Errors own = IsAscii(decoded) ? TIdna2008Errors{i8Punycode} : 0;
    if (!decoded.empty()) own |= Check(decoded);
    // Encoded over the text, which the comparison reads from the label itself.
    auto again = static_cast<std::uint32_t>(encoded.size());
    if (Encode(decoded, text, again, FWithoutScratch) != pcSuccess ||
        !std::equal(encoded.begin(), encoded.end(), text, text + again,
                    [](char32_t c, char t) { return c == static_cast<unsigned char>(t); })) {
      own |= i8ALabel;
    }
    FErrors |= own;
    // Only a valid A-label is shown decoded: a faulty one could show what it is not.
    if (FToAscii || own != 0) {
      AppendNarrowed(FResult, label);
    } else {
      AppendUtf8Text(FResult, decoded);
    }
    return label.size();
  }

  std::string& FResult;
  bool FToAscii;
  TIdna2008Mode FMode;
  bool FWithoutScratch;
  TIdna2008Errors FErrors = 0;
  bool FRightToLeft = false;
  bool FBidiFails = false;
  TCodePointBuffer* FRoom = nullptr;  // the name's buffer, whose spare room NFC checks borrow
  TCodePoints FDecoded;
  TChars FText;
};

// What one word of eight bytes holds, one 0x80 bit per byte; only whether each is zero
// counts, except for Dots, whose bits give the places of the full stops. The sums of
// BytesInRange may carry out of a byte that is not ASCII: such a name leaves the path
// whatever the other masks say.
struct TWordMarks {
  std::uint64_t High, Upper, Other, Dots;
};

constexpr TWordMarks MarksOf(std::uint64_t word) noexcept {
  const std::uint64_t upper = BytesInRange(word, 'A', 'Z');
  const std::uint64_t dots = BytesInRange(word, '.', '.');
  const std::uint64_t ldh = BytesInRange(word, 'a', 'z') | upper | BytesInRange(word, '0', '9') |
                            BytesInRange(word, '-', '-') | dots;
  return {word & LaneHigh, upper, ~ldh & LaneHigh, dots};
}

// The plain path: a name all ASCII with no "xn--" label cannot hold a right-to-left, NFC or
// contextual problem, so a look at each word finds the capitals and the characters other
// than letters, digits and "-", and a look at each label its hyphens and length. Returns
// false, with result as it was, for any other name.
bool AppendPlainName(std::string& result, std::string_view name, TIdna2008Mode mode,
                     TIdna2008Errors& errors) {
  const bool registration = mode == imRegistration;
  const char* text = name.data();
  const std::size_t size = name.size();
  TIdna2008Errors found = 0;
  std::uint64_t high = 0;
  std::uint64_t upper = 0;
  std::uint64_t other = 0;
  std::size_t labelStart = 0;
  // The label [labelStart, stop), as its bytes stand; false for an "xn--" label.
  const auto label = [&](std::size_t stop) noexcept {
    const char* at = text + labelStart;
    const std::size_t length = stop - labelStart;
    labelStart = stop + 1;
    if (length == 0) {
      // The root, empty after a last full stop, is no error.
      if (stop < size || stop == 0) found |= i8EmptyLabel;
      return true;
    }
    if (length >= 4 && at[2] == '-' && at[3] == '-') {
      if (LowerAscii(static_cast<unsigned char>(at[0])) == U'x' &&
          LowerAscii(static_cast<unsigned char>(at[1])) == U'n') {
        return false;
      }
      found |= i8HyphenPair;
    }
    if (length > MaxLabelLength) found |= i8LabelLength;
    if (registration && (at[0] == '-' || at[length - 1] == '-')) found |= i8HyphenEdge;
    return true;
  };
  // Each word, and the full stops in it in their order.
  // lanes: the bytes of the word that are the name's, the others zero.
  const auto word = [&](std::size_t at, std::uint64_t bytes, std::uint64_t lanes) noexcept {
    const TWordMarks marks = MarksOf(bytes);
    high |= marks.High;
    upper |= marks.Upper;
    other |= marks.Other & lanes;
    bool plain = true;
    // The name's bytes only, whatever a carry out of a byte that is not ASCII marked.
    for (std::uint64_t dots = marks.Dots & lanes; dots != 0; dots &= dots - 1)
      plain = label(at + static_cast<std::size_t>(__builtin_ctzll(dots)) / 8) && plain;
    return plain;
  };
  bool plain = true;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text + at, 8);
    plain = word(at, bytes, LaneHigh) && plain;
  }
  if (at < size) {
    const std::size_t rest = size - at;
    plain = word(at, LoadShort(text + at, rest), LaneHigh >> (8 * (8 - rest))) && plain;
  }
  if (high != 0 || !plain || !label(size)) return false;
  if (upper != 0 && registration) found |= i8UpperCase;
  if (other != 0) found |= i8Disallowed;
  const bool root = size > 0 && text[size - 1] == '.';
  const std::size_t length = size - (root ? 1 : 0);
  if (length == 0 || length > MaxNameLength) found |= i8NameLength;
  const std::size_t start = result.size();
  result.append(name);
  // DNS compares ASCII without regard to case; registration has reported the capitals.
  if (upper != 0) LowerInPlace(result.data() + start, size);
  errors = found;
  return true;
}

#if PUNYCODE_SSE2
// Names of up to 64 bytes, most names, as 64-bit masks of their bytes, one bit each: the
// labels' hyphens and lengths follow from the masks of the full stops and hyphens without a
// look at each label. A name with "--" in a label's 3rd and 4th places, which may be an
// "xn--" label, is left to the longer path.
constexpr std::size_t ShortName = 64;

struct TNameMasks {
  std::uint64_t High = 0, Upper = 0, Other = 0, Dots = 0, Hyphens = 0;

  // The lanes of bytes: lanes 0 to 7 are the name's bytes from at, lanes 8 to 15 those from
  // at + split, up to count lanes in all. A byte seen twice gives the same bits both times,
  // so blocks may overlap.
  PUNYCODE_ALWAYS_INLINE void Add(__m128i bytes, unsigned count, std::size_t at,
                                  std::size_t split = 8) noexcept {
    // Signed comparisons: bytes from 0x80 on are below every range and count as high only.
    const auto in = [&](char lo, char hi) {
      return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(lo - 1))),
                           _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(hi + 1))));
    };
    const __m128i capitals = in('A', 'Z');
    const __m128i dot = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
    const __m128i hyphen = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'));
    const __m128i ldh = _mm_or_si128(_mm_or_si128(in('a', 'z'), in('0', '9')),
                                     _mm_or_si128(_mm_or_si128(capitals, dot), hyphen));
    const auto bits = [&](__m128i lanes) {
      const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(lanes)) & ((1u << count) - 1);
      return (std::uint64_t{mask & 0xFF} | std::uint64_t{mask >> 8} << split) << at;
    };
    High |= bits(bytes);
    Upper |= bits(capitals);
    Other |= bits(_mm_andnot_si128(ldh, _mm_set1_epi8(-1)));
    Dots |= bits(dot);
    Hyphens |= bits(hyphen);
  }
};

// The masks of a name of 1 to 64 bytes, read in blocks of sixteen, the last one overlapping
// the one before instead of reading past the name; shorter names in two words of eight, or
// one word.
PUNYCODE_ALWAYS_INLINE TNameMasks MasksOf(const char* text, std::size_t size) noexcept {
  TNameMasks masks;
  if (size >= 16) {
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16)
      masks.Add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at)), 16, at);
    if (at < size) {
      masks.Add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16)), 16, size - 16);
    }
  } else if (size >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + size - 8, 8);
    masks.Add(_mm_set_epi64x(static_cast<long long>(tail), static_cast<long long>(head)), 16, 0,
              size - 8);
  } else {
    masks.Add(_mm_cvtsi64_si128(static_cast<long long>(LoadShort(text, size))),
              static_cast<unsigned>(size), 0);
  }
  return masks;
}

PUNYCODE_ALWAYS_INLINE bool AppendShortName(std::string& result, std::string_view name,
                                            TIdna2008Mode mode, TIdna2008Errors& errors) {
  const std::size_t size = name.size();
  const TNameMasks masks = MasksOf(name.data(), size);
  const std::uint64_t lanes =
      size == ShortName ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
  const std::uint64_t dots = masks.Dots & lanes;
  const std::uint64_t hyphens = masks.Hyphens & lanes;
  const std::uint64_t starts = (dots << 1 | 1) & lanes;
  const std::uint64_t ends = (dots >> 1 | std::uint64_t{1} << (size - 1)) & lanes;
  const std::uint64_t pairs = hyphens & hyphens >> 1 & starts << 2 & ~(dots << 1);
  if ((masks.High & lanes) != 0 || pairs != 0) return false;
  const std::uint64_t upper = masks.Upper & lanes;
  TIdna2008Errors found = 0;
  if ((dots & (dots << 1 | 1)) != 0) found |= i8EmptyLabel;
  if (mode == imRegistration) {
    if ((hyphens & (starts | ends)) != 0) found |= i8HyphenEdge;
    if (upper != 0) found |= i8UpperCase;
  }
  if ((masks.Other & lanes) != 0) found |= i8Disallowed;
  // Only a name of 64 bytes without a full stop holds a label longer than 63.
  if (size == ShortName && dots == 0) found |= i8LabelLength;
  if (size == (dots >> (size - 1) & 1)) found |= i8NameLength;  // "."
  const std::size_t start = result.size();
  result.append(name);
  if (upper != 0) LowerInPlace(result.data() + start, size);
  errors = found;
  return true;
}
#endif

[[gnu::noinline]] void AppendConverted(std::string& result, std::string_view name, bool toAscii,
                                       const TIdna2008Options& options, TIdna2008Errors& errors) {
  TMappedName points;
  ReadName(name, options.Mode == imLookup && options.MapFirst, options.AllFullStops, points);
  // A name of DNS size allocates nothing but its result, even with a long label of many
  // values; longer ones are sorted, in O(n log n).
  TConversion conversion(result, toAscii, options, name.size() <= MaxNameLength);
  errors = conversion.Run(points);
}

void Append(std::string& result, std::string_view name, bool toAscii,
            const TIdna2008Options& options, TIdna2008Errors& errors) {
  // Mapping changes nothing in ASCII but capitals, which lookup folds anyway.
#if PUNYCODE_SSE2
  if (!name.empty() && name.size() <= ShortName) {
    if (!AppendShortName(result, name, options.Mode, errors)) {
      AppendConverted(result, name, toAscii, options, errors);
    }
    return;
  }
#endif
  if (!AppendPlainName(result, name, options.Mode, errors)) {
    AppendConverted(result, name, toAscii, options, errors);
  }
}

// The sentences, by bit.
constexpr std::array<std::string_view, 15> ErrorTexts = {
    "a character that IDNA2008 disallows",
    "a character unassigned in Unicode 17.0.0",
    "an upper-case letter (a name is registered in lower case)",
    "a label not in Normalization Form C",
    "\"--\" in the 3rd and 4th places, kept for \"xn--\"",
    "a label that starts or ends with \"-\"",
    "a label that starts with a combining mark",
    "a zero width joiner or non-joiner out of its context",
    "a character out of the context its rule asks for (such as \"\u00B7\" outside \"l\u00B7l\")",
    "right-to-left text that breaks the Bidi rule",
    "an \"xn--\" label that is not Punycode of a Unicode label",
    "an \"xn--\" label that its Unicode form does not encode back to",
    "an empty label",
    "a label longer than 63 octets",
    "a name empty or longer than 253 octets",
};
static_assert(i8NameLength == 1u << (ErrorTexts.size() - 1));

}  // namespace

void AppendIdna2008ToAscii(std::string& result, std::string_view name, TIdna2008Errors& errors,
                           const TIdna2008Options& options) {
  Append(result, name, /*toAscii=*/true, options, errors);
}

void AppendIdna2008ToUnicode(std::string& result, std::string_view name, TIdna2008Errors& errors,
                             const TIdna2008Options& options) {
  Append(result, name, /*toAscii=*/false, options, errors);
}

std::string Idna2008ToAscii(std::string_view name, TIdna2008Errors& errors,
                            const TIdna2008Options& options) {
  std::string result;
  AppendIdna2008ToAscii(result, name, errors, options);
  return result;
}

std::string Idna2008ToUnicode(std::string_view name, TIdna2008Errors& errors,
                              const TIdna2008Options& options) {
  std::string result;
  AppendIdna2008ToUnicode(result, name, errors, options);
  return result;
}

std::string Idna2008ToAscii(std::string_view name, TIdna2008Errors& errors, TIdna2008Mode mode) {
  return Idna2008ToAscii(name, errors,
                         TIdna2008Options{mode, /*MapFirst=*/false, /*AllFullStops=*/false});
}

std::string Idna2008ToUnicode(std::string_view name, TIdna2008Errors& errors, TIdna2008Mode mode) {
  return Idna2008ToUnicode(name, errors,
                           TIdna2008Options{mode, /*MapFirst=*/false, /*AllFullStops=*/false});
}

std::string Idna2008ErrorText(TIdna2008Errors errors) {
  std::string text;
  for (std::size_t bit = 0; bit < ErrorTexts.size(); ++bit) {
    if ((errors >> bit & 1) == 0) continue;
    if (!text.empty()) text += "; ";
    text += ErrorTexts[bit];
  }
  return text;
}

}  // namespace PunyCode
