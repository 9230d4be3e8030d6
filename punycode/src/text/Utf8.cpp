// UTF-8 stands in for a narrow code page: it holds every character and needs no
// locale, so the conversions stay safe on any thread.
#include "text/Utf8.h"

#include <punycode/PunyCode.h>

namespace PunyCode {
namespace Detail {

void AppendUtf16AsUtf8(std::string& out, std::u16string_view units) {
  for (std::size_t j = 0; j < units.size(); ++j) {
    char32_t c = units[j];
    if (c - 0xD800u < 0x800u) {
      // A pair gives its code point, a lone surrogate stays below U+10000.
      c = NextUtf16(units, j);
      if (c < 0x10000) c = ReplacementCharacter;
    }
    AppendUtf8(out, c);
  }
}

void AppendUtf8AsUtf16(std::u16string& out, std::string_view bytes) {
  ForEachUtf8(bytes, [&out](char32_t c) { AppendUtf16(out, c); });
}

}  // namespace Detail

std::string Utf16ToUtf8(std::u16string_view source) {
  std::string result;
  result.reserve(source.size());
  Detail::AppendUtf16AsUtf8(result, source);
  return result;
}

std::u16string Utf8ToUtf16(std::string_view source) {
  std::u16string result;
  result.reserve(source.size());
  Detail::AppendUtf8AsUtf16(result, source);
  return result;
}

void AppendUtf8ToUtf32(std::u32string& result, std::string_view source) {
  std::size_t count = 0;
  Detail::ForEachUtf8(source, [&count](char32_t) { ++count; });
  const std::size_t start = result.size();
  result.resize(start + count);
  char32_t* out = result.data() + start;
  Detail::ForEachUtf8(source, [&out](char32_t c) { *out++ = c; });
}

void AppendUtf32ToUtf8(std::string& result, std::u32string_view source) {
  const auto scalar = [](char32_t c) {
    return Detail::IsScalarValue(c) ? c : Detail::ReplacementCharacter;
  };
  std::size_t size = 0;
  for (const char32_t c : source)
    size += Detail::Utf8Length(scalar(c));
  const std::size_t start = result.size();
  result.resize(start + size);
  char* out = result.data() + start;
  for (const char32_t c : source)
    out = Detail::WriteUtf8(out, scalar(c));
}

std::u32string Utf8ToUtf32(std::string_view source) {
  std::u32string result;
  AppendUtf8ToUtf32(result, source);
  return result;
}

std::string Utf32ToUtf8(std::u32string_view source) {
  std::string result;
  AppendUtf32ToUtf8(result, source);
  return result;
}

std::size_t FindInvalidUtf8(std::string_view source) noexcept {
  const auto* data = reinterpret_cast<const unsigned char*>(source.data());
  std::size_t pos = 0;
  while (pos < source.size()) {
    // Runs of ASCII, the common case, need no decoding.
    if (data[pos] < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    bool valid;
    (void)Detail::NextUtf8(data, source.size(), pos, valid);
    if (!valid) return start;
  }
  return std::string_view::npos;
}

}  // namespace PunyCode
