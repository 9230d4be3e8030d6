// Fuzz target of DomainToAscii. Input: the name as little-endian 16-bit units.
#include "FuzzSupport.h"

namespace {

using namespace PunyCodeFuzz;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzReader reader(data, size);
  std::u16string source;
  while (reader.Remaining() >= 2)
    source.push_back(static_cast<char16_t>(reader.Value(2)));

  const std::string ascii = PunyCode::DomainToAscii(source);
  const std::vector<std::u16string> labels = SplitLabels<char16_t>(source);
  std::vector<std::string> asciiLabels;
  for (const auto& label : labels)
    asciiLabels.push_back(ExpectedAsciiLabel(label));
  FUZZ_REQUIRE(ascii == JoinLabels(asciiLabels));

  // Back to Unicode: every label comes back except an ASCII label that is itself the
  // canonical form of another, which comes back decoded.
  const std::u16string back = PunyCode::DomainToUnicode(ascii);
  std::vector<std::u16string> backLabels;
  bool plainRoundTrip = true;
  std::string text;
  std::u16string decoded;
  for (std::size_t l = 0; l < labels.size(); ++l) {
    backLabels.push_back(ExpectedUnicodeLabel(asciiLabels[l]));
    if (HasNonAscii(labels[l]))
      plainRoundTrip = plainRoundTrip && EncodeLabel(labels[l], text);
    else
      plainRoundTrip = plainRoundTrip && !DecodeCanonicalAce(asciiLabels[l], decoded);
  }
  FUZZ_REQUIRE(back == JoinLabels(backLabels));
  if (plainRoundTrip) FUZZ_REQUIRE(back == JoinLabels(labels));
  return 0;
}
