// NormalizationTest.txt for NFC: on every line c2 = NFC(c1) = NFC(c2) = NFC(c3) and
// c4 = NFC(c4) = NFC(c5); every code point that its part 1 does not list is its own NFC;
// IsNfc(x) holds exactly when NFC(x) = x, and IsNfcQuick(x) only when IsNfc(x) does. And for
// NFD: c3 = NFD(c1) = NFD(c2) = NFD(c3), c5 = NFD(c4) = NFD(c5), the rest its own NFD.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFiles.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace {

using namespace PunyCode::Detail;

std::u32string Nfc(std::u32string_view text, std::u32string_view prefix = {}) {
  TCodePoints buffer;
  buffer.append(prefix);
  buffer.append(text);
  NormalizeToNfc(buffer, prefix.size());
  return std::u32string(buffer.View(prefix.size(), buffer.size()));
}

std::string Hex(std::u32string_view text) {
  std::ostringstream out;
  out << std::hex << std::uppercase;
  for (const char32_t c : text)
    out << static_cast<std::uint32_t>(c) << ' ';
  return out.str();
}

TEST(NormalizationConformance, EveryLineAndEveryCodePoint) {
  std::ifstream file(DataFiles::PathOf("NormalizationTest.txt"));
  ASSERT_TRUE(file) << "cannot read " << DataFiles::PathOf("NormalizationTest.txt");
  std::vector<bool> inPart1(DataFiles::CodePointCount);
  std::string line, part;
  long lines = 0, failures = 0, checks = 0;
  auto expectNfc = [&](std::u32string_view text, std::u32string_view expected, int column,
                       int column2) {
    ++checks;
    const std::u32string nfc = Nfc(text);
    // The same after a prefix that the offset leaves out: a singleton that NFC would change.
    const std::u32string shifted = Nfc(text, U"\u212B");
    const bool isNfc = IsNfc(text);
    const bool quick = IsNfcQuick(text);
    if (nfc == expected && shifted == expected && isNfc == (nfc == text) && (!quick || isNfc)) {
      return;
    }
    if (++failures <= 10) {
      ADD_FAILURE() << "line " << line << ": NFC(c" << column << ") = " << Hex(nfc)
                    << "after a prefix " << Hex(shifted) << "instead of c" << column2 << " = "
                    << Hex(expected) << "(IsNfc " << isNfc << ", IsNfcQuick " << quick << ")";
    }
  };
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      part = line.substr(0, line.find(' '));
      continue;
    }
    std::vector<std::u32string> c(1);  // c[1] .. c[5], as the file numbers them
    std::stringstream fields(line.substr(0, line.find('#')));
    std::string field;
    while (std::getline(fields, field, ';') && c.size() < 6) {
      c.push_back(DataFiles::CodePointsOf(field));
    }
    ASSERT_EQ(c.size(), 6u) << line;
    ++lines;
    if (part == "@Part1" && c[1].size() == 1) inPart1[c[1][0]] = true;
    for (const int column : {1, 2, 3})
      expectNfc(c[column], c[2], column, 2);
    for (const int column : {4, 5})
      expectNfc(c[column], c[4], column, 4);
  }
  EXPECT_GT(lines, 19000);

  long others = 0;
  for (char32_t x = 0; x < DataFiles::CodePointCount; ++x) {
    if (inPart1[x]) continue;
    ++others;
    const std::u32string_view text(&x, 1);
    expectNfc(text, text, 1, 1);
  }
  EXPECT_EQ(failures, 0);
  std::printf(
      "NormalizationTest.txt: %ld lines, %ld code points outside part 1, %ld checks, "
      "%ld failures\n",
      lines, others, checks, failures);
}

std::u32string Nfd(std::u32string_view text, std::u32string_view prefix = {}) {
  TCodePoints buffer;
  buffer.append(prefix);
  buffer.append(text);
  NormalizeToNfd(buffer, prefix.size());
  return std::u32string(buffer.View(prefix.size(), buffer.size()));
}

TEST(NormalizationConformance, NfdOnEveryLineAndEveryCodePoint) {
  std::ifstream file(DataFiles::PathOf("NormalizationTest.txt"));
  ASSERT_TRUE(file) << "cannot read " << DataFiles::PathOf("NormalizationTest.txt");
  std::vector<bool> inPart1(DataFiles::CodePointCount);
  std::string line, part;
  long lines = 0, failures = 0;
  auto expectNfd = [&](std::u32string_view text, std::u32string_view expected, int column) {
    const std::u32string nfd = Nfd(text);
    // After a prefix that the offset leaves out: a starter that decomposes.
    const std::u32string shifted = Nfd(text, U"\u00E9");
    if (nfd == expected && shifted == expected) return;
    if (++failures <= 10) {
      ADD_FAILURE() << "line " << line << ": NFD(c" << column << ") = " << Hex(nfd)
                    << "after a prefix " << Hex(shifted) << "instead of " << Hex(expected);
    }
  };
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      part = line.substr(0, line.find(' '));
      continue;
    }
    std::vector<std::u32string> c(1);
    std::stringstream fields(line.substr(0, line.find('#')));
    std::string field;
    while (std::getline(fields, field, ';') && c.size() < 6) {
      c.push_back(DataFiles::CodePointsOf(field));
    }
    ASSERT_EQ(c.size(), 6u) << line;
    ++lines;
    if (part == "@Part1" && c[1].size() == 1) inPart1[c[1][0]] = true;
    for (const int column : {1, 2, 3})
      expectNfd(c[column], c[3], column);
    for (const int column : {4, 5})
      expectNfd(c[column], c[5], column);
  }
  EXPECT_GT(lines, 19000);
  for (char32_t x = 0; x < DataFiles::CodePointCount; ++x) {
    if (inPart1[x]) continue;
    const std::u32string_view text(&x, 1);
    expectNfd(text, text, 1);
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
