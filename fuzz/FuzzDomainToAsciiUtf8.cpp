// Fuzz target of DomainToAsciiUtf8. Input: the name's bytes.
#include "FuzzSupport.h"

namespace {

using namespace PunyCodeFuzz;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const std::string ascii = PunyCode::DomainToAsciiUtf8(source);
  const std::vector<std::string> labels = SplitLabels<char>(source);
  std::vector<std::string> asciiLabels;
  for (const auto& label : labels)
    asciiLabels.push_back(ExpectedAsciiLabelUtf8(label));
  FUZZ_REQUIRE(ascii == JoinLabels(asciiLabels));

  // Copied labels come back byte for byte, encoded ones decoded; only an ASCII label that
  // is itself the canonical form of another comes back as that other.
  std::string appended = "kept";
  PunyCode::AppendDomainToAsciiUtf8(appended, source);
  FUZZ_REQUIRE(appended == "kept" + ascii);
  const std::string back = PunyCode::DomainToUnicodeUtf8(ascii);
  std::vector<std::string> backLabels;
  bool plainRoundTrip = true;
  std::string decoded;
  for (std::size_t l = 0; l < labels.size(); ++l) {
    backLabels.push_back(ExpectedUnicodeLabelUtf8(asciiLabels[l]));
    if (asciiLabels[l] == labels[l])
      plainRoundTrip = plainRoundTrip && !DecodeCanonicalAceUtf8(labels[l], decoded);
  }
  FUZZ_REQUIRE(back == JoinLabels(backLabels));
  if (plainRoundTrip) FUZZ_REQUIRE(back == JoinLabels(labels));
  return 0;
}
