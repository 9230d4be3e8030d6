// Fuzz target of the display decision. Input: an options byte (bit 0 the strict preset,
// bit 1 a few known names, bit 2 Transitional), then the name's bytes.
//
// Beyond not crashing: the Append form appends what IdnaToDisplay returns; a name without an
// IDNA error is shown label by label either in its Unicode form or in that label's ASCII
// form, converts to the same ASCII form as the name, and each label shown in Unicode passes
// the checks on its own; the UTF-16 form agrees with the UTF-8 one.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"

namespace {

std::vector<std::string_view> Labels(std::string_view name) {
  std::vector<std::string_view> labels;
  for (std::size_t begin = 0;;) {
    const std::size_t end = name.find('.', begin);
    labels.push_back(name.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) return labels;
    begin = end + 1;
  }
}

// "xn--" and the Punycode text of a label, as it stands: no mapping, so that a deviation
// that a decoded label holds stays.
std::string AsciiForm(std::string_view label) {
  const std::u32string points = PunyCode::Utf8ToUtf32(label);
  const auto length = static_cast<std::uint32_t>(points.size());
  std::uint32_t count = 0;
  FUZZ_REQUIRE(PunyCode::PunycodeEncode(length, points.data(), count) == PunyCode::pcSuccess);
  std::string text(count, '\0');
  FUZZ_REQUIRE(PunyCode::PunycodeEncode(length, points.data(), count, text.data()) ==
               PunyCode::pcSuccess);
  return std::string(PunyCode::AcePrefix) + text;
}

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace PunyCode;
  static const TKnownNames known({"example.com", "linkedin.com", "b\u00FCcher.de", "com"});
  TDisplayOptions options = (data[0] & 1) != 0 ? StrictDisplayOptions : DefaultDisplayOptions;
  if ((data[0] & 2) != 0) options.KnownNames = &known;
  options.Idna.Transitional = (data[0] & 4) != 0;
  const std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);

  TDisplayReasons reasons = 0;
  const std::string shown = IdnaToDisplay(name, reasons, options);
  std::string appended = "kept";
  TDisplayReasons appendedReasons = 0;
  AppendIdnaToDisplay(appended, name, appendedReasons, options);
  FUZZ_REQUIRE(appended == "kept" + shown && appendedReasons == reasons);

  if (FindInvalidUtf8(name) == std::string_view::npos) {
    TDisplayReasons wide = 0;
    FUZZ_REQUIRE(IdnaToDisplay(Utf8ToUtf16(name), wide, options) == Utf8ToUtf16(shown) &&
                 wide == reasons);
  }
  if ((reasons & drIdnaError) != 0) return 0;

  TIdnaErrors errors = 0;
  const std::string unicode = IdnaToUnicode(name, errors, options.Idna);
  FUZZ_REQUIRE(errors == 0);
  FUZZ_REQUIRE((reasons == 0) == (shown == unicode));
  const std::vector<std::string_view> unicodeLabels = Labels(unicode);
  const std::vector<std::string_view> shownLabels = Labels(shown);
  FUZZ_REQUIRE(unicodeLabels.size() == shownLabels.size());
  TDisplayOptions alone = options;
  alone.KnownNames = nullptr;
  for (std::size_t k = 0; k < shownLabels.size(); ++k) {
    if (shownLabels[k] == unicodeLabels[k]) {
      if (IsAscii(shownLabels[k])) continue;
      FUZZ_REQUIRE(DisplayLabelReasons(shownLabels[k], alone) == std::vector<TDisplayReasons>{0});
    } else {
      FUZZ_REQUIRE(shownLabels[k] == AsciiForm(unicodeLabels[k]));
    }
  }
  TIdnaErrors again = 0;
  const std::string ascii = IdnaToAscii(name, errors, options.Idna);
  FUZZ_REQUIRE(IdnaToAscii(shown, again, options.Idna) == ascii && again == errors);
  return 0;
}
