// What the fuzz targets share: reading typed values from the fuzzer's bytes, buffers
// with guard bytes behind their capacity, the failure check, and the reference rules of
// the domain layer that the targets compare against.
#ifndef PUNYCODE_FUZZ_FUZZSUPPORT_H
#define PUNYCODE_FUZZ_FUZZSUPPORT_H

#include <punycode/PunyCode.h>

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

// The rest of an encoder target's input: each code point as 2 (16-bit) or 3 (UTF-32)
// little-endian bytes, followed by its flag byte when case flags are on.
template <typename TUnit>
void ReadEncoderInput(TFuzzReader& reader, bool withFlags, std::vector<TUnit>& input,
                      std::vector<std::uint8_t>& flags) {
  constexpr unsigned Width = sizeof(TUnit) == 2 ? 2 : 3;
  while (reader.Remaining() >= Width + (withFlags ? 1u : 0u)) {
    input.push_back(static_cast<TUnit>(reader.Value(Width)));
    if (withFlags) flags.push_back(reader.Byte());
  }
}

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

inline bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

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

// The code points of valid UTF-8 (the caller has checked it with FindInvalidUtf8).
inline std::u32string CodePointsOfUtf8(std::string_view text) {
  const std::u16string units = PunyCode::Utf8ToUtf16(text);
  std::u32string points;
  for (std::size_t j = 0; j < units.size(); ++j) {
    const char32_t unit = units[j];
    if (unit >= 0xD800 && unit <= 0xDBFF && j + 1 < units.size()) {
      points.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[++j] - 0xDC00));
    } else {
      points.push_back(unit);
    }
  }
  return points;
}

inline std::string Utf8OfCodePoints(std::u32string_view points) {
  std::u16string units;
  for (char32_t point : points) {
    if (point >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(point));
    }
  }
  return PunyCode::Utf16ToUtf8(units);
}

// The ASCII form that DomainToAsciiUtf8 promises for one label.
inline std::string ExpectedAsciiLabelUtf8(std::string_view label) {
  bool ascii = true;
  for (char c : label)
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii || PunyCode::FindInvalidUtf8(label) != std::string_view::npos)
    return std::string(label);
  const std::u32string points = CodePointsOfUtf8(label);
  const auto count = static_cast<std::uint32_t>(points.size());
  std::uint32_t length = 0;
  if (PunyCode::PunycodeEncode(count, points.data(), length) != PunyCode::pcSuccess)
    return std::string(label);
  std::string text(length, '\0');
  FUZZ_REQUIRE(PunyCode::PunycodeEncode(count, points.data(), length, text.data()) ==
               PunyCode::pcSuccess);
  return std::string(PunyCode::AcePrefix) + text;
}

// True, with its code points in UTF-8, when a label is the canonical "xn--" form of a
// label holding non-ASCII code points: exactly the labels that DomainToUnicodeUtf8 decodes.
inline bool DecodeCanonicalAceUtf8(std::string_view label, std::string& decoded) {
  if (label.size() < 5 || !EqualIgnoringAsciiCase(label.substr(0, 4), PunyCode::AcePrefix))
    return false;
  const std::string_view text = label.substr(4);
  const auto length = static_cast<std::uint32_t>(text.size());
  std::uint32_t count = 0;
  if (PunyCode::PunycodeDecode(length, text.data(), count, static_cast<char32_t*>(nullptr)) !=
      PunyCode::pcSuccess)
    return false;
  std::u32string points(count, U'\0');
  FUZZ_REQUIRE(PunyCode::PunycodeDecode(length, text.data(), count, points.data()) ==
               PunyCode::pcSuccess);
  decoded = Utf8OfCodePoints(points);
  return EqualIgnoringAsciiCase(ExpectedAsciiLabelUtf8(decoded), label);
}

inline std::string ExpectedUnicodeLabelUtf8(std::string_view label) {
  std::string decoded;
  if (DecodeCanonicalAceUtf8(label, decoded)) return decoded;
  return std::string(label);
}

}  // namespace PunyCodeFuzz

#endif  // PUNYCODE_FUZZ_FUZZSUPPORT_H
