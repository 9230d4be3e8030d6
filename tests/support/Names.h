// Builders of test names that the allocation and stack tests share.
#ifndef PUNYCODE_TESTS_NAMES_H
#define PUNYCODE_TESTS_NAMES_H

#include <cstddef>
#include <string>

#include <punycode/PunyCode.h>

namespace PunyCodeTest {

// piece repeated as often as it fits whole into bytes.
inline std::string Repeat(const std::string& piece, std::size_t bytes) {
  std::string name;
  while (name.size() + piece.size() <= bytes)
    name += piece;
  return name;
}

// count code points from first on, each once: a label with as many distinct values (UTF-8).
inline std::string Distinct(char32_t first, std::size_t count) {
  std::u32string points;
  for (std::size_t j = 0; j < count; ++j)
    points += static_cast<char32_t>(first + j);
  return PunyCode::Utf32ToUtf8(points);
}

}  // namespace PunyCodeTest

#endif  // PUNYCODE_TESTS_NAMES_H
