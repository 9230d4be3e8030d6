// The mechanisms of UTS #39 on one label: script sets and restriction levels (section 5.1,
// 5.2), mixed numbers (5.3), the mark checks (5.4), skeletons (4) and the look-alike facts
// that the strict policy reads. The display layer's door to its own parts. Internal.
#ifndef PUNYCODE_SRC_DISPLAY_SECURITY_H
#define PUNYCODE_SRC_DISPLAY_SECURITY_H

#include <cstddef>
#include <string_view>

#include <punycode/PunyCode.h>
#include "text/CodePoints.h"
#include "unicode/SecurityData.h"

namespace PunyCode::Detail {

// What the checks learn from one label.
struct TLabelFacts {
  TRestrictionLevel ScriptLevel = rlAscii;  // from the scripts alone, Identifier_Status aside
  TScriptSet Resolved{};                    // the resolved script set; every script when empty
  bool AllAllowed = true;                   // every character Identifier_Status Allowed
  bool MixedNumbers = false;                // decimal digits with more than one zero
  bool RepeatedMark = false;                // the same nonspacing mark twice in a row (NFD)
  bool ManyMarks = false;                   // more than four nonspacing marks in a row (NFD)
  bool HiddenMark = false;                  // U+0307 on a soft-dotted letter (NFD)
  bool NonAsciiLatin = false;               // a Latin character beyond ASCII
  bool WholeScriptLatin = false;            // one script, not Latin, all of it Latin-like
  // Section 4 for one string: the scripts outside its own in which every character of a
  // single-script label has an allowed look-alike; a whole-script confusable may exist in
  // each.
  TScriptSet WholeScriptConfusables{};
  bool DigitLookAlikes = false;  // all digits or look-alikes of ASCII digits
  bool PunctuationLike = false;  // "/", ".", "-" look-alike of no script of it
  bool ProlongedSound = false;   // U+30FC after no kana
  bool DotlessWithMark = false;  // U+0131 or U+0237 followed by a mark
  bool ForeignMark = false;      // an Arabic or Hebrew mark on another script
};

// label: code points in NFC, as IDNA processing leaves them, or their UTF-8 (an ill-formed
// sequence counts as U+FFFD). scratch receives its NFD.
[[nodiscard]] TLabelFacts AnalyseLabel(std::u32string_view label, TCodePoints& scratch);
[[nodiscard]] TLabelFacts AnalyseLabel(std::string_view label, TCodePoints& scratch);

// The resolved script set of text (every script when it holds only Common and Inherited).
[[nodiscard]] TScriptSet ResolvedScripts(std::u32string_view text) noexcept;

// The scripts of a that are not in b.
[[nodiscard]] constexpr TScriptSet Minus(const TScriptSet& a, const TScriptSet& b) noexcept {
  TScriptSet result{};
  for (std::size_t k = 0; k < 3; ++k)
    result.Words[k] = a.Words[k] & ~b.Words[k];
  return result;
}

// Section 4 for one string: whether a single-script text has a character with an allowed
// look-alike of another script, so that a mixed-script confusable of it exists.
[[nodiscard]] bool HasMixedScriptConfusable(std::u32string_view label) noexcept;

// Appends the skeleton of text to out (section 4).
void AppendSkeleton(TCodePoints& out, std::u32string_view text);
// The same for text that is all ASCII, without normalising.
void AppendSkeletonOfAscii(TCodePoints& out, std::string_view ascii);

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_DISPLAY_SECURITY_H
