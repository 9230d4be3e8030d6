// Fuzz target of the IDNA2008 routines. Input: a mode byte (bit 0 lookup, bit 1 map first,
// bit 2 all full stops), then the name's bytes.
//
// Beyond not crashing: the results are well-formed UTF-8; ToASCII and ToUnicode find the
// same errors; the Append forms append what the others return; a valid name's ASCII form
// converts to itself and to the same Unicode form; what registration accepts, lookup and
// UTS #46 accept too and convert the same way.
#include <string>
#include <string_view>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace PunyCode;
  const TIdna2008Options options{(data[0] & 1) != 0 ? imLookup : imRegistration, (data[0] & 2) != 0,
                                 (data[0] & 4) != 0};
  const std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);

  TIdna2008Errors asciiErrors = 0;
  const std::string ascii = Idna2008ToAscii(name, asciiErrors, options);
  TIdna2008Errors unicodeErrors = 0;
  const std::string unicode = Idna2008ToUnicode(name, unicodeErrors, options);
  FUZZ_REQUIRE(FindInvalidUtf8(ascii) == std::string_view::npos);
  FUZZ_REQUIRE(FindInvalidUtf8(unicode) == std::string_view::npos);
  FUZZ_REQUIRE(asciiErrors == unicodeErrors);
  FUZZ_REQUIRE(!Idna2008ErrorText(asciiErrors).empty() || asciiErrors == 0);

  std::string appended = "kept";
  TIdna2008Errors appendedErrors = 0;
  AppendIdna2008ToAscii(appended, name, appendedErrors, options);
  FUZZ_REQUIRE(appended == "kept" + ascii && appendedErrors == asciiErrors);
  appended = "kept";
  AppendIdna2008ToUnicode(appended, name, appendedErrors, options);
  FUZZ_REQUIRE(appended == "kept" + unicode && appendedErrors == unicodeErrors);

  if (asciiErrors != 0) return 0;
  for (const char c : ascii)
    FUZZ_REQUIRE(static_cast<unsigned char>(c) < 0x80);
  TIdna2008Errors again = 0;
  FUZZ_REQUIRE(Idna2008ToAscii(ascii, again, options) == ascii && again == 0);
  FUZZ_REQUIRE(Idna2008ToUnicode(ascii, again, options) == unicode && again == 0);
  if (options.Mode == imRegistration) {
    TIdna2008Errors lookup = 0;
    const TIdna2008Options lookupOptions{imLookup, false, options.AllFullStops};
    FUZZ_REQUIRE(Idna2008ToAscii(name, lookup, lookupOptions) == ascii && lookup == 0);
    // UTS #46 with the defaults: its valid set holds all that IDNA2008 allows.
    TIdnaErrors uts46 = 0;
    FUZZ_REQUIRE(IdnaToAscii(name, uts46) == ascii && uts46 == 0);
    FUZZ_REQUIRE(IdnaToUnicode(name, uts46) == unicode && uts46 == 0);
  }
  return 0;
}
