// ASCII steps shared by the domain layer and IDNA, for chars, bytes and code points alike.
// Internal to the library.
#ifndef PUNYCODE_SRC_TEXT_ASCII_H
#define PUNYCODE_SRC_TEXT_ASCII_H

#include <algorithm>
#include <string_view>

namespace PunyCode::Detail {

// An ASCII capital letter in lower case; any other value as it is.
template <class T>
constexpr T LowerAscii(T c) noexcept {
  return c >= T{'A'} && c <= T{'Z'} ? static_cast<T>(c + ('a' - 'A')) : c;
}

// True when a and b are equal once their ASCII letters are in lower case.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_TEXT_ASCII_H
