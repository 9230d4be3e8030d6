// Fuzz target of the IDNA routines. Input: an options byte (bit 0 CheckHyphens, 1 CheckBidi
// off, 2 CheckJoiners off, 3 UseStd3AsciiRules, 4 Transitional, 5 VerifyDnsLength,
// 6 IgnoreInvalidPunycode), then the name's bytes.
//
// Beyond not crashing: a name processed without errors gives an ASCII result that processes
// to itself again, and whose Unicode form is the name's; the Unicode form is in NFC; the
// UTF-8 and UTF-16 routines agree; the Append forms append what the others return; the
// forms that tell the labels in error give the same results, with labels in order, inside
// the name, whose errors are the name's.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace {

PunyCode::TIdnaOptions OptionsOf(std::uint8_t bits) {
  PunyCode::TIdnaOptions options;
  options.CheckHyphens = (bits & 1) != 0;
  options.CheckBidi = (bits & 2) == 0;
  options.CheckJoiners = (bits & 4) == 0;
  options.UseStd3AsciiRules = (bits & 8) != 0;
  options.Transitional = (bits & 16) != 0;
  options.VerifyDnsLength = (bits & 32) != 0;
  options.IgnoreInvalidPunycode = (bits & 64) != 0;
  return options;
}

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsNfcUtf8(const std::string& text) {
  return PunyCode::Detail::IsNfc(PunyCode::Utf8ToUtf32(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace PunyCode;
  const TIdnaOptions options = OptionsOf(data[0]);
  const std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);

  TIdnaErrors asciiErrors = 0;
  const std::string ascii = IdnaToAscii(name, asciiErrors, options);
  TIdnaErrors unicodeErrors = 0;
  const std::string unicode = IdnaToUnicode(name, unicodeErrors, options);
  // Results are well-formed UTF-8 whatever came in.
  FUZZ_REQUIRE(FindInvalidUtf8(ascii) == std::string_view::npos);
  FUZZ_REQUIRE(FindInvalidUtf8(unicode) == std::string_view::npos);

  std::string appended = "kept";
  TIdnaErrors appendedErrors = 0;
  AppendIdnaToAscii(appended, name, appendedErrors, options);
  FUZZ_REQUIRE(appended == "kept" + ascii && appendedErrors == asciiErrors);
  appended = "kept";
  AppendIdnaToUnicode(appended, name, appendedErrors, options);
  FUZZ_REQUIRE(appended == "kept" + unicode && appendedErrors == unicodeErrors);

  std::vector<TIdnaLabelError> labels;
  for (const bool toAscii : {true, false}) {
    TIdnaErrors errors = 0;
    const std::string result = toAscii ? IdnaToAscii(name, errors, labels, options)
                                       : IdnaToUnicode(name, errors, labels, options);
    FUZZ_REQUIRE(result == (toAscii ? ascii : unicode));
    FUZZ_REQUIRE(errors == (toAscii ? asciiErrors : unicodeErrors));
    FUZZ_REQUIRE(labels.empty() || errors != 0);
    TIdnaErrors told = 0;
    std::size_t next = 0;
    for (const TIdnaLabelError& label : labels) {
      FUZZ_REQUIRE(label.Errors != 0 && (label.Errors & ~errors) == 0);
      FUZZ_REQUIRE(label.Index >= next && label.Offset <= name.size() &&
                   label.Length <= name.size() - label.Offset);
      next = label.Index + 1;
      told |= label.Errors;
    }
    // Only the length of the whole name belongs to no label.
    FUZZ_REQUIRE((errors & ~told & ~TIdnaErrors{ieA4_1}) == 0);
  }

  // The UTF-16 routines agree wherever the name has a UTF-16 form.
  if (FindInvalidUtf8(name) == std::string_view::npos) {
    const std::u16string units = Utf8ToUtf16(name);
    TIdnaErrors errors16 = 0;
    FUZZ_REQUIRE(IdnaToAscii(units, errors16, options) == ascii && errors16 == asciiErrors);
    FUZZ_REQUIRE(Utf16ToUtf8(IdnaToUnicode(units, errors16, options)) == unicode &&
                 errors16 == unicodeErrors);
  }

  if (asciiErrors == 0) {
    FUZZ_REQUIRE(IsAscii(ascii));
    TIdnaErrors again = 0;
    FUZZ_REQUIRE(IdnaToAscii(ascii, again, options) == ascii && again == 0);
    FUZZ_REQUIRE(IdnaToUnicode(ascii, again, options) == unicode);
  }
  if (unicodeErrors == 0) FUZZ_REQUIRE(IsNfcUtf8(unicode));
  return 0;
}
