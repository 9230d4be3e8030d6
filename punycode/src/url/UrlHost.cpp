// The host parser of the URL Standard for special schemes, and the serialisers of what it
// gives: an IPv6 address, an IPv4 address, or a domain put through IDNA.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <punycode/PunyCode.h>
#include "url/UrlHost.h"

namespace PunyCode {
namespace Detail {
namespace {

constexpr int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// The IPv4 number parser: decimal, "0x" hexadecimal or "0" octal; a part beyond 32 bits
// only ever fails, so its value is held at 2^32 + 1 instead of overflowing.
constexpr bool ParseIpv4Number(std::string_view part, std::uint64_t& value) noexcept {
  if (part.empty()) return false;
  unsigned radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    part.remove_prefix(2);
    radix = 16;
  } else if (part.size() >= 2 && part[0] == '0') {
    part.remove_prefix(1);
    radix = 8;
  }
  constexpr std::uint64_t Beyond = (std::uint64_t{1} << 32) + 1;
  value = 0;
  for (const char c : part) {
    const int digit = HexValue(c);
    if (digit < 0 || static_cast<unsigned>(digit) >= radix) return false;
    value = value * radix + static_cast<unsigned>(digit);
    if (value > Beyond) value = Beyond;
  }
  return true;
}

// The IPv4 parser on a host that ends in a number; false where it fails.
constexpr bool ParseIpv4(std::string_view host, std::uint32_t& address) noexcept {
  // One empty last part, "127.0.0.1.", is only a validation error.
  if (!host.empty() && host.back() == '.' && host.size() > 1) host.remove_suffix(1);
  std::array<std::uint64_t, 4> numbers{};
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t stop = std::min(host.find('.', start), host.size());
    if (count == numbers.size()) return false;
    if (!ParseIpv4Number(host.substr(start, stop - start), numbers[count])) return false;
    ++count;
    if (stop == host.size()) break;
    start = stop + 1;
  }
  std::uint64_t value = numbers[count - 1];
  if (value >= std::uint64_t{1} << (8 * (5 - count))) return false;
  for (std::size_t j = 0; j + 1 < count; ++j) {
    if (numbers[j] > 255) return false;
    value += numbers[j] << (8 * (3 - j));
  }
  address = static_cast<std::uint32_t>(value);
  return true;
}

// The serialiser: four decimal numbers.
void AssignIpv4(std::string& out, std::uint32_t address) {
  char text[16];
  char* to = text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned part = address >> shift & 0xFF;
    if (part >= 100) *to++ = static_cast<char>('0' + part / 100);
    if (part >= 10) *to++ = static_cast<char>('0' + part / 10 % 10);
    *to++ = static_cast<char>('0' + part % 10);
    if (shift > 0) *to++ = '.';
  }
  out.assign(text, static_cast<std::size_t>(to - text));
}

