// Fuzz target of the e-mail routines. Input: the address's bytes.
//
// Beyond not crashing: everything up to the last "@" comes out byte for byte, and the rest
// is what IDNA makes of the domain, with the same errors beside the e-mail bits; an address
// without "@" comes back whole. An address converted without errors converts to itself.
#include <string>
#include <string_view>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace PunyCode;
  const std::string_view address(reinterpret_cast<const char*>(data), size);
  constexpr TIdnaErrors EmailBits = ieLocalPart | ieSmtpUtf8;
  TIdnaErrors asciiErrors = 0;
  const std::string ascii = EmailToAscii(address, asciiErrors);
  TIdnaErrors unicodeErrors = 0;
  const std::string unicode = EmailToUnicode(address, unicodeErrors);
  FUZZ_REQUIRE((asciiErrors & EmailBits) == (unicodeErrors & EmailBits));
  const std::size_t at = address.rfind('@');
  if (at == std::string_view::npos) {
    FUZZ_REQUIRE(ascii == address && unicode == address && asciiErrors == ieLocalPart);
    return 0;
  }
  const std::string_view kept = address.substr(0, at + 1);
  FUZZ_REQUIRE(std::string_view(ascii).substr(0, kept.size()) == kept);
  FUZZ_REQUIRE(std::string_view(unicode).substr(0, kept.size()) == kept);
  const std::string_view domain = address.substr(at + 1);
  if (!(domain.size() >= 2 && domain.front() == '[' && domain.back() == ']')) {
    TIdnaErrors errors = 0;
    FUZZ_REQUIRE(ascii.substr(kept.size()) == IdnaToAscii(domain, errors, StrictIdnaOptions));
    FUZZ_REQUIRE(errors == (asciiErrors & ~EmailBits));
    FUZZ_REQUIRE(unicode.substr(kept.size()) == IdnaToUnicode(domain, errors, StrictIdnaOptions));
    FUZZ_REQUIRE(errors == (unicodeErrors & ~EmailBits));
  }
  if (asciiErrors == 0) {
    TIdnaErrors again = 0;
    FUZZ_REQUIRE(EmailToAscii(ascii, again) == ascii && again == 0);
  }
  return 0;
}
