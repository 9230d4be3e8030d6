// The validity criteria of IDNA processing (UTS #46 section 4.1) for one label, with the
// joiner rules of RFC 5892 appendix A and the Bidi rule of RFC 5893 section 2, and the
// constants that the processing shares. Internal to the library.
#ifndef PUNYCODE_SRC_IDNA_IDNALABEL_H
#define PUNYCODE_SRC_IDNA_IDNALABEL_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <punycode/PunyCode.h>
#include "base/Compiler.h"
#include "text/Ascii.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace PunyCode::Detail {

inline constexpr char32_t FullStop = U'.';
inline constexpr char32_t HyphenMinus = U'-';
inline constexpr char32_t Zwnj = 0x200C;
inline constexpr char32_t Zwj = 0x200D;
inline constexpr std::uint8_t Virama = 9;  // the combining class of every virama
inline constexpr std::u32string_view AcePrefix32 = U"xn--";
// DNS limits (RFC 1034 section 3.1), checked by VerifyDnsLength.
inline constexpr std::size_t MaxLabelLength = 63;
inline constexpr std::size_t MaxNameLength = 253;

constexpr bool IsAscii(std::u32string_view text) noexcept {
  for (const char32_t c : text)
    if (c >= 0x80) return false;
  return true;
}

// Letters, digits and "-": all that UseSTD3ASCIIRules lets through (after mapping, so the
// upper-case letters are not among them).
inline constexpr std::array<bool, 128> Std3Allowed = [] {
  std::array<bool, 128> allowed{};
  for (char32_t c = 0; c < 128; ++c)
    allowed[c] = (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == HyphenMinus;
  return allowed;
}();

// RFC 5892 appendix A.1: ZWNJ after a virama, or between a left-joining and a right-joining
// character with only transparent ones between.
inline bool ZwnjInContext(std::u32string_view label, std::size_t at) noexcept {
  if (at > 0 && CharPropsOf(label[at - 1]).CombiningClass == Virama) return true;
  std::size_t before = at;
  while (before > 0 && CharPropsOf(label[before - 1]).Joining == jtTransparent)
    --before;
  if (before == 0) return false;
  const TJoiningType left = CharPropsOf(label[before - 1]).Joining;
  if (left != jtLeft && left != jtDual) return false;
  std::size_t after = at + 1;
  while (after < label.size() && CharPropsOf(label[after]).Joining == jtTransparent)
    ++after;
  if (after == label.size()) return false;
  const TJoiningType right = CharPropsOf(label[after]).Joining;
  return right == jtRight || right == jtDual;
}

// RFC 5892 appendix A.2: ZWJ only after a virama.
inline bool ZwjInContext(std::u32string_view label, std::size_t at) noexcept {
  return at > 0 && CharPropsOf(label[at - 1]).CombiningClass == Virama;
}

constexpr std::uint32_t BidiBit(TBidiClass c) noexcept {
  return 1u << c;
}

// The Bidi rule (RFC 5893 section 2) from the label's first class, the classes it holds
// and its last class other than NSM. A label whose first character is neither L, R nor AL
// is neither left-to-right nor right-to-left, so rules 2 to 6 do not apply to it.
inline TIdnaErrors BidiRuleErrors(TBidiClass first, std::uint32_t present,
                                  TBidiClass last) noexcept {
  constexpr std::uint32_t Shared = BidiBit(bcEN) | BidiBit(bcES) | BidiBit(bcCS) | BidiBit(bcET) |
                                   BidiBit(bcON) | BidiBit(bcBN) | BidiBit(bcNSM);
  constexpr std::uint32_t RightToLeft = Shared | BidiBit(bcR) | BidiBit(bcAL) | BidiBit(bcAN);
  constexpr std::uint32_t LeftToRight = Shared | BidiBit(bcL);
  TIdnaErrors errors = 0;
  if (first == bcR || first == bcAL) {
    if ((present & ~RightToLeft) != 0) errors |= ieB2;
    if (last != bcR && last != bcAL && last != bcEN && last != bcAN) errors |= ieB3;
    if ((present & BidiBit(bcEN)) != 0 && (present & BidiBit(bcAN)) != 0) errors |= ieB4;
  } else if (first == bcL) {
    if ((present & ~LeftToRight) != 0) errors |= ieB5;
    if (last != bcL && last != bcEN) errors |= ieB6;
  } else {
    errors |= ieB1;
  }
  return errors;
}

// What checking one label found: its errors, those of the Bidi rule apart, since they count
// only in a Bidi domain name, and whether the label makes the name one.
struct TLabelCheck {
  TIdnaErrors Errors = 0;
  TIdnaErrors BidiErrors = 0;
  bool RightToLeft = false;  // holds a character of class R, AL or AN
};

inline constexpr std::uint32_t RtlClasses = BidiBit(bcR) | BidiBit(bcAL) | BidiBit(bcAN);

// The validity criteria (UTS #46 section 4.1) for a non-empty label. decoded: the label came
// from an "xn--" label, so it may not be in NFC and is checked as nontransitional; room: the
// name's buffer, whose spare room the NFC check may use. Inline in its one caller: returned
// from a call, the result went through the stack in pieces, and reading it back waited for
// them (a tenth of ToUnicode's time).
PUNYCODE_ALWAYS_INLINE TLabelCheck CheckLabel(std::u32string_view label, bool decoded,
                                              const TIdnaOptions& options, TCodePointBuffer& room) {
  TLabelCheck check;
  if (options.CheckHyphens) {
    if (label.size() >= 4 && label[2] == HyphenMinus && label[3] == HyphenMinus) {
      check.Errors |= ieV2;
    }
    if (label.front() == HyphenMinus || label.back() == HyphenMinus) check.Errors |= ieV3;
  }
  if (label.substr(0, AcePrefix32.size()) == AcePrefix32) check.Errors |= ieV4;
  const bool deviationsValid = decoded || !options.Transitional;
  std::uint32_t present = 0;
  TBidiClass last = bcNSM;
  // NFC's quick check in the same lookups: where it passes, the label is in NFC.
  bool nfcQuick = true;
  std::uint8_t lastClass = 0;
  for (std::size_t j = 0; j < label.size(); ++j) {
    const char32_t c = label[j];
    const TCharProps props = CharPropsOf(c);
    nfcQuick = nfcQuick && props.NfcYes &&
               (props.CombiningClass == 0 || props.CombiningClass >= lastClass);
    lastClass = props.CombiningClass;
    if (props.Status != isValid && !(props.Status == isDeviation && deviationsValid)) {
      check.Errors |= ieV7;
    }
    if (c < 0x80) {
      if (c == FullStop) check.Errors |= ieV5;
      if (options.UseStd3AsciiRules && !Std3Allowed[c]) check.Errors |= ieU1;
    }
    if (options.CheckJoiners) {
      if (c == Zwnj && !ZwnjInContext(label, j)) check.Errors |= ieC1;
      if (c == Zwj && !ZwjInContext(label, j)) check.Errors |= ieC2;
    }
    present |= BidiBit(props.Bidi);
    if (props.Bidi != bcNSM) last = props.Bidi;
  }
  if (decoded && !nfcQuick && !IsNfc(label, room)) check.Errors |= ieV1;
  const TCharProps first = CharPropsOf(label.front());
  if (first.IsMark) check.Errors |= ieV6;
  check.RightToLeft = (present & RtlClasses) != 0;
  if (options.CheckBidi) check.BidiErrors = BidiRuleErrors(first.Bidi, present, last);
  return check;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_IDNA_IDNALABEL_H
