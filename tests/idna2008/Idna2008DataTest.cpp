// Every code point's IDNA2008 derived property and context script against Idna2008.txt and
// Scripts.txt, as DataFiles.cpp reads them apart from the table generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "unicode/Idna2008Data.h"

namespace {

using namespace PunyCode::Detail;
using DataFiles::CodePointCount;

std::vector<std::uint8_t> Values(const char* file, const std::map<std::string, std::uint8_t>& codes,
                                 std::uint8_t otherwise) {
  std::vector<DataFiles::TLine> lines;
  EXPECT_TRUE(DataFiles::ReadLines(file, lines)) << "cannot read " << DataFiles::PathOf(file);
  return DataFiles::ValuesOf(lines, "", [&](const std::string& value) {
    const auto found = codes.find(value);
    return found == codes.end() ? otherwise : found->second;
  });
}

TEST(Idna2008Data, DerivedPropertyOfEveryCodePoint) {
  const auto expected = Values("idna/Idna2008.txt",
                               {{"PVALID", icPvalid},
                                {"CONTEXTJ", icContextJ},
                                {"CONTEXTO", icContextO},
                                {"DISALLOWED", icDisallowed},
                                {"UNASSIGNED", icUnassigned}},
                               0xFE);
  ASSERT_EQ(expected.size(), CodePointCount);
  long wrong = 0;
  for (char32_t c = 0; c < CodePointCount; ++c) {
    // Surrogates are UNASSIGNED in the file; they stand for ill-formed input here.
    const std::uint8_t want = c >= 0xD800 && c <= 0xDFFF ? std::uint8_t{icDisallowed} : expected[c];
    if (Idna2008CategoryOf(c) != want && ++wrong <= 8) {
      ADD_FAILURE() << "U+" << std::hex << unsigned(c) << ": " << int(Idna2008CategoryOf(c))
                    << " instead of " << int(want);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Idna2008CategoryOf(0x110000), icDisallowed);
  EXPECT_EQ(Idna2008CategoryOf(0xFFFFFFFF), icDisallowed);
}

TEST(Idna2008Data, ContextScriptOfEveryCodePoint) {
  const auto expected = Values("Scripts.txt",
                               {{"Greek", csGreek},
                                {"Hebrew", csHebrew},
                                {"Hiragana", csHiragana},
                                {"Katakana", csKatakana},
                                {"Han", csHan}},
                               csOther);
  ASSERT_EQ(expected.size(), CodePointCount);
  long wrong = 0;
  for (char32_t c = 0; c < CodePointCount; ++c) {
    const std::uint8_t want = expected[c] == 0xFF ? std::uint8_t{csOther} : expected[c];
    if (ContextScriptOf(c) != want && ++wrong <= 8) {
      ADD_FAILURE() << "U+" << std::hex << unsigned(c) << ": " << int(ContextScriptOf(c))
                    << " instead of " << int(want);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ContextScriptOf(0xFFFFFFFF), csOther);
}

}  // namespace
