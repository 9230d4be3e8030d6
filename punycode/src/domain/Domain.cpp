// Whole domain names, converted label by label. Nothing here can fail: a label that
// cannot be converted is copied.
//
// The rules are written once, over a "form" that says how the Unicode side of a name is
// stored and how its labels meet the codec: UTF-16 on the 16-bit codec (each unit one
// code point, surrogates included), or UTF-8 on the code-point codec.
#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

#include <punycode/PunyCode.h>
#include "base/Compiler.h"
#include "codec/Codec.h"
#include "text/Ascii.h"
#include "text/InlineBuffer.h"
#include "text/Labels.h"
#include "text/Utf8.h"

namespace PunyCode {
namespace {

// Room for one label's elements: on the stack for labels of ordinary size, on the heap
// beyond that, so converting a name allocates nothing but its result in the usual case.
// DNS labels are at most 63 octets.
template <class T>
using TScratch = Detail::TInlineBuffer<T, 256>;

// UTF-16 names on the 16-bit codec: the units go to the codec as they are.
struct TUtf16Form {
  using TChar = char16_t;
  using TUnit = char16_t;

  static bool ToUnits(std::u16string_view label, TScratch<TUnit>&, std::u16string_view& units) {
    units = label;
    return true;
  }
  static void CopyToAscii(std::string& out, std::u16string_view label) {
    Detail::AppendUtf16AsUtf8(out, label);
  }
  static void CopyToUnicode(std::u16string& out, std::string_view label) {
    Detail::AppendUtf8AsUtf16(out, label);
  }
  static void AppendUnits(std::u16string& out, std::u16string_view units) { out += units; }
};

// UTF-8 names on the code-point codec. Bytes that are not UTF-8 are never altered: such a
// label is copied as it came, in both directions.
struct TUtf8Form {
  using TChar = char;
  using TUnit = char32_t;

