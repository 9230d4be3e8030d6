// Converts names both ways with the installed library and prints the results in ASCII.
#include <PunyCode.h>

#include <cstdio>
#include <string>

int main() {
  const std::string ascii = PunyCode::DomainToAsciiUtf8("\xF0\x9F\x92\xA9.la");
  const std::string unicode = PunyCode::Utf16ToUtf8(PunyCode::DomainToUnicode("xn--bcher-kva.de"));
  std::uint32_t length = 0;
  const PunyCode::TPunycodeStatus status = PunyCode::PunycodeEncode(1, u"\u00FC", length);
  // ASCII only on the output, so the test can compare it as plain text.
  std::printf("%s %s %s %u\n", ascii.c_str(), PunyCode::DomainToAsciiUtf8(unicode).c_str(),
              PunyCode::PunycodeStatusName(status), length);
  return ascii == "xn--ls8h.la" && unicode == "b\u00FCcher.de" ? 0 : 1;
}
