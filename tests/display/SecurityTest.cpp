// The display layer's internal parts: the facts of one label (whole-script and mixed-script
// confusables for one string), and, where the data folder is at hand, every code point's
// security row against IdentifierStatus.txt, IdentifierType.txt, Scripts.txt,
// ScriptExtensions.txt and the decimal digits of UnicodeData.txt, read here apart from the
// generator.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/Security.h"
#include "unicode/Nfc.h"

namespace {

using namespace PunyCode::Detail;

TLabelFacts FactsOf(std::u32string_view label) {
  TCodePoints scratch;
  return AnalyseLabel(label, scratch);
}

TEST(SecurityFacts, WholeScriptConfusablesOfOneString) {
  // Every letter of "apple" has a Cyrillic look-alike, and every letter of its Cyrillic
  // spelling a Latin one; "пример" has no Latin spelling.
  EXPECT_TRUE(Contains(FactsOf(U"apple").WholeScriptConfusables, ScriptCyrl));
  EXPECT_FALSE(Contains(FactsOf(U"apple").WholeScriptConfusables, ScriptLatn));
  EXPECT_TRUE(
      Contains(FactsOf(U"\u0430\u0440\u0440\u04CF\u0435").WholeScriptConfusables, ScriptLatn));
  EXPECT_TRUE(FactsOf(U"\u0430\u0440\u0440\u04CF\u0435").WholeScriptLatin);
  EXPECT_FALSE(Contains(FactsOf(U"\u043F\u0440\u0438\u043C\u0435\u0440").WholeScriptConfusables,
                        ScriptLatn));
  // A label of two scripts has none: it is no single-script string.
  EXPECT_TRUE(IsEmpty(FactsOf(U"p\u0430ypal").WholeScriptConfusables));
  EXPECT_FALSE(HasMixedScriptConfusable(U"p\u0430ypal"));
}

TEST(SecurityFacts, MixedScriptConfusablesOfOneString) {
  EXPECT_TRUE(HasMixedScriptConfusable(U"paypal"));  // a Cyrillic a
  EXPECT_TRUE(HasMixedScriptConfusable(U"\u043F\u0440\u0438\u043C\u0435\u0440"));
  EXPECT_FALSE(HasMixedScriptConfusable(U"123"));  // Common only
}

TEST(SecurityFacts, NfdOrdersAndDecomposes) {
  const struct {
    std::u32string Text;
    std::u32string Nfd;
  } cases[] = {
      {U"\u00E9", U"e\u0301"},
      {U"\u1E0B\u0323", U"d\u0323\u0307"},  // the mark below moves before the one above
      {U"\uD55C", U"\u1112\u1161\u11AB"},   // Hangul by algorithm
      {U"a\u0301b", U"a\u0301b"},
      {U"\u0301\u0323", U"\u0323\u0301"},  // marks with no starter before them
  };
  for (const auto& c : cases) {
    TCodePoints text;
    text.append(c.Text);
    NormalizeToNfd(text);
    EXPECT_EQ(std::u32string(text.View()), c.Nfd);
  }
}

// The figure the README quotes is the sum of the tables' sizes.
TEST(SecurityFacts, TableBytesAreTheSumOfTheTables) {
  const std::size_t sum = sizeof SecurityTop + sizeof SecurityMid + sizeof SecurityLeaf +
                          sizeof SecurityRows + sizeof ScriptSets + sizeof PrototypeTop +
                          sizeof PrototypeMid + sizeof PrototypeLeaf + sizeof Prototypes +
                          sizeof PrototypePool;
  EXPECT_EQ(sum, SecurityTableBytes);
  EXPECT_EQ(sizeof(TSecurityRow), 8u);
}

#ifdef PUNYCODE_UNICODE_DATA_DIR
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line.substr(0, line.find('#')));
  while (std::getline(in, field, ';')) {
    const std::size_t first = field.find_first_not_of(' ');
    const std::size_t last = field.find_last_not_of(' ');
    fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
  }
  return fields;
}

