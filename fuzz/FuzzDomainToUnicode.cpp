// Fuzz target of DomainToUnicode. Input: the name's bytes.
#include "FuzzSupport.h"

using namespace PunyCodeFuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const std::u16string unicode = PunyCode::DomainToUnicode(source);
  const std::vector<std::string> labels = SplitLabels<char>(source);
  std::vector<std::u16string> unicodeLabels;
  for (const auto& label : labels) {
    unicodeLabels.push_back(ExpectedUnicodeLabel(label));
    std::u16string units;
    if (!DecodeCanonicalAce(label, units)) continue;
    // A decoded label smuggles in no full stop, zero unit or ASCII beyond its basic part.
    const std::size_t delimiter = label.rfind('-');
    const std::size_t basic = delimiter > 4 ? delimiter - 4 : 0;
    std::size_t ascii = 0;
    for (char16_t unit : units) {
      FUZZ_REQUIRE(unit != 0 && unit != u'.');
      if (unit < 0x80) ++ascii;
    }
    FUZZ_REQUIRE(ascii == basic && ascii < units.size());
  }
  FUZZ_REQUIRE(unicode == JoinLabels(unicodeLabels));

  // An ASCII name comes back through DomainToAscii, its letters perhaps in another case.
  const std::string_view name = source.substr(0, source.find('\0'));
  if (IsAscii(name)) FUZZ_REQUIRE(EqualIgnoringAsciiCase(PunyCode::DomainToAscii(unicode), name));
  return 0;
}
