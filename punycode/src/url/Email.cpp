// E-mail addresses: the domain after the last "@" by IDNA, the local part as it stands,
// checked against the forms of RFC 5321 section 4.1.2 as RFC 6531 widens them to UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

#include <punycode/PunyCode.h>

namespace PunyCode {
namespace {

// RFC 5321 section 4.5.3.1.1.
constexpr std::size_t MaxLocalPartLength = 64;

// atext of RFC 5322, and any byte of UTF-8 beyond ASCII (RFC 6531 section 3.3).
constexpr bool IsAtext(unsigned char c) noexcept {
  if (c >= 0x80) return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

// Dot-string: atoms of atext one full stop apart.
constexpr bool IsDotString(std::string_view local) noexcept {
  bool atomStarted = false;
  for (const char c : local) {
    if (c == '.') {
      if (!atomStarted) return false;
      atomStarted = false;
    } else if (IsAtext(static_cast<unsigned char>(c))) {
      atomStarted = true;
    } else {
      return false;
    }
  }
  return atomStarted;
}

// Quoted-string: printable ASCII but '"' and '\', or '\' and any printable ASCII, or
// UTF-8 beyond ASCII, between double quotes.
constexpr bool IsQuotedString(std::string_view local) noexcept {
  if (local.size() < 2 || local.front() != '"' || local.back() != '"') return false;
  for (std::size_t j = 1; j + 1 < local.size(); ++j) {
    const auto c = static_cast<unsigned char>(local[j]);
    if (c == '\\') {
      if (j + 2 >= local.size()) return false;
      const auto quoted = static_cast<unsigned char>(local[++j]);
      if (quoted < 0x20 || quoted > 0x7E) return false;
    } else if (c == '"' || c < 0x20 || c == 0x7F) {
      return false;
    }
  }
  return true;
}

TIdnaErrors LocalPartErrors(std::string_view local) noexcept {
  if (local.empty() || local.size() > MaxLocalPartLength ||
      FindInvalidUtf8(local) != std::string_view::npos ||
      !(IsDotString(local) || IsQuotedString(local))) {
    return ieLocalPart;
  }
  for (const char c : local)
    if (static_cast<unsigned char>(c) >= 0x80) return ieSmtpUtf8;
  return 0;
}

template <bool ToAscii>
std::string ConvertAddress(std::string_view address, TIdnaErrors& errors) {
  const std::size_t at = address.rfind('@');
  if (at == address.npos) {
    errors = ieLocalPart;
    return std::string(address);
  }
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  std::string result(local);
  result += '@';
  TIdnaErrors domainErrors = 0;
  if (domain.size() >= 2 && domain.front() == '[' && domain.back() == ']') {
    // An address literal is no name.
    result += domain;
  } else if (ToAscii) {
    AppendIdnaToAscii(result, domain, domainErrors, StrictIdnaOptions);
  } else {
    AppendIdnaToUnicode(result, domain, domainErrors, StrictIdnaOptions);
  }
  errors = domainErrors | LocalPartErrors(local);
  return result;
}

}  // namespace

std::string EmailToAscii(std::string_view address, TIdnaErrors& errors) {
  return ConvertAddress<true>(address, errors);
}

std::string EmailToUnicode(std::string_view address, TIdnaErrors& errors) {
  return ConvertAddress<false>(address, errors);
}

}  // namespace PunyCode