// Calls visit(c, fields) for each code point of each data line of a file.
template <class TVisit>
bool ForEachLine(const std::string& name, TVisit visit) {
  std::ifstream file(std::string(PUNYCODE_UNICODE_DATA_DIR) + "/" + name);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() < 2) continue;
    const std::size_t dots = fields[0].find("..");
    const auto first = static_cast<char32_t>(std::stoul(fields[0].substr(0, dots), nullptr, 16));
    const auto last =
        dots == std::string::npos
            ? first
            : static_cast<char32_t>(std::stoul(fields[0].substr(dots + 2), nullptr, 16));
    for (char32_t c = first; c <= last; ++c)
      visit(c, fields);
  }
  return true;
}

TEST(SecurityData, EveryCodePointsRowAgreesWithTheFiles) {
  std::vector<bool> allowed(0x110000);
  ASSERT_TRUE(ForEachLine("security/IdentifierStatus.txt", [&](char32_t c, const auto& fields) {
    allowed[c] = fields[1] == "Allowed";
  }));
  static const char* const Types[] = {"Not_Character", "Deprecated", "Default_Ignorable",
                                      "Not_NFKC",      "Not_XID",    "Exclusion",
                                      "Obsolete",      "Technical",  "Uncommon_Use",
                                      "Limited_Use",   "Inclusion",  "Recommended"};
  std::vector<std::uint16_t> types(0x110000, itNotCharacter);
  ASSERT_TRUE(ForEachLine("security/IdentifierType.txt", [&](char32_t c, const auto& fields) {
    std::uint16_t bits = 0;
    std::istringstream in(fields[1]);
    std::string type;
    while (in >> type) {
      for (std::size_t k = 0; k < std::size(Types); ++k)
        if (type == Types[k]) bits |= static_cast<std::uint16_t>(1u << k);
    }
    types[c] = bits;
  }));
  std::map<char32_t, int> digits;
  ASSERT_TRUE(ForEachLine("UnicodeData.txt", [&](char32_t c, const auto& fields) {
    if (fields[2] == "Nd") digits[c] = std::stoi(fields[6]);
  }));
  // Latin letters' rows name Latin, and Cyrillic ones Cyrillic (Scripts.txt's long names).
  std::vector<char> script(0x110000, 0);
  ASSERT_TRUE(ForEachLine("Scripts.txt", [&](char32_t c, const auto& fields) {
    script[c] = fields[1] == "Latin"      ? 'L'
                : fields[1] == "Cyrillic" ? 'C'
                : fields[1] == "Common"   ? '*'
                                          : 0;
  }));
  std::vector<bool> extended(0x110000);
  ASSERT_TRUE(
      ForEachLine("ScriptExtensions.txt", [&](char32_t c, const auto&) { extended[c] = true; }));
  long failures = 0;
  for (char32_t c = 0; c < 0x110000; ++c) {
    const TSecurityRow& row = SecurityRowOf(c);
    const auto digit = digits.find(c);
    const bool decimal = (row.Flags & sfDecimal) != 0;
    bool ok = ((row.Flags & sfAllowed) != 0) == allowed[c] && row.Types == types[c] &&
              decimal == (digit != digits.end()) && (!decimal || row.Digit == digit->second);
    const TScriptSet& scripts = ScriptSets[row.Scripts];
    if (!extended[c]) {
      if (script[c] == 'L') ok = ok && scripts == ScriptSetOf(ScriptLatn);
      if (script[c] == 'C') ok = ok && scripts == ScriptSetOf(ScriptCyrl);
      if (script[c] == '*') ok = ok && row.Scripts == EveryScript;
    }
    // The look-alikes' scripts hold the character's own.
    ok = ok && Intersect(ScriptSets[row.ConfusableScripts], scripts) == scripts;
    if (!ok && ++failures <= 10) ADD_FAILURE() << "U+" << std::hex << static_cast<long>(c);
  }
  EXPECT_EQ(failures, 0);
}
#endif

}  // namespace
