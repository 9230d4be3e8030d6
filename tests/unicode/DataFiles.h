// A reader of the Unicode data files for the conformance tests, written apart from the
// table generator so that a fault of the generator's parsing shows.
#ifndef PUNYCODE_TESTS_UNICODE_DATAFILES_H
#define PUNYCODE_TESTS_UNICODE_DATAFILES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace DataFiles {

inline constexpr char32_t CodePointCount = 0x110000;

// One data line: a code point range and the fields after it, trimmed. Missing marks a
// "# @missing:" line, which gives the default of a range.
struct TLine {
  char32_t First;
  char32_t Last;
  std::vector<std::string> Fields;
  bool Missing;
};

// The path of a file of the data folder.
std::string PathOf(const std::string& name);

// Reads a file of the data folder; false when it cannot be read.
bool ReadLines(const std::string& name, std::vector<TLine>& lines);

// Per code point, the code that code gives the value of a property in lines: the @missing
// lines first, in their order, then the listed ranges; 0xFF where none is given. property
// selects the lines whose first field names it (their value follows it), or "" for a file
// of one property. A binary property's value is "Y".
std::vector<std::uint8_t> ValuesOf(const std::vector<TLine>& lines, const std::string& property,
                                   const std::function<std::uint8_t(const std::string&)>& code);

// The code points of a field of hexadecimal numbers separated by spaces.
std::u32string CodePointsOf(const std::string& field);

}  // namespace DataFiles

#endif  // PUNYCODE_TESTS_UNICODE_DATAFILES_H
