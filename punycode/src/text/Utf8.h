// UTF-8 and UTF-16 steps that the domain layer and IDNA processing narrow and widen with.
// Internal.
#ifndef PUNYCODE_SRC_UTF8_H
#define PUNYCODE_SRC_UTF8_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace PunyCode::Detail {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// One step of UTF-8 decoding at bytes[pos]: returns the scalar value and moves pos past
// its sequence, or returns ReplacementCharacter and moves pos past the maximal ill-formed
// subsequence there (at least one byte), with valid set to false. pos < size.
constexpr char32_t NextUtf8(const unsigned char* bytes, std::size_t size, std::size_t& pos,
                            bool& valid) noexcept {
  const unsigned char lead = bytes[pos++];
  valid = true;
  if (lead < 0x80) return lead;
  std::size_t more;
  unsigned char low = 0x80;  // the range of the second byte, narrower for some leads
  unsigned char high = 0xBF;
  char32_t value;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    value = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    value = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    valid = false;
    return ReplacementCharacter;
  }
  for (std::size_t j = 0; j < more; ++j) {
    if (pos >= size || bytes[pos] < low || bytes[pos] > high) {
      valid = false;
      return ReplacementCharacter;
    }
    value = (value << 6) | (bytes[pos++] & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  return value;
}

// Calls visit(c) for each code point of the UTF-8 text, with ReplacementCharacter for each
// maximal ill-formed subsequence.
template <class TVisit>
constexpr void ForEachUtf8(std::string_view text, TVisit visit) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t pos = 0; pos < text.size();) {
    bool valid;
    visit(NextUtf8(bytes, text.size(), pos, valid));
  }
}

constexpr bool IsScalarValue(char32_t c) noexcept {
  return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}

// The length of the UTF-8 form of the code point c: 1 to 4 bytes (3 for a surrogate, as
// for U+FFFD, which WriteUtf8 writes instead).
constexpr std::size_t Utf8Length(char32_t c) noexcept {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 form of the code point c (at most U+10FFFF) at out, that of U+FFFD for
// a surrogate, which stands for input that was not well-formed; returns the end of what it
// wrote, Utf8Length(c) bytes.
constexpr char* WriteUtf8(char* out, char32_t c) noexcept {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    if (c - 0xD800u < 0x800u) c = ReplacementCharacter;
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Appends the UTF-8 form of the scalar value c. Each length appends a constant count, which
// the compiler copies without a loop: this is the domain layer's inner step.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    const char bytes[] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    out.append(bytes, 2);
  } else if (c < 0x10000) {
    const char bytes[] = {static_cast<char>(0xE0 | (c >> 12)),
                          static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (c & 0x3F))};
    out.append(bytes, 3);
  } else {
    const char bytes[] = {
        static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
        static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    out.append(bytes, 4);
  }
}

// One step of UTF-16 decoding at units[j]: returns the code point of a surrogate pair and
// moves j onto its second unit, or returns the unit itself, a lone surrogate included,
// which each caller treats in its own way. j < units.size().
constexpr char32_t NextUtf16(std::u16string_view units, std::size_t& j) noexcept {
  const char32_t c = units[j];
  if (c - 0xD800u < 0x400u && j + 1 < units.size() && units[j + 1] - 0xDC00u < 0x400u) {
    return 0x10000 + ((c - 0xD800) << 10) + (units[++j] - 0xDC00u);
  }
  return c;
}

// Appends the UTF-16 form of the code point c: one unit, or a surrogate pair from U+10000.
inline void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// Appends the UTF-8 form of UTF-16 units; a lone surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(std::string& out, std::u16string_view units);

// Appends the UTF-16 form of UTF-8 bytes; each maximal ill-formed subsequence becomes
// one U+FFFD.
void AppendUtf8AsUtf16(std::u16string& out, std::string_view bytes);

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_UTF8_H
