// What the fuzz targets share: reading typed values from the fuzzer's bytes, buffers
// with guard bytes behind their capacity, the failure check, and the reference rules of
// the domain layer that the targets compare against.
#ifndef PUNYCODE_FUZZ_FUZZSUPPORT_H
#define PUNYCODE_FUZZ_FUZZSUPPORT_H

#include <PunyCode.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// A broken promise must stop the fuzzer on the spot, in every build type.
#define FUZZ_REQUIRE(condition)                                                               \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

namespace PunyCodeFuzz {

// Takes values from the front of the fuzzer's bytes; reads past the end give zeros.
class TFuzzReader {
 public:
  TFuzzReader(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

  std::size_t Remaining() const { return Size - Pos; }
  std::uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
  std::uint32_t Value(unsigned bytes) {
    std::uint32_t value = 0;
    for (unsigned i = 0; i < bytes; ++i)
      value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return value;
  }

 private:
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Pos = 0;
};

// A buffer of `capacity` elements followed by guard elements that the codec must never
// touch; the whole buffer starts out filled with a pattern.
template <typename TElement>
class TGuardedBuffer {
 public:
  static constexpr std::size_t GuardCount = 16;
  static constexpr TElement Pattern = static_cast<TElement>(0xA5);

  explicit TGuardedBuffer(std::size_t capacity)
      : Capacity(capacity), Elements(capacity + GuardCount, Pattern) {}

  TElement* Data() { return Elements.data(); }
  bool GuardIntact() const {
    for (std::size_t i = Capacity; i < Elements.size(); ++i)
      if (Elements[i] != Pattern) return false;
    return true;
  }
  bool Untouched() const {
    for (TElement element : Elements)
      if (element != Pattern) return false;
    return true;
  }
  std::vector<TElement> Prefix(std::size_t count) const {
    return std::vector<TElement>(Elements.begin(), Elements.begin() + count);
  }

 private:
  std::size_t Capacity;
  std::vector<TElement> Elements;
};

// The value an output length holds on entry to a measuring call, to see that a failing
// call leaves it alone.
inline constexpr std::uint32_t LengthSentinel = 0x5A5A5A5Au;

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// Splits a name at full stops, up to its first zero element, as the domain layer does.
template <typename TChar>
std::vector<std::basic_string<TChar>> SplitLabels(std::basic_string_view<TChar> name) {
  const std::size_t end = name.find(TChar(0));
  if (end != name.npos) name = name.substr(0, end);
  std::vector<std::basic_string<TChar>> labels(1);
  for (TChar c : name) {
    if (c == TChar('.'))
      labels.emplace_back();
    else
      labels.back().push_back(c);
  }
  return labels;
}

template <typename TChar>
std::basic_string<TChar> JoinLabels(const std::vector<std::basic_string<TChar>>& labels) {
  std::basic_string<TChar> name;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) name.push_back(TChar('.'));
    name += labels[i];
  }
  return name;
}

// The Punycode text of a label, or false when its encoding overflows.
inline bool EncodeLabel(std::u16string_view label, std::string& text) {
  std::uint32_t length = 0;
  const auto count = static_cast<std::uint32_t>(label.size());
  if (PunyCode::PunycodeEncode(count, label.data(), length) != PunyCode::pcSuccess) return false;
  text.assign(length, '\0');
  return PunyCode::PunycodeEncode(count, label.data(), length, text.data()) == PunyCode::pcSuccess;
}

// The 16-bit units of Punycode text, or false when it does not decode.
inline bool DecodeLabel(std::string_view text, std::u16string& units) {
  std::uint32_t count = 0;
  const auto length = static_cast<std::uint32_t>(text.size());
  if (PunyCode::PunycodeDecode(length, text.data(), count) != PunyCode::pcSuccess) return false;
  units.assign(count, u'\0');
  return PunyCode::PunycodeDecode(length, text.data(), count, units.data()) == PunyCode::pcSuccess;
}

inline bool HasNonAscii(std::u16string_view label) {
  for (char16_t unit : label)
    if (unit >= 0x80) return true;
  return false;
}

// The ASCII form that DomainToAscii promises for one label.
inline std::string ExpectedAsciiLabel(std::u16string_view label) {
  std::string text;
  if (!HasNonAscii(label)) return std::string(label.begin(), label.end());
  if (!EncodeLabel(label, text)) return PunyCode::Utf16ToUtf8(label);
  return std::string(PunyCode::AcePrefix) + text;
}

// True, with its units, when an ASCII label is the canonical "xn--" form of a label that
// holds non-ASCII units: exactly the labels that DomainToUnicode decodes.
inline bool DecodeCanonicalAce(std::string_view label, std::u16string& units) {
  if (label.size() < 5 || !EqualIgnoringAsciiCase(label.substr(0, 4), PunyCode::AcePrefix))
    return false;
  if (!DecodeLabel(label.substr(4), units)) return false;
  return EqualIgnoringAsciiCase(ExpectedAsciiLabel(units), label);
}

// The Unicode form that DomainToUnicode promises for one label.
inline std::u16string ExpectedUnicodeLabel(std::string_view label) {
  std::u16string units;
  if (DecodeCanonicalAce(label, units)) return units;
  return PunyCode::Utf8ToUtf16(label);
}

}  // namespace PunyCodeFuzz

#endif  // PUNYCODE_FUZZ_FUZZSUPPORT_H
