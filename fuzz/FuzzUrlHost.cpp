// Fuzz target of the URL host parser. Input: the host's bytes.
//
// Beyond not crashing: a failed host gives ""; a valid one gives ASCII without forbidden
// domain code points, which is itself a valid host that serialises to itself, and whose
// Unicode form is valid and serialises back to the same ASCII; a name without "%" that is no
// address is IDNA's ASCII form of it.
#include <string>
#include <string_view>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace PunyCode;
  const std::string_view host(reinterpret_cast<const char*>(data), size);
  bool valid = true;
  const std::string ascii = UrlHostToAscii(host, valid);
  bool unicodeValid = !valid;
  const std::string unicode = UrlHostToUnicode(host, unicodeValid);
  FUZZ_REQUIRE(unicodeValid == valid);
  if (!valid) {
    FUZZ_REQUIRE(ascii.empty() && unicode.empty());
    return 0;
  }
  FUZZ_REQUIRE(!ascii.empty() && PunyCodeFuzz::IsAscii(ascii));
  const bool address = ascii.front() == '[';
  for (const char c : ascii) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_REQUIRE(byte > 0x20 && byte != 0x7F);
    if (!address)
      FUZZ_REQUIRE(std::string_view("#%/:<>?@[\\]^|").find(c) == std::string_view::npos);
  }
  // A name without percent-encoding is what IDNA makes of it.
  if (!address && host.find('%') == std::string_view::npos &&
      !(ascii.back() >= '0' && ascii.back() <= '9')) {
    PunyCode::TIdnaErrors errors = 0;
    FUZZ_REQUIRE(IdnaToAscii(host, errors) == ascii && errors == 0);
  }
  bool again = false;
  FUZZ_REQUIRE(UrlHostToAscii(ascii, again) == ascii && again);
  FUZZ_REQUIRE(FindInvalidUtf8(unicode) == std::string_view::npos);
  FUZZ_REQUIRE(UrlHostToAscii(unicode, again) == ascii && again);
  return 0;
}
