// The test programs' shared helpers: the RFC sample table and checked codec calls.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <punycode/PunyCode.h>

namespace PunyCodeTest {

using namespace PunyCode;

std::vector<TSample> LoadRfcSamples() {
  const std::string path = std::string(PUNYCODE_TEST_DATA_DIR) + "/rfc3492-samples.tsv";
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path);
  std::vector<TSample> samples;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TSample sample;
    std::string points;
    if (!std::getline(fields, sample.Name, '\t') || !std::getline(fields, points, '\t') ||
        !std::getline(fields, sample.Text)) {
      throw std::runtime_error("malformed sample line: " + line);
    }
    std::istringstream tokens(points);
    for (std::string token; tokens >> token;) {
      if (token.size() < 3 || (token[0] != 'U' && token[0] != 'u') || token[1] != '+') {
        throw std::runtime_error("malformed code point: " + token);
      }
      sample.Flags.push_back(token[0] == 'U' ? 1 : 0);
      sample.Units += static_cast<char16_t>(std::stoul(token.substr(2), nullptr, 16));
    }
    samples.push_back(sample);
  }
  if (samples.size() != 19) throw std::runtime_error("expected the 19 samples A to S");
  return samples;
}

std::u16string ApplyFlagsToBasicLetters(const std::u16string& units,
                                        const std::vector<std::uint8_t>& flags) {
  std::u16string result = units;
  for (std::size_t j = 0; j < result.size(); ++j) {
    char16_t& c = result[j];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (letter) c = flags[j] != 0 ? (c & ~0x20) : (c | 0x20);
  }
  return result;
}

namespace {
constexpr char Canary = '\x7F';
}

TEncoded EncodeChecked(const std::u16string& units, const std::uint8_t* flags) {
  const auto length = static_cast<std::uint32_t>(units.size());
  std::uint32_t measured = 12345;
  const TPunycodeStatus status = PunycodeEncode(length, units.data(), measured, nullptr, flags);
  if (status != pcSuccess) {
    EXPECT_EQ(measured, 12345u) << "length changed on failure";
    return {status, {}};
  }
  std::string buffer(measured + 8, Canary);
  std::uint32_t written = measured;
  const TPunycodeStatus writeStatus =
      PunycodeEncode(length, units.data(), written, buffer.data(), flags);
  EXPECT_EQ(writeStatus, pcSuccess);
  EXPECT_EQ(written, measured) << "measured and written lengths differ";
  EXPECT_EQ(buffer.substr(measured), std::string(8, Canary)) << "written past the capacity";
  return {writeStatus, buffer.substr(0, written)};
}

TDecoded DecodeChecked(const std::string& text, bool withFlags) {
  const auto length = static_cast<std::uint32_t>(text.size());
  std::vector<std::uint8_t> measuredFlags(text.size() + 8, 0x55);
  std::uint32_t measured = 12345;
  const TPunycodeStatus status = PunycodeDecode(length, text.data(), measured, nullptr,
                                                withFlags ? measuredFlags.data() : nullptr);
  if (status != pcSuccess) {
    EXPECT_EQ(measured, 12345u) << "count changed on failure";
    return {status, {}, {}};
  }
  std::u16string buffer(measured + 8, u'\x7F');
  std::vector<std::uint8_t> flags(measured + 8, 0x55);
  std::uint32_t written = measured;
  const TPunycodeStatus writeStatus = PunycodeDecode(length, text.data(), written, buffer.data(),
                                                     withFlags ? flags.data() : nullptr);
  EXPECT_EQ(writeStatus, pcSuccess);
  EXPECT_EQ(written, measured) << "measured and written counts differ";
  EXPECT_EQ(buffer.substr(measured), std::u16string(8, u'\x7F')) << "written past the capacity";
  TDecoded result{writeStatus, buffer.substr(0, written), {}};
  if (withFlags) {
    EXPECT_EQ(std::vector<std::uint8_t>(flags.begin() + measured, flags.end()),
              std::vector<std::uint8_t>(8, 0x55))
        << "flags written past the decoded positions";
    result.Flags.assign(flags.begin(), flags.begin() + measured);
    EXPECT_EQ(result.Flags,
              std::vector<std::uint8_t>(measuredFlags.begin(), measuredFlags.begin() + measured))
        << "measuring mode gave other flags";
  }
  return result;
}

}  // namespace PunyCodeTest
