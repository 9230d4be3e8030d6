// The checks of IDNA2008 on one label in Unicode form (RFC 5891 sections 4.2 and 5.4): the
// derived property, NFC, hyphens, a leading mark, the contextual rules of RFC 5892 appendix A
// and what the Bidi rule of RFC 5893 needs. Internal to the library.
#ifndef PUNYCODE_SRC_IDNA2008_IDNA2008LABEL_H
#define PUNYCODE_SRC_IDNA2008_IDNA2008LABEL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <punycode/PunyCode.h>
#include "idna/IdnaLabel.h"
#include "text/CodePoints.h"
#include "unicode/Idna2008Data.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace PunyCode::Detail {

inline constexpr char32_t MiddleDot = 0x00B7;
inline constexpr char32_t Keraia = 0x0375;
inline constexpr char32_t Geresh = 0x05F3;
inline constexpr char32_t Gershayim = 0x05F4;
inline constexpr char32_t KatakanaMiddleDot = 0x30FB;

constexpr bool IsArabicIndicDigit(char32_t c) noexcept {
  return c - 0x0660u < 10u;
}
constexpr bool IsExtendedArabicIndicDigit(char32_t c) noexcept {
  return c - 0x06F0u < 10u;
}

// What the contextual rules that look at a whole label need to know of it, found on the
// first call that asks and kept for the label's other characters, so that a label of many
// such characters costs one pass, not one per character.
class TLabelContext {
 public:
  explicit TLabelContext(std::u32string_view label) noexcept : FLabel(label) {}

  // A.7: a character of Hiragana, Katakana or Han.
  bool HoldsJapanese() noexcept {
    if (!FJapaneseKnown) {
      FJapanese = std::any_of(FLabel.begin(), FLabel.end(), [](char32_t c) {
        const TContextScript script = ContextScriptOf(c);
        return script == csHiragana || script == csKatakana || script == csHan;
      });
      FJapaneseKnown = true;
    }
    return FJapanese;
  }
  // A.8, A.9: both kinds of Arabic-Indic digits.
  bool MixesArabicIndicDigits() noexcept {
    if (!FDigitsKnown) {
      FMixed = std::any_of(FLabel.begin(), FLabel.end(), IsArabicIndicDigit) &&
               std::any_of(FLabel.begin(), FLabel.end(), IsExtendedArabicIndicDigit);
      FDigitsKnown = true;
    }
    return FMixed;
  }

 private:
  std::u32string_view FLabel;
  bool FJapaneseKnown = false, FJapanese = false;
  bool FDigitsKnown = false, FMixed = false;
};

// RFC 5892 appendix A.3 to A.9 for the CONTEXTO character at label[at]; false also for a
// CONTEXTO character that no rule names, which no label may hold.
inline bool ContextOAllows(std::u32string_view label, std::size_t at,
                           TLabelContext& context) noexcept {
  const char32_t c = label[at];
  const bool hasBefore = at > 0;
  const bool hasAfter = at + 1 < label.size();
  switch (c) {
    case MiddleDot:  // A.3: only between two "l", as Catalan writes "l·l"
      return hasBefore && hasAfter && label[at - 1] == U'l' && label[at + 1] == U'l';
    case Keraia:  // A.4
      return hasAfter && ContextScriptOf(label[at + 1]) == csGreek;
    case Geresh:  // A.5, A.6
    case Gershayim:
      return hasBefore && ContextScriptOf(label[at - 1]) == csHebrew;
    case KatakanaMiddleDot:  // A.7: a label that holds Japanese script
      return context.HoldsJapanese();
    default:
      break;
  }
  // A.8, A.9: the two sets of Arabic-Indic digits never mixed in one label.
  if (IsArabicIndicDigit(c) || IsExtendedArabicIndicDigit(c)) {
    return !context.MixesArabicIndicDigits();
  }
  return false;
}

// What checking one label found: its errors, and the Bidi rule's, which count only in a
// name that holds right-to-left text.
struct TLabel2008Check {
  TIdna2008Errors Errors = 0;
  bool BidiFails = false;
  bool RightToLeft = false;  // holds a character of class R, AL or AN
};

// The checks on a non-empty label in Unicode form, as registration or lookup applies them.
// room: a buffer whose spare room the NFC check may borrow (the name's, which holds label).
inline TLabel2008Check CheckLabel2008(std::u32string_view label, TIdna2008Mode mode,
                                      TCodePointBuffer& room) {
  TLabel2008Check check;
  const bool registration = mode == imRegistration;
  if (!IsNfc(label, room)) check.Errors |= i8NotNfc;
  // Both protocols keep "--" in the 3rd and 4th places for the "xn--" prefix and its like.
  if (label.size() >= 4 && label[2] == HyphenMinus && label[3] == HyphenMinus) {
    check.Errors |= i8HyphenPair;
  }
  if (registration && (label.front() == HyphenMinus || label.back() == HyphenMinus)) {
    check.Errors |= i8HyphenEdge;
  }
  std::uint32_t present = 0;
  TBidiClass last = bcNSM;
  TLabelContext context(label);
  for (std::size_t j = 0; j < label.size(); ++j) {
    const char32_t c = label[j];
    switch (Idna2008CategoryOf(c)) {
      case icPvalid:
        break;
      case icContextJ:
        if (!(c == Zwnj ? ZwnjInContext(label, j) : c == Zwj && ZwjInContext(label, j))) {
          check.Errors |= i8ContextJ;
        }
        break;
      case icContextO:
        // A resolver need only know that a rule exists (RFC 5891 section 5.4); every
        // CONTEXTO character of this Unicode version has one.
        if (registration && !ContextOAllows(label, j, context)) check.Errors |= i8ContextO;
        break;
      case icDisallowed:
        check.Errors |= c - U'A' < 26u ? i8UpperCase : i8Disallowed;
        break;
      case icUnassigned:
        check.Errors |= i8Unassigned;
        break;
    }
    const TBidiClass bidi = CharPropsOf(c).Bidi;
    present |= BidiBit(bidi);
    if (bidi != bcNSM) last = bidi;
  }
  const TCharProps first = CharPropsOf(label.front());
  if (first.IsMark) check.Errors |= i8LeadingMark;
  check.RightToLeft = (present & RtlClasses) != 0;
  check.BidiFails = BidiRuleErrors(first.Bidi, present, last) != 0;
  return check;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_IDNA2008_IDNA2008LABEL_H
