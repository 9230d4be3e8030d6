// Reading the Unicode data files that the conformance tests check against.
#include "DataFiles.h"

#include <fstream>
#include <sstream>

namespace DataFiles {
namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> fields;
  std::stringstream stream(text);
  std::string field;
  while (std::getline(stream, field, ';'))
    fields.push_back(Trim(field));
  return fields;
}

}  // namespace

std::string PathOf(const std::string& name) {
  return std::string(PUNYCODE_UNICODE_DATA_DIR) + "/" + name;
}

bool ReadLines(const std::string& name, std::vector<TLine>& lines) {
  std::ifstream file(PathOf(name));
  if (!file) return false;
  static const std::string missing = "# @missing:";
  std::string line;
  while (std::getline(file, line)) {
    const bool isMissing = line.compare(0, missing.size(), missing) == 0;
    std::string body = isMissing ? line.substr(missing.size()) : line.substr(0, line.find('#'));
    if (Trim(body).empty()) continue;
    std::vector<std::string> fields = Split(body);
    const std::string range = fields[0];
    fields.erase(fields.begin());
    const auto dots = range.find("..");
    const auto first = static_cast<char32_t>(std::stoul(range.substr(0, dots), nullptr, 16));
    const auto last = dots == std::string::npos
                          ? first
                          : static_cast<char32_t>(std::stoul(range.substr(dots + 2), nullptr, 16));
    lines.push_back({first, last, std::move(fields), isMissing});
  }
  return !lines.empty();
}

std::vector<std::uint8_t> ValuesOf(const std::vector<TLine>& lines, const std::string& property,
                                   const std::function<std::uint8_t(const std::string&)>& code) {
  std::vector<std::uint8_t> values(CodePointCount, 0xFF);
  for (const bool missing : {true, false}) {
    for (const TLine& line : lines) {
      if (line.Missing != missing) continue;
      std::size_t field = 0;
      if (!property.empty()) {
        if (line.Fields.empty() || line.Fields[0] != property) continue;
        field = 1;
      }
      const std::uint8_t value = code(line.Fields.size() > field ? line.Fields[field] : "Y");
      for (char32_t c = line.First; c <= line.Last; ++c)
        values[c] = value;
    }
  }
  return values;
}

std::u32string CodePointsOf(const std::string& field) {
  std::u32string result;
  std::stringstream stream(field);
  std::string number;
  while (stream >> number)
    result += static_cast<char32_t>(std::stoul(number, nullptr, 16));
  return result;
}

}  // namespace DataFiles
