// Whole domain names, converted label by label. Nothing here can fail: a label that
// cannot be converted is copied.
#include <algorithm>
#include <memory>

#include "Primitives.h"
#include "PunyCode.h"
#include "Utf8.h"

namespace PunyCode {
namespace {

// Names are read up to their first zero element, as C strings are.
template <class TChar>
std::basic_string_view<TChar> UpToZero(std::basic_string_view<TChar> source) {
  return source.substr(0, std::min(source.find(TChar{0}), source.size()));
}

// Calls visit(label, endsInFullStop) for each label in order. Only U+002E separates;
// a name with d full stops has d + 1 labels, any of which may be empty.
template <class TChar, class TVisit>
void ForEachLabel(std::basic_string_view<TChar> name, TVisit visit) {
  for (;;) {
    const std::size_t stop = name.find(TChar{'.'});
    if (stop == name.npos) {
      visit(name, false);
      return;
    }
    visit(name.substr(0, stop), true);
    name.remove_prefix(stop + 1);
  }
}

constexpr char LowerAscii(char c) noexcept {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool HoldsNonBasic(std::u16string_view label) noexcept {
  return std::any_of(label.begin(), label.end(), [](char16_t c) { return c >= Detail::InitialN; });
}

// Appends "xn--" and the Punycode text of label, or returns false when the label is
// basic only or its encoding overflows.
bool AppendEncodedLabel(std::string& result, std::u16string_view label) {
  if (!HoldsNonBasic(label) || label.size() > Detail::MaxInt) return false;
  const auto length = static_cast<std::uint32_t>(label.size());
  std::uint32_t count = 0;
  if (PunycodeEncode(length, label.data(), count) != pcSuccess) return false;
  const std::size_t start = result.size();
  result.resize(start + AcePrefix.size() + count);
  std::copy(AcePrefix.begin(), AcePrefix.end(),
            result.begin() + static_cast<std::ptrdiff_t>(start));
  // The capacity is the measured length, so this repeats the measurement's success.
  (void)PunycodeEncode(length, label.data(), count, result.data() + start + AcePrefix.size());
  return true;
}

// True when decoded, converted back as DomainToAscii would convert it, gives "xn--" and
// text again. This refuses labels that decode to ASCII only and every non-canonical
// encoding, each of which would let a second ASCII name display as the first.
bool EncodesBackTo(std::u16string_view decoded, std::string_view text) {
  if (!HoldsNonBasic(decoded)) return false;
  constexpr std::size_t StackCapacity = 256;  // DNS labels are at most 63 chars
  char stackBuffer[StackCapacity];
  std::unique_ptr<char[]> heapBuffer;
  char* buffer = stackBuffer;
  if (text.size() > StackCapacity) {
    heapBuffer.reset(new char[text.size()]);
    buffer = heapBuffer.get();
  }
  // A canonical encoding has exactly the text's length; anything longer fails here.
  std::uint32_t length = static_cast<std::uint32_t>(text.size());
  if (PunycodeEncode(static_cast<std::uint32_t>(decoded.size()), decoded.data(), length, buffer) !=
      pcSuccess) {
    return false;
  }
  return EqualIgnoringAsciiCase(std::string_view(buffer, length), text);
}

bool HasAcePrefix(std::string_view label) noexcept {
  return label.size() >= AcePrefix.size() &&
         EqualIgnoringAsciiCase(label.substr(0, AcePrefix.size()), AcePrefix);
}

// Appends the decoded form of label, or returns false (appending nothing) when it is not
// an ACE label that this library would have written.
bool AppendDecodedLabel(std::u16string& result, std::string_view label) {
  // The bare prefix is never decoded.
  if (label.size() <= AcePrefix.size() || !HasAcePrefix(label)) return false;
  const std::string_view text = label.substr(AcePrefix.size());
  if (text.size() > Detail::MaxInt) return false;
  const auto length = static_cast<std::uint32_t>(text.size());
  std::uint32_t count = 0;
  if (PunycodeDecode(length, text.data(), count) != pcSuccess) return false;
  const std::size_t start = result.size();
  result.resize(start + count);
  (void)PunycodeDecode(length, text.data(), count, result.data() + start);
  if (!EncodesBackTo(std::u16string_view(result).substr(start), text)) {
    result.resize(start);
    return false;
  }
  return true;
}

}  // namespace

std::string DomainToAscii(std::u16string_view source) {
  source = UpToZero(source);
  std::string result;
  result.reserve(source.size() + AcePrefix.size());
  ForEachLabel(source, [&result](std::u16string_view label, bool endsInFullStop) {
    if (!AppendEncodedLabel(result, label)) Detail::AppendUtf16AsUtf8(result, label);
    if (endsInFullStop) result += '.';
  });
  return result;
}

std::u16string DomainToUnicode(std::string_view source) {
  source = UpToZero(source);
  std::u16string result;
  result.reserve(source.size());
  ForEachLabel(source, [&result](std::string_view label, bool endsInFullStop) {
    if (!AppendDecodedLabel(result, label)) Detail::AppendUtf8AsUtf16(result, label);
    if (endsInFullStop) result += u'.';
  });
  return result;
}

}  // namespace PunyCode
