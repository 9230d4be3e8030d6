// Reads one request a line from standard input and prints one answer a line, so that a
// script can compare this library with another Punycode implementation.
//
//   E16 <units>   encode 16-bit units        ->  ok <text bytes>   or  err <status>
//   E32 <points>  encode code points (UTF-32)
//   D16 <bytes>   decode text to 16-bit units ->  ok <units>        or  err <status>
//   D32 <bytes>   decode text to code points
//
// Every value is hexadecimal, separated by single spaces, so empty strings and any byte
// survive the pipe. Each call measures first and then writes into a buffer of exactly the
// measured size; a disagreement between the two is reported as "err mismatch".
#include <punycode/PunyCode.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using PunyCode::TPunycodeStatus;

std::vector<std::uint32_t> ParseHex(std::istringstream& fields) {
  std::vector<std::uint32_t> values;
  std::string field;
  while (fields >> field)
    values.push_back(static_cast<std::uint32_t>(std::stoul(field, nullptr, 16)));
  return values;
}

template <typename TValue>
std::string FormatHex(const std::vector<TValue>& values) {
  std::string line = "ok";
  char digits[16];
  for (TValue value : values) {
    std::snprintf(digits, sizeof digits, " %X", static_cast<unsigned>(value));
    line += digits;
  }
  return line;
}

std::string Failure(TPunycodeStatus status) {
  return std::string("err ") + PunyCode::PunycodeStatusName(status);
}

template <typename TUnit>
std::string Encode(const std::vector<std::uint32_t>& values) {
  std::vector<TUnit> input(values.begin(), values.end());
  const auto length = static_cast<std::uint32_t>(input.size());
  std::uint32_t measured = 0;
  TPunycodeStatus status = PunyCode::PunycodeEncode(length, input.data(), measured);
  if (status != PunyCode::pcSuccess) return Failure(status);
  std::vector<unsigned char> text(measured);
  std::uint32_t written = measured;
  status =
      PunyCode::PunycodeEncode(length, input.data(), written, reinterpret_cast<char*>(text.data()));
  if (status != PunyCode::pcSuccess || written != measured) return "err mismatch";
  return FormatHex(text);
}

template <typename TUnit>
std::string Decode(const std::vector<std::uint32_t>& values) {
  std::string text(values.begin(), values.end());
  const auto length = static_cast<std::uint32_t>(text.size());
  std::uint32_t measured = 0;
  TPunycodeStatus status =
      PunyCode::PunycodeDecode(length, text.data(), measured, static_cast<TUnit*>(nullptr));
  if (status != PunyCode::pcSuccess) return Failure(status);
  std::vector<TUnit> units(measured);
  std::uint32_t written = measured;
  status = PunyCode::PunycodeDecode(length, text.data(), written, units.data());
  if (status != PunyCode::pcSuccess || written != measured) return "err mismatch";
  return FormatHex(units);
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string verb;
    fields >> verb;
    const std::vector<std::uint32_t> values = ParseHex(fields);
    if (verb == "E16") {
      std::cout << Encode<char16_t>(values) << '\n';
    } else if (verb == "E32") {
      std::cout << Encode<char32_t>(values) << '\n';
    } else if (verb == "D16") {
      std::cout << Decode<char16_t>(values) << '\n';
    } else if (verb == "D32") {
      std::cout << Decode<char32_t>(values) << '\n';
    } else {
      std::cout << "err unknown request\n";
    }
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