// The IPv6 parser on what stands between the brackets.
constexpr bool ParseIpv6(std::string_view input, std::array<std::uint16_t, 8>& address) noexcept {
  address = {};
  std::size_t piece = 0;
  std::size_t compress = 8;  // none
  std::size_t p = 0;
  const auto at = [&](std::size_t j) { return j < input.size() ? input[j] : '\0'; };
  if (at(p) == ':') {
    if (at(p + 1) != ':') return false;
    p += 2;
    compress = ++piece;
  }
  while (p < input.size()) {
    if (piece == 8) return false;
    if (input[p] == ':') {
      if (compress != 8) return false;
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    for (int digit; length < 4 && (digit = HexValue(at(p))) >= 0; ++p, ++length)
      value = value * 16 + static_cast<unsigned>(digit);
    if (at(p) == '.') {
      // An IPv4 address in the last two pieces.
      if (length == 0 || piece > 6) return false;
      p -= length;
      unsigned numbersSeen = 0;
      while (p < input.size()) {
        if (numbersSeen > 0) {
          if (input[p] != '.' || numbersSeen >= 4) return false;
          ++p;
        }
        if (!IsDigit(at(p))) return false;
        int number = -1;
        while (IsDigit(at(p))) {
          const int digit = at(p) - '0';
          if (number == 0) return false;  // no leading zero
          number = number < 0 ? digit : number * 10 + digit;
          if (number > 255) return false;
          ++p;
        }
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + number);
        ++numbersSeen;
        if (numbersSeen == 2 || numbersSeen == 4) ++piece;
      }
      if (numbersSeen != 4) return false;
      break;
    }
    if (at(p) == ':') {
      ++p;
      if (p == input.size()) return false;
    } else if (p < input.size()) {
      return false;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress != 8) {
    // The pieces after "::" move to the end.
    std::size_t swaps = piece - compress;
    for (piece = 7; piece != 0 && swaps > 0; --piece, --swaps)
      std::swap(address[piece], address[compress + swaps - 1]);
  } else if (piece != 8) {
    return false;
  }
  return true;
}

// The serialiser: the first longest run of two or more zero pieces becomes "::".
void AssignIpv6(std::string& out, const std::array<std::uint16_t, 8>& address) {
  std::size_t compress = 8;
  std::size_t longest = 1;
  for (std::size_t j = 0; j < 8;) {
    std::size_t run = 0;
    while (j + run < 8 && address[j + run] == 0)
      ++run;
    if (run > longest) {
      longest = run;
      compress = j;
    }
    j += run > 0 ? run : 1;
  }
  constexpr std::string_view Digits = "0123456789abcdef";
  char text[41];  // eight pieces of four digits, seven colons, the brackets
  char* to = text;
  *to++ = '[';
  for (std::size_t j = 0; j < 8; ++j) {
    if (j == compress) {
      *to++ = ':';
      if (j == 0) *to++ = ':';
      j += longest - 1;
      continue;
    }
    // The shortest form: as many digits as the piece has significant nibbles, one at least.
    const unsigned piece = address[j];
    const int digits = piece == 0 ? 1 : static_cast<int>((std::bit_width(piece) + 3) / 4);
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
      *to++ = Digits[piece >> shift & 0xF];
    if (j != 7) *to++ = ':';
  }
  *to++ = ']';
  out.assign(text, static_cast<std::size_t>(to - text));
}

// What one pass over a host tells, by byte.
enum TByteClass : std::uint8_t {
  bcHigh = 1,       // beyond ASCII
  bcPercent = 2,    // "%"
  bcForbidden = 4,  // a forbidden domain code point
  bcNotNumber = 8,  // no part of an IPv4 address: not a hexadecimal digit, "x", "X" or "."
};

constexpr bool IsForbiddenByte(unsigned c) noexcept {
  return c < 0x20 || c == 0x7F ||
         std::string_view(" #%/:<>?@[\\]^|").find(static_cast<char>(c)) != std::string_view::npos;
}

inline constexpr std::array<std::uint8_t, 256> ByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (unsigned c = 0; c < 256; ++c) {
    unsigned bits = 0;
    if (c >= 0x80) bits |= bcHigh;
    if (c == '%') bits |= bcPercent;
    if (c < 0x80 && IsForbiddenByte(c)) bits |= bcForbidden;
    if (!(HexValue(static_cast<char>(c)) >= 0 || c == 'x' || c == 'X' || c == '.')) {
      bits |= bcNotNumber;
    }
    classes[c] = static_cast<std::uint8_t>(bits);
  }
  return classes;
}();

// Four lookups at a time, for hosts are short and this runs on every one.
std::uint8_t ClassesOf(std::string_view text) noexcept {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  unsigned a = 0, b = 0, c = 0, d = 0;
  std::size_t j = 0;
  for (; j + 4 <= size; j += 4) {
    a |= ByteClasses[bytes[j]];
    b |= ByteClasses[bytes[j + 1]];
    c |= ByteClasses[bytes[j + 2]];
    d |= ByteClasses[bytes[j + 3]];
  }
  for (; j < size; ++j)
    a |= ByteClasses[bytes[j]];
  return static_cast<std::uint8_t>(a | b | c | d);
}

// "127.0.0.1" as such addresses are written, four decimal numbers below 256 without
// leading zeros, is its own serialisation: the common case needs no parsing.
constexpr bool IsCanonicalIpv4(std::string_view host) noexcept {
  unsigned parts = 0;
  for (std::size_t j = 0; j < host.size();) {
    unsigned value = 0;
    std::size_t digits = 0;
    for (; j < host.size() && IsDigit(host[j]) && digits < 4; ++j, ++digits)
      value = value * 10 + static_cast<unsigned>(host[j] - '0');
    if (digits == 0 || value > 255 || (digits > 1 && host[j - digits] == '0')) return false;
    if (++parts == 4) return j == host.size();
    if (j == host.size() || host[j] != '.') return false;
    ++j;
  }
  return false;
}

