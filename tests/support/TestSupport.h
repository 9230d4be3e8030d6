// Helpers shared by the library's tests: the RFC 3492 sample table and small builders.
#ifndef PUNYCODE_TESTS_TESTSUPPORT_H
#define PUNYCODE_TESTS_TESTSUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

namespace PunyCodeTest {

// One sample of RFC 3492 section 7.1: its code points, their case marks, and its text.
struct TSample {
  std::string Name;
  std::u16string Units;
  std::vector<std::uint8_t> Flags;
  std::string Text;
};

// Reads tests/data/rfc3492-samples.tsv; throws when the file is missing or malformed,
// so a lost data file fails the tests instead of skipping them.
std::vector<TSample> LoadRfcSamples();

// The units as the decoder gives them back when the encoder was given flags: basic
// letters take the case of their flag.
std::u16string ApplyFlagsToBasicLetters(const std::u16string& units,
                                        const std::vector<std::uint8_t>& flags);

// Encodes / decodes in two calls, measure then write, checking on the way that the
// measurement and the write agree and that nothing is written past the buffer. Returns
// the status of the measurement, or of the write when the measurement succeeded.
struct TEncoded {
  int Status;
  std::string Text;
};
struct TDecoded {
  int Status;
  std::u16string Units;
  std::vector<std::uint8_t> Flags;
};
TEncoded EncodeChecked(const std::u16string& units, const std::uint8_t* flags = nullptr);
TDecoded DecodeChecked(const std::string& text, bool withFlags = false);

}  // namespace PunyCodeTest

#endif  // PUNYCODE_TESTS_TESTSUPPORT_H
