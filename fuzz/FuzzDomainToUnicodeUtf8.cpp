// Fuzz target of DomainToUnicodeUtf8. Input: the name's bytes.
#include "FuzzSupport.h"

using namespace PunyCodeFuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const std::string unicode = PunyCode::DomainToUnicodeUtf8(source);
  const std::vector<std::string> labels = SplitLabels<char>(source);
  std::vector<std::string> unicodeLabels;
  for (const auto& label : labels) {
    unicodeLabels.push_back(ExpectedUnicodeLabelUtf8(label));
    std::string decoded;
    if (!DecodeCanonicalAceUtf8(label, decoded)) continue;
    // Valid UTF-8 with no full stop, zero byte or ASCII beyond the basic part.
    FUZZ_REQUIRE(PunyCode::FindInvalidUtf8(decoded) == std::string_view::npos);
    const std::size_t delimiter = label.rfind('-');
    // In "xn--abc-xyz" the last "-" is at 7, giving 3 basic chars; in "xn--xyz" it is at 3, inside
    // the prefix, giving 0.
    const std::size_t basic = delimiter > 4 ? delimiter - 4 : 0;
    std::size_t ascii = 0;
    for (char c : decoded) {
      FUZZ_REQUIRE(c != 0 && c != '.');
      if (static_cast<unsigned char>(c) < 0x80) ++ascii;
    }
    // Every byte of a multi-byte UTF-8 sequence is at least 0x80, so the count covers ASCII
    // characters alone; being below the size, it proves a non-ASCII character.
    FUZZ_REQUIRE(ascii == basic && ascii < decoded.size());
  }
  FUZZ_REQUIRE(unicode == JoinLabels(unicodeLabels));
  std::string appended = "kept";
  PunyCode::AppendDomainToUnicodeUtf8(appended, source);
  FUZZ_REQUIRE(appended == "kept" + unicode);

  // Only the part before the first zero byte is compared, or the whole source if there is none.
  const std::string_view name = source.substr(0, source.find('\0'));
  if (IsAscii(name))
    FUZZ_REQUIRE(EqualIgnoringAsciiCase(PunyCode::DomainToAsciiUtf8(unicode), name));
  return 0;
}
