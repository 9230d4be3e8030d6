// Every code point, and values beyond U+10FFFF, against the Unicode data files as read by
// DataFiles.cpp: the IDNA status and mapping, the Bidi class, the joining type, the
// canonical combining class, whether it is a mark, and the NFC quick check.
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFiles.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace {

using namespace PunyCode::Detail;
using DataFiles::CodePointCount;

constexpr char32_t Beyond[] = {0x110000,   0x110001,   0x1FFFFF,   0x200000,
                               0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};

// Counts the code points whose answer differs from the file's and keeps the first few.
class TMismatches {
 public:
  template <class TValue>
  void Check(char32_t c, const TValue& expected, const TValue& actual) {
    ++FChecked;
    if (expected == actual) return;
    if (++FCount <= 8) {
      FFirst << " U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(c) << ": "
             << std::dec << testing::PrintToString(actual) << " instead of "
             << testing::PrintToString(expected) << ";";
    }
  }
  void Report(const char* what) const {
    EXPECT_EQ(FCount, 0) << what << ":" << FFirst.str();
    std::printf("%s: %ld values checked, %ld wrong\n", what, FChecked, FCount);
  }

 private:
  long FChecked = 0;
  long FCount = 0;
  std::ostringstream FFirst;
};

std::vector<DataFiles::TLine> Read(const char* name) {
  std::vector<DataFiles::TLine> lines;
  EXPECT_TRUE(DataFiles::ReadLines(name, lines)) << "cannot read " << DataFiles::PathOf(name);
  return lines;
}

// The code of a value, or a failure for a value that the test does not know.
std::uint8_t CodeOf(const std::map<std::string, std::uint8_t>& codes, const std::string& value) {
  const auto found = codes.find(value);
  if (found != codes.end()) return found->second;
  ADD_FAILURE() << "unknown value " << value;
  return 0xFE;
}

TEST(CodePointConformance, IdnaMappingTable) {
  const auto lines = Read("idna/IdnaMappingTable.txt");
  ASSERT_FALSE(lines.empty());
  const std::map<std::string, std::uint8_t> statuses = {{"valid", isValid},
                                                        {"mapped", isMapped},
                                                        {"deviation", isDeviation},
                                                        {"ignored", isIgnored},
                                                        {"disallowed", isDisallowed}};
  std::vector<bool> listed(CodePointCount);
  TMismatches status, mapping, coverage;
  for (const DataFiles::TLine& line : lines) {
    const auto expected = static_cast<TIdnaStatus>(CodeOf(statuses, line.Fields.at(0)));
    const std::u32string replacement =
        line.Fields.size() > 1 ? DataFiles::CodePointsOf(line.Fields[1]) : U"";
    for (char32_t c = line.First; c <= line.Last; ++c) {
      coverage.Check(c, false, static_cast<bool>(listed[c]));
      listed[c] = true;
      const TIdnaMapping actual = IdnaMappingOf(c);
      status.Check(c, expected, actual.Status);
      status.Check(c, expected, CharPropsOf(c).Status);
      const bool replaced = expected == isMapped || expected == isDeviation;
      mapping.Check(c, replaced ? replacement : std::u32string(), std::u32string(actual.Mapping));
    }
  }
  for (char32_t c = 0; c < CodePointCount; ++c)
    coverage.Check(c, true, static_cast<bool>(listed[c]));
  for (const char32_t c : Beyond) {
    status.Check(c, isDisallowed, IdnaMappingOf(c).Status);
    status.Check(c, isDisallowed, CharPropsOf(c).Status);
    mapping.Check(c, std::u32string(), std::u32string(IdnaMappingOf(c).Mapping));
  }
  status.Report("IDNA status");
  mapping.Report("IDNA mapping");
  coverage.Report("code points listed once");
}

TEST(CodePointConformance, BidiClass) {
  const std::map<std::string, std::uint8_t> classes = {{"L", bcL},
                                                       {"Left_To_Right", bcL},
                                                       {"R", bcR},
                                                       {"Right_To_Left", bcR},
                                                       {"AL", bcAL},
                                                       {"Arabic_Letter", bcAL},
                                                       {"AN", bcAN},
                                                       {"EN", bcEN},
                                                       {"ES", bcES},
                                                       {"CS", bcCS},
                                                       {"ET", bcET},
                                                       {"European_Terminator", bcET},
                                                       {"ON", bcON},
                                                       {"BN", bcBN},
                                                       {"Boundary_Neutral", bcBN},
                                                       {"NSM", bcNSM},
                                                       {"B", bcOther},
                                                       {"S", bcOther},
                                                       {"WS", bcOther},
                                                       {"LRE", bcOther},
                                                       {"LRO", bcOther},
                                                       {"RLE", bcOther},
                                                       {"RLO", bcOther},
                                                       {"PDF", bcOther},
                                                       {"LRI", bcOther},
                                                       {"RLI", bcOther},
                                                       {"FSI", bcOther},
                                                       {"PDI", bcOther}};
  const auto values = DataFiles::ValuesOf(Read("extracted/DerivedBidiClass.txt"), "",
                                          [&](const std::string& v) { return CodeOf(classes, v); });
  TMismatches bidi;
  for (char32_t c = 0; c < CodePointCount; ++c) {
    bidi.Check(c, values[c], static_cast<std::uint8_t>(CharPropsOf(c).Bidi));
  }
  for (const char32_t c : Beyond)
    bidi.Check(c, bcL, CharPropsOf(c).Bidi);
  bidi.Report("Bidi class");
}

TEST(CodePointConformance, JoiningType) {
  const std::map<std::string, std::uint8_t> types = {
      {"U", jtNonJoining}, {"Non_Joining", jtNonJoining}, {"L", jtLeft},   {"R", jtRight},
      {"D", jtDual},       {"T", jtTransparent},          {"C", jtCausing}};
  const auto values = DataFiles::ValuesOf(Read("extracted/DerivedJoiningType.txt"), "",
                                          [&](const std::string& v) { return CodeOf(types, v); });
  TMismatches joining;
  for (char32_t c = 0; c < CodePointCount; ++c) {
    joining.Check(c, values[c], static_cast<std::uint8_t>(CharPropsOf(c).Joining));
  }
  for (const char32_t c : Beyond)
    joining.Check(c, jtNonJoining, CharPropsOf(c).Joining);
  joining.Report("joining type");
}

TEST(CodePointConformance, CombiningClassAndMarks) {
  const auto classes = DataFiles::ValuesOf(
      Read("extracted/DerivedCombiningClass.txt"), "", [](const std::string& value) {
        return static_cast<std::uint8_t>(value == "Not_Reordered" ? 0 : std::stoi(value));
      });
  const auto marks = DataFiles::ValuesOf(
      Read("extracted/DerivedGeneralCategory.txt"), "", [](const std::string& category) {
        return static_cast<std::uint8_t>(category == "Mn" || category == "Mc" || category == "Me");
      });
  TMismatches combining, mark;
  for (char32_t c = 0; c < CodePointCount; ++c) {
    const TCharProps props = CharPropsOf(c);
    combining.Check(c, classes[c], props.CombiningClass);
    mark.Check(c, marks[c] == 1, props.IsMark);  // unlisted: Cn
  }
  for (const char32_t c : Beyond) {
    combining.Check(c, std::uint8_t{0}, CharPropsOf(c).CombiningClass);
    mark.Check(c, false, CharPropsOf(c).IsMark);
  }
  combining.Report("combining class");
  mark.Report("mark");
}

TEST(CodePointConformance, NfcQuickCheck) {
  const auto values = DataFiles::ValuesOf(
      Read("DerivedNormalizationProps.txt"), "NFC_QC", [](const std::string& value) {
        return static_cast<std::uint8_t>(value == "Y" || value == "Yes");
      });
  TMismatches quick;
  for (char32_t c = 0; c < CodePointCount; ++c) {
    quick.Check(c, values[c] == 1, IsNfcQuick(std::u32string_view(&c, 1)));
  }
  for (const char32_t c : Beyond)
    quick.Check(c, true, IsNfcQuick(std::u32string_view(&c, 1)));
  quick.Report("NFC quick check");
}

}  // namespace
