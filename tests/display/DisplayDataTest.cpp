// Every line of confusables.txt: the skeleton of a character that has no canonical
// decomposition and is not default ignorable is the NFD of its prototype. The decompositions
// are read from UnicodeData.txt here, apart from the table generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;

std::u32string CodePointsOf(const std::string& field) {
  std::u32string out;
  std::istringstream in(field);
  std::string hex;
  while (in >> hex)
    out += static_cast<char32_t>(std::stoul(hex, nullptr, 16));
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line.substr(0, line.find('#')));
  while (std::getline(in, field, ';'))
    fields.push_back(field);
  return fields;
}

struct TDecompositions {
  std::map<char32_t, std::u32string> Canonical;
  std::map<char32_t, int> Classes;

  void Decompose(char32_t c, std::u32string& out) const {
    if (c >= 0xAC00 && c < 0xAC00 + 11172) {
      const char32_t s = c - 0xAC00;
      out += static_cast<char32_t>(0x1100 + s / 588);
      out += static_cast<char32_t>(0x1161 + s % 588 / 28);
      if (s % 28 != 0) out += static_cast<char32_t>(0x11A7 + s % 28);
      return;
    }
    const auto found = Canonical.find(c);
    if (found == Canonical.end()) {
      out += c;
      return;
    }
    for (const char32_t d : found->second)
      Decompose(d, out);
  }
  int ClassOf(char32_t c) const {
    const auto found = Classes.find(c);
    return found == Classes.end() ? 0 : found->second;
  }
  std::u32string Nfd(const std::u32string& text) const {
    std::u32string out;
    for (const char32_t c : text)
      Decompose(c, out);
    for (std::size_t j = 0; j < out.size();) {
      std::size_t k = j;
      while (k < out.size() && ClassOf(out[k]) != 0)
        ++k;
      std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(j),
                       out.begin() + static_cast<std::ptrdiff_t>(k),
                       [&](char32_t a, char32_t b) { return ClassOf(a) < ClassOf(b); });
      j = k + 1;
    }
    return out;
  }
};

TEST(DisplayData, EveryConfusablesLineGivesTheSkeletonOfItsPrototype) {
  const std::string folder = PUNYCODE_UNICODE_DATA_DIR;
  TDecompositions data;
  std::ifstream unicodeData(folder + "/UnicodeData.txt");
  ASSERT_TRUE(unicodeData) << "UnicodeData.txt cannot be read";
  std::string line;
  while (std::getline(unicodeData, line)) {
    const std::vector<std::string> fields = Fields(line);
    const char32_t c = CodePointsOf(fields[0])[0];
    if (fields[3] != "0") data.Classes[c] = std::stoi(fields[3]);
    if (!fields[5].empty() && fields[5][0] != '<') data.Canonical[c] = CodePointsOf(fields[5]);
  }
  std::ifstream confusables(folder + "/security/confusables.txt");
  ASSERT_TRUE(confusables) << "confusables.txt cannot be read";
  std::size_t checked = 0;
  std::size_t skipped = 0;
  while (std::getline(confusables, line)) {
    if (line.empty() || !std::isxdigit(static_cast<unsigned char>(line[0]))) continue;
    const std::vector<std::string> fields = Fields(line);
    const std::u32string source = CodePointsOf(fields[0]);
    const std::string skeleton = Skeleton(Utf32ToUtf8(source));
    if (data.Canonical.count(source[0]) != 0 || (source[0] >= 0xAC00 && source[0] < 0xD7A4) ||
        skeleton.empty()) {
      ++skipped;
      continue;
    }
    EXPECT_EQ(skeleton, Utf32ToUtf8(data.Nfd(CodePointsOf(fields[1])))) << line;
    ++checked;
  }
  EXPECT_GT(checked, 5000u);
  EXPECT_LT(skipped, 1100u);  // precomposed letters, Hangul syllables, ignorables
}

}  // namespace
