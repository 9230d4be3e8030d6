// Every line of the Unicode IDNA conformance data (IdnaTestV2.txt) through ToUnicode,
// nontransitional ToASCII and transitional ToASCII, in the UTF-8 and the UTF-16 forms: with
// all checks on, as the file assumes, and with each check off that the file names, its status
// codes then ignored. Errors must be present exactly where the file expects them, and the
// string must match wherever it expects none; the exact codes are held too.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;

std::string DataPath() {
  return std::string(PUNYCODE_UNICODE_DATA_DIR) + "/idna/IdnaTestV2.txt";
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Code points of a field: UTF-8 with \uXXXX and \x{X...} escapes.
std::u32string Unescape(const std::string& field) {
  std::u32string out;
  for (std::size_t j = 0; j < field.size();) {
    if (field.compare(j, 2, "\\u") == 0 && j + 6 <= field.size()) {
      out += static_cast<char32_t>(std::stoul(field.substr(j + 2, 4), nullptr, 16));
      j += 6;
      continue;
    }
    if (field.compare(j, 3, "\\x{") == 0) {
      const std::size_t close = field.find('}', j);
      out += static_cast<char32_t>(std::stoul(field.substr(j + 3, close - j - 3), nullptr, 16));
      j = close + 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(field[j]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      c = c << 6 | (static_cast<unsigned char>(field[j + k]) & 0x3F);
    out += c;
    j += length;
  }
  return out;
}

// UTF-8, with a surrogate written as its three bytes: ill-formed, as a lone surrogate in
// UTF-16 is.
std::string ToUtf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string ToUtf16(const std::u32string& text) {
  std::u16string out;
  for (const char32_t c : text) {
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

TIdnaErrors ParseCodes(const std::string& field) {
  static const std::string Codes[] = {"B1", "B2", "B3", "B4", "B5",   "B6",   "C1",  "C2",
                                      "P1", "P4", "V1", "V2", "V3",   "V4",   "V5",  "V6",
                                      "V7", "V8", "U1", "A3", "A4_1", "A4_2", "X4_2"};
  if (field.size() < 2 || field.front() != '[' || field.back() != ']') {
    throw std::runtime_error("malformed status " + field);
  }
  TIdnaErrors errors = 0;
  std::stringstream list(field.substr(1, field.size() - 2));
  std::string code;
  while (std::getline(list, code, ',')) {
    code = Trim(code);
    bool known = false;
    for (std::size_t bit = 0; bit < std::size(Codes); ++bit) {
      if (Codes[bit] == code) {
        errors |= TIdnaErrors{1} << bit;
        known = true;
      }
    }
    if (!known) throw std::runtime_error("unknown status code " + code);
  }
  return errors;
}

struct TExpected {
  std::u32string Text;
  TIdnaErrors Errors;
};

struct TRow {
  int Line;
  std::u32string Source;
  TExpected ToUnicode;
  TExpected ToAsciiN;
  TExpected ToAsciiT;
};

// Reads the file; throws when it is missing or malformed, so that a lost file fails.
std::vector<TRow> LoadRows() {
  std::ifstream file(DataPath());
  if (!file) throw std::runtime_error("cannot read " + DataPath());
  std::vector<TRow> rows;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    line = line.substr(0, line.find('#'));
    if (Trim(line).empty()) continue;
    std::vector<std::string> fields;
    std::stringstream columns(line);
    for (std::string field; std::getline(columns, field, ';');)
      fields.push_back(Trim(field));
    if (fields.size() != 7) throw std::runtime_error("malformed line " + std::to_string(number));
    const auto text = [](const std::string& field, const std::u32string& blank) {
      if (field.empty()) return blank;
      return field == "\"\"" ? std::u32string() : Unescape(field);
    };
    const auto codes = [](const std::string& field, TIdnaErrors blank) {
      return field.empty() ? blank : ParseCodes(field);
    };
    TRow row;
    row.Line = number;
    row.Source = text(fields[0], U"");
    row.ToUnicode = {text(fields[1], row.Source), codes(fields[2], 0)};
    row.ToAsciiN = {text(fields[3], row.ToUnicode.Text), codes(fields[4], row.ToUnicode.Errors)};
    row.ToAsciiT = {text(fields[5], row.ToAsciiN.Text), codes(fields[6], row.ToAsciiN.Errors)};
    rows.push_back(row);
  }
  if (rows.size() < 6000) throw std::runtime_error("too few lines in " + DataPath());
  return rows;
}

const std::vector<TRow>& Rows() {
  static const std::vector<TRow> rows = LoadRows();
  return rows;
}

// The checks on, as the file assumes, and each one off with the codes it stands for.
struct TVariant {
  const char* Name;
  TIdnaOptions Options;
  TIdnaErrors Ignored;
};

std::vector<TVariant> Variants(bool transitional) {
  TIdnaOptions on;
  on.CheckHyphens = true;
  on.CheckBidi = true;
  on.CheckJoiners = true;
  on.UseStd3AsciiRules = true;
  on.VerifyDnsLength = true;
  on.Transitional = transitional;
  std::vector<TVariant> variants = {{"all checks", on, 0}};
  const auto off = [&](const char* name, bool TIdnaOptions::*flag, TIdnaErrors ignored) {
    TVariant variant{name, on, ignored};
    variant.Options.*flag = false;
    variants.push_back(variant);
  };
  off("VerifyDnsLength off", &TIdnaOptions::VerifyDnsLength, ieA4_1 | ieA4_2);
  off("CheckHyphens off", &TIdnaOptions::CheckHyphens, ieV2 | ieV3);
  off("CheckJoiners off", &TIdnaOptions::CheckJoiners, ieC1 | ieC2);
  off("CheckBidi off", &TIdnaOptions::CheckBidi, ieB1 | ieB2 | ieB3 | ieB4 | ieB5 | ieB6);
  off("UseStd3AsciiRules off", &TIdnaOptions::UseStd3AsciiRules, ieU1);
  return variants;
}

// One conversion as the test runs it: the result as code points, and the errors.
using TConvert =
    std::function<std::u32string(const std::u32string&, TIdnaErrors&, const TIdnaOptions&)>;

struct TTally {
  long Cases = 0;
  long ExactCodes = 0;
  long SameText = 0;  // also where errors are expected, when no string need match
  long Failures = 0;
};

void RunOperation(const char* operation, bool transitional, const TConvert& convert,
                  TExpected TRow::*expected) {
  TTally tally;
  for (const TVariant& variant : Variants(transitional)) {
    for (const TRow& row : Rows()) {
      const TExpected& want = row.*expected;
      const TIdnaErrors wanted = want.Errors & ~variant.Ignored;
      TIdnaErrors got = 0xFFFFFFFF;
      const std::u32string text = convert(row.Source, got, variant.Options);
      const TIdnaErrors found = got & ~variant.Ignored;
      ++tally.Cases;
      if (found == wanted) ++tally.ExactCodes;
      if (text == want.Text) ++tally.SameText;
      const bool agree = (found != 0) == (wanted != 0) && (wanted != 0 || text == want.Text);
      if (agree) continue;
      if (++tally.Failures <= 20) {
        ADD_FAILURE() << operation << ", " << variant.Name << ", line " << row.Line << ": "
                      << ToUtf8(row.Source) << " gave \"" << ToUtf8(text) << "\" ["
                      << IdnaErrorCodes(found) << "], expected \"" << ToUtf8(want.Text) << "\" ["
                      << IdnaErrorCodes(wanted) << "]";
      }
    }
  }
  std::printf("%s: %ld cases, %ld failures, exact status codes on %ld, the same string on %ld\n",
              operation, tally.Cases, tally.Failures, tally.ExactCodes, tally.SameText);
  EXPECT_EQ(tally.Failures, 0);
  EXPECT_EQ(tally.ExactCodes, tally.Cases) << "status codes differ";
}

std::u32string FromUtf8(const std::string& text) {
  std::u32string out;
  for (std::size_t j = 0; j < text.size();) {
    const auto lead = static_cast<unsigned char>(text[j]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && j + k < text.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(text[j + k]) & 0x3F);
    out += c;
    j += length;
  }
  return out;
}

std::u32string FromUtf16(const std::u16string& text) {
  std::u32string out;
  for (std::size_t j = 0; j < text.size(); ++j) {
    char32_t c = text[j];
    if (c - 0xD800u < 0x400u && j + 1 < text.size() && text[j + 1] - 0xDC00u < 0x400u) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++j] - 0xDC00u);
    }
    out += c;
  }
  return out;
}

TEST(IdnaConformance, ToUnicodeUtf8) {
  RunOperation(
      "toUnicode, UTF-8", false,
      [](const std::u32string& source, TIdnaErrors& errors, const TIdnaOptions& options) {
        return FromUtf8(IdnaToUnicode(ToUtf8(source), errors, options));
      },
      &TRow::ToUnicode);
}

TEST(IdnaConformance, ToUnicodeUtf16) {
  RunOperation(
      "toUnicode, UTF-16", false,
      [](const std::u32string& source, TIdnaErrors& errors, const TIdnaOptions& options) {
        return FromUtf16(IdnaToUnicode(ToUtf16(source), errors, options));
      },
      &TRow::ToUnicode);
}

TEST(IdnaConformance, ToAsciiNontransitionalUtf8) {
  RunOperation(
      "toAsciiN, UTF-8", false,
      [](const std::u32string& source, TIdnaErrors& errors, const TIdnaOptions& options) {
        return FromUtf8(IdnaToAscii(ToUtf8(source), errors, options));
      },
      &TRow::ToAsciiN);
}

TEST(IdnaConformance, ToAsciiNontransitionalUtf16) {
  RunOperation(
      "toAsciiN, UTF-16", false,
      [](const std::u32string& source, TIdnaErrors& errors, const TIdnaOptions& options) {
        return FromUtf8(IdnaToAscii(ToUtf16(source), errors, options));
      },
      &TRow::ToAsciiN);
}

TEST(IdnaConformance, ToAsciiTransitionalUtf8) {
  RunOperation(
      "toAsciiT, UTF-8", true,
      [](const std::u32string& source, TIdnaErrors& errors, const TIdnaOptions& options) {
        return FromUtf8(IdnaToAscii(ToUtf8(source), errors, options));
      },
      &TRow::ToAsciiT);
}

TEST(IdnaConformance, ToAsciiTransitionalUtf16) {
  RunOperation(
      "toAsciiT, UTF-16", true,
      [](const std::u32string& source, TIdnaErrors& errors, const TIdnaOptions& options) {
        return FromUtf8(IdnaToAscii(ToUtf16(source), errors, options));
      },
      &TRow::ToAsciiT);
}

}  // namespace