  static bool ToUnits(std::string_view label, TScratch<TUnit>& scratch,
                      std::u32string_view& units) {
    // A label never has more code points than bytes.
    char32_t* buffer = scratch.Reserve(label.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(label.data());
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < label.size();) {
      bool valid;
      buffer[count++] = Detail::NextUtf8(bytes, label.size(), pos, valid);
      if (!valid) return false;
    }
    units = std::u32string_view(buffer, count);
    return true;
  }
  static void CopyToAscii(std::string& out, std::string_view label) { out += label; }
  static void CopyToUnicode(std::string& out, std::string_view label) { out += label; }
  static void AppendUnits(std::string& out, std::u32string_view units) {
    for (const char32_t c : units)
      Detail::AppendUtf8(out, c);
  }
};

// One reservation that holds the whole result of a name of ordinary size, so that
// converting it allocates once: factor elements of result per element of source, and a
// prefix and a delimiter per label. Longer names start at their own size and grow as
// strings do.
template <class TChar>
std::size_t ReserveFor(std::basic_string_view<TChar> source, std::size_t factor) noexcept {
  constexpr std::size_t OrdinaryName = 1024;
  if (source.size() > OrdinaryName) return source.size() + AcePrefix.size();
  const auto labels =
      static_cast<std::size_t>(std::count(source.begin(), source.end(), TChar{'.'})) + 1;
  return factor * source.size() + (AcePrefix.size() + 1) * labels;
}

// Names are read up to their first zero element, as C strings are.
template <class TChar>
std::basic_string_view<TChar> UpToZero(std::basic_string_view<TChar> source) {
  return source.substr(0, std::min(source.find(TChar{0}), source.size()));
}

// True when some element is not basic; for UTF-8 that is any byte of a multi-byte
// sequence, so it agrees with the test on code points.
template <class TChar>
bool HoldsNonBasic(std::basic_string_view<TChar> text) noexcept {
  return std::any_of(text.begin(), text.end(), [](TChar c) {
    return static_cast<std::make_unsigned_t<TChar>>(c) >= Detail::FirstNonBasic;
  });
}

// What became of one label in the ASCII direction.
enum TLabelFate : std::uint8_t { lfEncoded, lfBasic, lfIllFormed, lfOverflow };

// Appends "xn--" and the Punycode text of label, or says why not: the label is basic only,
// not valid UTF-8, or its encoding overflows.
template <class TForm>
TLabelFate AppendEncodedLabel(std::string& result,
                              std::basic_string_view<typename TForm::TChar> label,
                              TScratch<typename TForm::TUnit>& scratch) {
  using TUnit = typename TForm::TUnit;
  if (!HoldsNonBasic(label)) return lfBasic;
  std::basic_string_view<TUnit> units;
  if (!TForm::ToUnits(label, scratch, units)) return lfIllFormed;
  return Detail::AppendAceLabel(result, units) ? lfEncoded : lfOverflow;
}

// Records a label copied unconverted.
void Record(std::vector<TCopiedLabel>* copied, std::string_view source, std::string_view label,
            std::size_t index, TCopyReason reason) {
  copied->push_back(
      {index, static_cast<std::size_t>(label.data() - source.data()), label.size(), reason});
}

// True when decoded, converted back as the ASCII direction would convert it, gives
// "xn--" and text again. This refuses labels that decode to ASCII only and every
// non-canonical encoding, each of which would let a second ASCII name display as the first.
template <class TUnit>
bool EncodesBackTo(std::basic_string_view<TUnit> decoded, std::string_view text,
                   TScratch<char>& scratch) {
  if (!HoldsNonBasic(decoded)) return false;
  char* buffer = scratch.Reserve(text.size());
  // A canonical encoding has exactly the text's length; anything longer fails here.
  std::uint32_t length = static_cast<std::uint32_t>(text.size());
  if (Detail::ThrowOnNoMemory(PunycodeEncode(static_cast<std::uint32_t>(decoded.size()),
                                             decoded.data(), length, buffer)) != pcSuccess) {
    return false;
  }
  return Detail::EqualIgnoringAsciiCase(std::string_view(buffer, length), text);
}

bool HasAcePrefix(std::string_view label) noexcept {
  return label.size() >= AcePrefix.size() &&
         Detail::EqualIgnoringAsciiCase(label.substr(0, AcePrefix.size()), AcePrefix);
}

// Appends the decoded form of label, or returns false (appending nothing) when it is not
// an ACE label that this library would have written.
template <class TForm, class TResult>
bool AppendDecodedLabel(TResult& result, std::string_view label,
                        TScratch<typename TForm::TUnit>& unitScratch, TScratch<char>& textScratch) {
  using TUnit = typename TForm::TUnit;
  // The bare prefix is never decoded.
  if (label.size() <= AcePrefix.size() || !HasAcePrefix(label)) return false;
  const std::string_view text = label.substr(AcePrefix.size());
  if (text.size() > Detail::MaxCodecLength) return false;
  // Every decoded code point takes at least one char of text, so a capacity of the
  // text's length always suffices and one call both validates and decodes.
  auto count = static_cast<std::uint32_t>(text.size());
  TUnit* units = unitScratch.Reserve(text.size());
  if (Detail::ThrowOnNoMemory(PunycodeDecode(count, text.data(), count, units)) != pcSuccess) {
    return false;
  }
  const std::basic_string_view<TUnit> decoded(units, count);
  if (!EncodesBackTo(decoded, text, textScratch)) return false;
  TForm::AppendUnits(result, decoded);
  return true;
}

// Reporting: also list in *copied the labels copied unconverted; a template switch, so that
// the plain routines pay nothing for it.
template <class TForm, bool Reporting = false>
void AppendToAscii(std::string& result, std::basic_string_view<typename TForm::TChar> source,
                   std::vector<TCopiedLabel>* copied = nullptr) {
  using TView = std::basic_string_view<typename TForm::TChar>;
  source = UpToZero(source);
  // A name without a non-basic element has no label to encode: copied whole, it costs a copy.
  if (!HoldsNonBasic(source)) {
    if (result.empty()) result.reserve(source.size());
    TForm::CopyToAscii(result, source);
    return;
  }
  // Only a fresh result: reserving on every append would defeat the string's growth policy.
  // A 16-bit unit of a CJK label takes up to four chars; a UTF-8 byte takes fewer.
  if (result.empty())
    result.reserve(ReserveFor(source, sizeof(typename TForm::TChar) == 2 ? 4 : 3));
  TScratch<typename TForm::TUnit> scratch;
  [[maybe_unused]] std::size_t index = 0;
  Detail::ForEachLabel(source, [&](TView label, bool last) {
    const TLabelFate fate = AppendEncodedLabel<TForm>(result, label, scratch);
    if (fate != lfEncoded) {
      TForm::CopyToAscii(result, label);
      if constexpr (Reporting) {
        if (fate != lfBasic) {
          Record(copied, source, label, index, fate == lfIllFormed ? crIllFormed : crOverflow);
        }
      }
    }
    if (!last) result += '.';
    if constexpr (Reporting) ++index;
  });
}

template <class TForm, bool Reporting = false, class TResult>
void AppendToUnicode(TResult& result, std::string_view source,
                     std::vector<TCopiedLabel>* copied = nullptr) {
  source = UpToZero(source);
  // Without "--" no label carries the prefix; copied whole, the name widens as its labels
  // would one by one, since a full stop never belongs to a multi-byte sequence.
  if (source.find("--") == source.npos) {
    if (result.empty()) result.reserve(source.size());  // widening never adds elements
    TForm::CopyToUnicode(result, source);
    return;
  }
  // A decoded label has fewer code points than its text has chars; in UTF-8 each may take
  // up to four bytes.
  if (result.empty()) {
    result.reserve(sizeof(typename TResult::value_type) == 1 ? ReserveFor(source, 4)
                                                             : source.size());
  }
  TScratch<typename TForm::TUnit> unitScratch;
  TScratch<char> textScratch;
  [[maybe_unused]] std::size_t index = 0;
  Detail::ForEachLabel(source, [&](std::string_view label, bool last) {
    if (!AppendDecodedLabel<TForm>(result, label, unitScratch, textScratch)) {
      TForm::CopyToUnicode(result, label);
      if constexpr (Reporting) {
        if (label.size() > AcePrefix.size() && HasAcePrefix(label)) {
          Record(copied, source, label, index, crNotPunycode);
        }
      }
    }
    if (!last) result += typename TResult::value_type{'.'};
    if constexpr (Reporting) ++index;
  });
}

}  // namespace

std::string DomainToAscii(std::u16string_view source) {
  std::string result;
  AppendToAscii<TUtf16Form>(result, source);
  return result;
}

std::u16string DomainToUnicode(std::string_view source) {
  std::u16string result;
  AppendToUnicode<TUtf16Form>(result, source);
  return result;
}

void AppendDomainToAsciiUtf8(std::string& result, std::string_view source) {
  AppendToAscii<TUtf8Form>(result, source);
}

void AppendDomainToUnicodeUtf8(std::string& result, std::string_view source) {
  AppendToUnicode<TUtf8Form>(result, source);
}

void AppendDomainToAsciiUtf8(std::string& result, std::string_view source,
                             std::vector<TCopiedLabel>& copied) {
  copied.clear();
  AppendToAscii<TUtf8Form, /*Reporting=*/true>(result, source, &copied);
}

void AppendDomainToUnicodeUtf8(std::string& result, std::string_view source,
                               std::vector<TCopiedLabel>& copied) {
  copied.clear();
  AppendToUnicode<TUtf8Form, /*Reporting=*/true>(result, source, &copied);
}

std::string DomainToAsciiUtf8(std::string_view source) {
  std::string result;
  AppendDomainToAsciiUtf8(result, source);
  return result;
}

std::string DomainToUnicodeUtf8(std::string_view source) {
  std::string result;
  AppendDomainToUnicodeUtf8(result, source);
  return result;
}

}  // namespace PunyCode
