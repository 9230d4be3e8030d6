// UTS #39 on one label, from the generated security tables (see Security.h).
#include "display/Security.h"

#include <cstddef>
#include <cstdint>

#include "text/Utf8.h"
#include "unicode/Nfc.h"
#include "unicode/UnicodeData.h"

namespace PunyCode::Detail {
namespace {

constexpr char32_t CombiningDotAbove = 0x0307;
constexpr char32_t ProlongedSoundMark = 0x30FC;
constexpr char32_t DotlessI = 0x0131;
constexpr char32_t DotlessJ = 0x0237;
constexpr std::uint8_t ClassAbove = 230;
constexpr std::size_t MostMarksInARow = 4;

[[nodiscard]] const TScriptSet& SetOf(std::uint16_t index) noexcept {
  return ScriptSets[index];
}

[[nodiscard]] TScriptSet CjkScripts() noexcept {
  TScriptSet set = ScriptSetOf(ScriptHanb);
  set.Words[ScriptJpan >> 6] |= std::uint64_t{1} << (ScriptJpan & 63);
  set.Words[ScriptKore >> 6] |= std::uint64_t{1} << (ScriptKore & 63);
  return set;
}

// Recommended scripts that may join Latin at the moderate level: all but Cyrillic and Greek.
[[nodiscard]] TScriptSet ModerateCompanions() noexcept {
  return Without(Without(Without(RecommendedScripts, ScriptCyrl), ScriptGrek), ScriptLatn);
}

[[nodiscard]] TScriptSet ArabicOrHebrew() noexcept {
  TScriptSet set = ScriptSetOf(ScriptArab);
  set.Words[ScriptHebr >> 6] |= std::uint64_t{1} << (ScriptHebr & 63);
  return set;
}

[[nodiscard]] bool IsKana(const TSecurityRow& row) noexcept {
  return row.Scripts != EveryScript &&
         (Contains(SetOf(row.Scripts), ScriptHira) || Contains(SetOf(row.Scripts), ScriptKana));
}

// Section 5.4 on the NFD form, and the strict policy's mark rules beside it.
void CheckMarks(std::u32string_view nfd, TLabelFacts& facts) {
  std::size_t run = 0;      // nonspacing marks in a row
  char32_t previous = 0;    // the code point before, when it is a nonspacing mark
  bool softDotted = false;  // the last base is soft-dotted
  bool aboveSeen = false;   // a mark above has followed it
  bool dotless = false;     // the last base is a dotless i or j
  std::uint16_t baseScripts = EveryScript;
  const TScriptSet foreign = ArabicOrHebrew();
  for (const char32_t c : nfd) {
    const TSecurityRow& row = SecurityRowOf(c);
    const TCharProps props = CharPropsOf(c);
    if (!props.IsMark) {
      run = 0;
      previous = 0;
      softDotted = (row.Flags & sfSoftDotted) != 0;
      aboveSeen = false;
      dotless = c == DotlessI || c == DotlessJ;
      baseScripts = row.Scripts;
      continue;
    }
    if (dotless) facts.DotlessWithMark = true;
    if (c == CombiningDotAbove && softDotted && !aboveSeen) facts.HiddenMark = true;
    if (props.CombiningClass == ClassAbove) aboveSeen = true;
    if ((row.Flags & sfNonspacing) == 0) {
      run = 0;
      previous = 0;
      continue;
    }
    if (c == previous) facts.RepeatedMark = true;
    if (++run > MostMarksInARow) facts.ManyMarks = true;
    previous = c;
    if (row.Scripts != EveryScript && Intersects(SetOf(row.Scripts), foreign) &&
        baseScripts != EveryScript && !Intersects(SetOf(row.Scripts), SetOf(baseScripts))) {
      facts.ForeignMark = true;
    }
  }
}

}  // namespace

TScriptSet ResolvedScripts(std::u32string_view text) noexcept {
  TScriptSet resolved = SetOf(EveryScript);
  for (const char32_t c : text)
    resolved = Intersect(resolved, SetOf(SecurityRowOf(c).Scripts));
  return resolved;
}

namespace {

// The label's code points one by one to visit, in order: of UTF-32 text as it stands, of
// UTF-8 decoded on the way (an ill-formed sequence as U+FFFD), so that a label of UTF-8 needs
// no copy of its code points.
template <class TVisit>
void ForEachCodePoint(std::u32string_view label, TVisit visit) {
  for (const char32_t c : label)
    visit(c);
}
template <class TVisit>
void ForEachCodePoint(std::string_view label, TVisit visit) {
  ForEachUtf8(label, visit);
}

template <class TText>
TLabelFacts Analyse(TText label, TCodePoints& scratch) {
  TLabelFacts facts;
  TScriptSet resolved = SetOf(EveryScript);
  // The resolved set of the characters that Latin cannot cover (section 5.2).
  TScriptSet beyondLatin = SetOf(EveryScript);
  // The scripts in which every character has an allowed look-alike (section 4).
  TScriptSet lookAlikes = SetOf(EveryScript);
  bool ascii = true;
  bool letters = false;  // any character of a script, Common and Inherited aside
  bool digitLike = true;
  bool needsNfd = false;
  bool punctuationLike = false;
  char32_t zero = 0;
  const TSecurityRow* before = nullptr;
  ForEachCodePoint(label, [&](char32_t c) {
    const TSecurityRow& row = SecurityRowOf(c);
    if (c >= 0x80) ascii = false;
    if ((row.Flags & sfAllowed) == 0) facts.AllAllowed = false;
    if ((row.Flags & sfDigitLike) == 0) digitLike = false;
    if ((row.Flags & sfPunctuationLike) != 0) punctuationLike = true;
    if ((row.Flags & sfDecimal) != 0) {
      const char32_t itsZero = c - row.Digit;
      if (zero != 0 && itsZero != zero) facts.MixedNumbers = true;
      zero = itsZero;
    }
    if (c == ProlongedSoundMark && (before == nullptr || !IsKana(*before)))
      facts.ProlongedSound = true;
    if (row.Scripts != EveryScript) {
      const TScriptSet& own = SetOf(row.Scripts);
      letters = true;
      resolved = Intersect(resolved, own);
      if (!Contains(own, ScriptLatn)) {
        beyondLatin = Intersect(beyondLatin, own);
      } else if (c >= 0x80) {
        facts.NonAsciiLatin = true;
      }
      lookAlikes = Intersect(lookAlikes, SetOf(row.ConfusableScripts));
    }
    if ((row.Flags & sfNfdMatters) != 0) needsNfd = true;
    before = &row;
  });
  facts.Resolved = resolved;
  facts.DigitLookAlikes = digitLike && !label.empty();

  if (ascii) {
    facts.ScriptLevel = rlAscii;
  } else if (!IsEmpty(resolved)) {
    facts.ScriptLevel = rlSingleScript;
  } else if (Intersects(beyondLatin, CjkScripts())) {
    facts.ScriptLevel = rlHighlyRestrictive;
  } else if (Intersects(beyondLatin, ModerateCompanions())) {
    facts.ScriptLevel = rlModeratelyRestrictive;
  } else {
    facts.ScriptLevel = rlMinimallyRestrictive;
  }
  const bool singleScript = letters && !IsEmpty(resolved);
  facts.WholeScriptLatin =
      singleScript && !Contains(resolved, ScriptLatn) && Contains(lookAlikes, ScriptLatn);
  if (singleScript) facts.WholeScriptConfusables = Minus(lookAlikes, resolved);

  // A look-alike of punctuation passes only among letters of its own scripts.
  if (punctuationLike) {
    ForEachCodePoint(label, [&](char32_t c) {
      const TSecurityRow& row = SecurityRowOf(c);
      if ((row.Flags & sfPunctuationLike) == 0) return;
      if (row.Scripts == EveryScript || !letters || !Intersects(SetOf(row.Scripts), resolved))
        facts.PunctuationLike = true;
    });
  }

  if (needsNfd) {
    scratch.clear();
    ForEachCodePoint(label, [&](char32_t c) { scratch.push_back(c); });
    NormalizeToNfd(scratch);
    CheckMarks(scratch.View(), facts);
  }
  return facts;
}

}  // namespace

TLabelFacts AnalyseLabel(std::u32string_view label, TCodePoints& scratch) {
  return Analyse(label, scratch);
}

TLabelFacts AnalyseLabel(std::string_view label, TCodePoints& scratch) {
  return Analyse(label, scratch);
}

bool HasMixedScriptConfusable(std::u32string_view label) noexcept {
  const TScriptSet resolved = ResolvedScripts(label);
  if (IsEmpty(resolved) || resolved == SetOf(EveryScript)) return false;
  for (const char32_t c : label) {
    const TSecurityRow& row = SecurityRowOf(c);
    // A look-alike of another script: replacing c by it leaves a string of no script of
    // this one.
    if (row.Scripts != EveryScript &&
        !IsEmpty(Minus(Minus(SetOf(row.ConfusableScripts), SetOf(row.Scripts)), resolved))) {
      return true;
    }
  }
  return false;
}

void AppendSkeletonOfAscii(TCodePoints& out, std::string_view ascii) {
  // NFD leaves ASCII and the prototypes of ASCII characters as they are (the generator
  // checks it), and no ASCII character is default ignorable.
  for (const char c : ascii) {
    const std::u16string_view prototype = PrototypeOf(static_cast<unsigned char>(c));
    if (prototype.empty()) {
      out.push_back(static_cast<unsigned char>(c));
      continue;
    }
    for (std::size_t k = 0; k < prototype.size(); ++k)
      out.push_back(NextUtf16(prototype, k));
  }
}

void AppendSkeleton(TCodePoints& out, std::u32string_view text) {
  // Step 1, NFD, into a copy, since a prototype may be longer than its character.
  TCodePoints nfd;
  nfd.append(text);
  NormalizeToNfd(nfd);
  // Steps 2 and 3: ignorables out, prototypes in.
  const std::size_t start = out.size();
  for (const char32_t c : nfd) {
    if ((SecurityRowOf(c).Flags & sfIgnorable) != 0) continue;
    const std::u16string_view prototype = PrototypeOf(c);
    if (prototype.empty()) {
      out.push_back(c);
      continue;
    }
    for (std::size_t k = 0; k < prototype.size(); ++k)
      out.push_back(NextUtf16(prototype, k));
  }
  // Step 4.
  NormalizeToNfd(out, start);
}

}  // namespace PunyCode::Detail