// Percent-decoding: "%" and two hexadecimal digits is a byte; any other "%" stays.
std::string_view PercentDecode(std::string_view input, char* buffer) noexcept {
  std::size_t size = 0;
  for (std::size_t j = 0; j < input.size(); ++j) {
    if (input[j] == '%' && j + 2 < input.size() && HexValue(input[j + 1]) >= 0 &&
        HexValue(input[j + 2]) >= 0) {
      buffer[size++] = static_cast<char>(HexValue(input[j + 1]) * 16 + HexValue(input[j + 2]));
      j += 2;
    } else {
      buffer[size++] = input[j];
    }
  }
  return {buffer, size};
}

}  // namespace

bool IsForbiddenDomainByte(unsigned char c) noexcept {
  return (ByteClasses[c] & bcForbidden) != 0;
}

std::size_t FindForbiddenDomainByte(std::string_view text) noexcept {
  for (std::size_t j = 0; j < text.size(); ++j)
    if (IsForbiddenDomainByte(static_cast<unsigned char>(text[j]))) return j;
  return text.npos;
}

bool EndsInNumber(std::string_view host) noexcept {
  if (!host.empty() && host.back() == '.') {
    if (host.size() == 1) return false;
    host.remove_suffix(1);
  }
  // From the end, so that the last letter of most names settles it at once.
  std::size_t start = host.size();
  bool digits = true;
  for (; start > 0 && host[start - 1] != '.'; --start) {
    const char c = host[start - 1];
    if ((ByteClasses[static_cast<unsigned char>(c)] & bcNotNumber) != 0) return false;
    digits = digits && IsDigit(c);
  }
  const std::string_view last = host.substr(start);
  if (last.empty()) return false;
  std::uint64_t value;
  return digits || ParseIpv4Number(last, value);
}

std::string ParseUrlHost(std::string_view host, bool toUnicode, bool& valid) {
  valid = false;
  std::string result;
  if (host.empty()) return result;
  if (host.front() == '[') {
    std::array<std::uint16_t, 8> address;
    if (host.size() < 2 || host.back() != ']' ||
        !ParseIpv6(host.substr(1, host.size() - 2), address)) {
      return result;
    }
    AssignIpv6(result, address);
    valid = true;
    return result;
  }
  // Decoded text is never longer than its source: hosts of ordinary length decode on the
  // stack.
  constexpr std::size_t StackSize = 256;
  char stack[StackSize];
  std::string heap;
  // The address as addresses are mostly written, found before anything else is looked at.
  if (IsCanonicalIpv4(host)) {
    result.assign(host);
    valid = true;
    return result;
  }
  std::string_view domain = host;
  std::uint8_t classes = ClassesOf(host);
  if ((classes & bcPercent) != 0) {
    char* buffer = stack;
    if (host.size() > StackSize) {
      heap.resize(host.size());
      buffer = heap.data();
    }
    domain = PercentDecode(host, buffer);
    classes = ClassesOf(domain);
  }
  std::uint32_t address;
  if ((classes & bcHigh) == 0) {
    // IDNA gives ASCII back lowered, or fails it: a forbidden code point stays one.
    if ((classes & bcForbidden) != 0) return result;
    // Nothing but the parts of numbers, which IDNA would only lower.
    if ((classes & bcNotNumber) == 0 && domain.size() <= StackSize) {
      char lowered[StackSize];
      for (std::size_t j = 0; j < domain.size(); ++j) {
        const char c = domain[j];
        lowered[j] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
      }
      const std::string_view name(lowered, domain.size());
      if (EndsInNumber(name)) {
        if (!ParseIpv4(name, address)) return result;
        AssignIpv4(result, address);
        valid = true;
        return result;
      }
    }
  }
  TIdnaErrors errors = 0;
  AppendIdnaToAscii(result, domain, errors);
  // Mapping may make a forbidden code point of another: U+FF0F is "/".
  if (errors != 0 || result.empty() ||
      ((classes & bcHigh) != 0 && FindForbiddenDomainByte(result) != result.npos)) {
    result.clear();
    return result;
  }
  if (EndsInNumber(result)) {
    if (!ParseIpv4(result, address)) {
      result.clear();
      return result;
    }
    AssignIpv4(result, address);
  } else if (toUnicode) {
    // A valid ASCII form has nothing left for ToUnicode to find in error.
    result = IdnaToUnicode(result, errors);
  }
  valid = true;
  return result;
}

}  // namespace Detail

std::string UrlHostToAscii(std::string_view host, bool& valid) {
  return Detail::ParseUrlHost(host, /*toUnicode=*/false, valid);
}

std::string UrlHostToUnicode(std::string_view host, bool& valid) {
  return Detail::ParseUrlHost(host, /*toUnicode=*/true, valid);
}

}  // namespace PunyCode
