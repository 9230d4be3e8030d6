// Converts names both ways with the installed library and prints the results in ASCII, with
// the version of the header it was compiled against.
#include <punycode/PunyCode.h>
// The older form finds the same header.
#include <punycode/PunyCode.h>

#include <cstdio>
#include <string>

// Compiled as the consumer asked, not raised to the library's own standard.
static_assert(EXPECTED_STANDARD == 17 ? __cplusplus == 201703L : __cplusplus >= 202002L,
              "the package changed the consumer's C++ standard");

int main() {
  const std::string ascii = PunyCode::DomainToAsciiUtf8("\xF0\x9F\x92\xA9.la");
  const std::string unicode = PunyCode::Utf16ToUtf8(PunyCode::DomainToUnicode("xn--bcher-kva.de"));
  std::uint32_t length = 0;
  const PunyCode::TPunycodeStatus status = PunyCode::PunycodeEncode(1, u"\u00FC", length);
  bool same = ascii == "xn--ls8h.la" && unicode == "b\u00FCcher.de";
#if EXPECTED_STANDARD >= 20
  // A C++20 user writes UTF-8 literals as u8"...".
  same = same && PunyCode::DomainToAsciiUtf8(u8"b\u00FCcher.de") == "xn--bcher-kva.de";
#endif
  // ASCII only on the output, so the test can compare it as plain text.
  std::printf("%s %s %s %u %d.%d.%d %s\n", ascii.c_str(),
              PunyCode::DomainToAsciiUtf8(unicode).c_str(), PunyCode::PunycodeStatusName(status),
              length, PUNYCODE_VERSION_MAJOR, PUNYCODE_VERSION_MINOR, PUNYCODE_VERSION_PATCH,
              PUNYCODE_VERSION_STRING);
  return same ? 0 : 1;
}
