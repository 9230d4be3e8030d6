// The display decision: which labels of a name to show in Unicode, by the checks of UTS #39
// and the strict policy's own rules (see PunyCode.h and the README's "Showing names to
// people"). One pass of IDNA processing gives the Unicode form; each label that is not ASCII
// is then read once more, from its UTF-8, and the known-name look-up reuses the
// labels' skeletons from right to left, so that the cost stays linear in the name's length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <punycode/PunyCode.h>
#include "display/Security.h"
#include "text/CodePoints.h"
#include "text/Utf8.h"
#include "unicode/UnicodeData.h"

namespace PunyCode {
namespace Detail {

// Reads the known names by hash; only the display decision needs it.
struct TKnownNamesDoor {
  // Calls visit(index) for each known name whose skeleton hash is hash, until it returns
  // false; returns whether every call returned true.
  template <class TVisit>
  static bool ForEachWithHash(const TKnownNames& known, std::uint64_t hash, TVisit visit) {
    if (known.FSlots.empty()) return true;
    const std::size_t mask = known.FSlots.size() - 1;
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t entry = known.FSlots[slot];
      if (entry == 0) return true;
      if (known.FHashes[entry - 1] == hash && !visit(entry - 1)) return false;
    }
  }
  static std::size_t Longest(const TKnownNames& known) noexcept { return known.FLongest; }
  static std::string_view Name(const TKnownNames& known, std::size_t k) noexcept {
    return known.FNames[k];
  }
  static std::string_view SkeletonOf(const TKnownNames& known, std::size_t k) noexcept {
    return known.FSkeletons[k];
  }
};

}  // namespace Detail

namespace {

using namespace Detail;

constexpr std::uint64_t HashStep = 0x100000001B3ull;

// Polynomial hash of UTF-8 bytes, byte k times HashStep to the k: a text's hash extends to
// the left of another's with one multiplication.
struct THash {
  std::uint64_t Value = 0;
  std::uint64_t Power = 1;  // HashStep to the number of bytes
  std::size_t Length = 0;

  void Add(unsigned char byte) noexcept {
    Value += byte * Power;
    Power *= HashStep;
    ++Length;
  }
  void AddUtf8(char32_t c) noexcept {
    char bytes[4];
    const char* end = WriteUtf8(bytes, c);
    for (const char* b = bytes; b != end; ++b)
      Add(static_cast<unsigned char>(*b));
  }
  // This text followed by rest.
  [[nodiscard]] THash Then(const THash& rest) const noexcept {
    return {Value + Power * rest.Value, Power * rest.Power, Length + rest.Length};
  }
};

[[nodiscard]] THash HashOfSkeleton(std::u32string_view skeleton) noexcept {
  THash hash;
  for (const char32_t c : skeleton)
    hash.AddUtf8(c);
  return hash;
}

// Eight bytes at a time: most names are ASCII, and every name is read.
[[nodiscard]] bool IsAsciiText(std::string_view text) noexcept {
  const std::size_t size = text.size();
  const char* data = text.data();
  std::uint64_t all = 0;
  if (size >= 8) {
    // The last word may overlap the one before it.
    for (std::size_t j = 0; j + 8 <= size; j += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + j, 8);
      all |= word;
    }
    std::uint64_t last;
    std::memcpy(&last, data + size - 8, 8);
    all |= last;
  } else if (size >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, data, 4);
    std::memcpy(&last, data + size - 4, 4);
    all = first | last;
  } else {
    for (std::size_t j = 0; j < size; ++j)
      all |= static_cast<unsigned char>(data[j]);
  }
  return (all & 0x8080808080808080u) == 0;
}

void DecodeUtf8(std::string_view text, TCodePoints& out) {
  out.clear();
  ForEachUtf8(text, [&](char32_t c) { out.push_back(c); });
}

// Appends the skeleton of UTF-8 text to out; ASCII the short way.
void AppendSkeletonOfText(TCodePoints& out, std::string_view text) {
  if (IsAsciiText(text)) {
    AppendSkeletonOfAscii(out, text);
    return;
  }
  TCodePoints points;
  DecodeUtf8(text, points);
  AppendSkeleton(out, points.View());
}

// Whether skeleton (code points) is stored (UTF-8), compared without building the UTF-8.
[[nodiscard]] bool SkeletonEquals(std::u32string_view skeleton, std::string_view stored) noexcept {
  std::size_t at = 0;
  for (const char32_t c : skeleton) {
    char bytes[4];
    const auto length = static_cast<std::size_t>(WriteUtf8(bytes, c) - bytes);
    if (stored.size() - at < length || stored.compare(at, length, bytes, length) != 0) return false;
    at += length;
  }
  return at == stored.size();
}

// An array of one entry per label, inside the object for names of DNS size.
template <class T>
class TPerLabel {
 public:
  static constexpr std::size_t InlineCapacity = 128;  // 253 bytes hold at most 127 labels

  TPerLabel() = default;
  TPerLabel(const TPerLabel&) = delete;
  TPerLabel& operator=(const TPerLabel&) = delete;

  [[nodiscard]] std::size_t size() const noexcept { return FSize; }
  T& operator[](std::size_t j) noexcept { return FData[j]; }
  void push_back(const T& value) {
    if (FSize == FCapacity) {
      const std::size_t capacity = 2 * FCapacity;
      std::unique_ptr<T[]> heap(new T[capacity]);
      std::copy(FData, FData + FSize, heap.get());
      FHeap = std::move(heap);
      FData = FHeap.get();
      FCapacity = capacity;
    }
    FData[FSize++] = value;
  }

 private:
  T FInline[InlineCapacity];
  std::unique_ptr<T[]> FHeap;
  T* FData = FInline;
  std::size_t FSize = 0;
  std::size_t FCapacity = InlineCapacity;
};

struct TLabel {
  std::size_t Begin;  // in the Unicode form
  std::size_t End;
  TDisplayReasons Reasons;
  bool Ascii;
};

// Country codes whose registries serve names in a script that has whole-script look-alikes
// of Latin names: under these (and under any top-level domain written in the script itself)
// such a name is what people there expect, not a disguise.
struct TScriptDomains {
  unsigned Script;
  std::string_view Codes[12];
};
constexpr TScriptDomains ScriptDomains[] = {
    {ScriptCyrl, {"bg", "by", "kg", "kz", "mk", "mn", "rs", "ru", "su", "tj", "ua"}},
    {ScriptGrek, {"gr", "cy"}},
};

[[nodiscard]] bool ServesScript(std::string_view tld, const TScriptSet& tldScripts, bool tldAscii,
                                const TScriptSet& scripts) noexcept {
  if (!tldAscii) return !(tldScripts == ScriptSets[EveryScript]) && Intersects(tldScripts, scripts);
  for (const TScriptDomains& domains : ScriptDomains) {
    if (!Contains(scripts, domains.Script)) continue;
    for (const std::string_view code : domains.Codes) {
      if (!code.empty() && code == tld) return true;
    }
  }
  return false;
}

// True when a label of ToUnicode's result holds a deviation character (sharp s, final sigma,
// the zero-width joiners): decoded from an "xn--" label it stays, but transitional processing
// maps it away when the shown name is typed again, which would then lead to another name.
[[nodiscard]] bool HoldsDeviation(std::string_view label) noexcept {
  const auto* bytes = reinterpret_cast<const unsigned char*>(label.data());
  for (std::size_t pos = 0; pos < label.size();) {
    bool valid = true;
    const char32_t c = NextUtf8(bytes, label.size(), pos, valid);
    if (IdnaMappingOf(c).Status == isDeviation) return true;
  }
  return false;
}

// The reasons of one label that is not ASCII.
[[nodiscard]] TDisplayReasons LabelReasons(const TLabelFacts& facts, const TDisplayOptions& options,
                                           std::string_view tld, const TScriptSet& tldScripts,
                                           bool tldAscii) {
  TDisplayReasons reasons = 0;
  if (options.CheckIdentifierStatus && !facts.AllAllowed) reasons |= drRestricted;
  if (facts.ScriptLevel > options.Level) reasons |= drMixedScripts;
  if (options.CheckMixedNumbers && facts.MixedNumbers) reasons |= drMixedNumbers;
  if (options.CheckMarks) {
    if (facts.RepeatedMark) reasons |= drRepeatedMark;
    if (facts.ManyMarks) reasons |= drManyMarks;
    if (facts.HiddenMark) reasons |= drHiddenMark;
  }
  if (options.AsciiLatinBesideCjk && facts.ScriptLevel == rlHighlyRestrictive &&
      facts.NonAsciiLatin) {
    reasons |= drLatinBesideCjk;
  }
  if (options.CheckWholeScript && facts.WholeScriptLatin &&
      !ServesScript(tld, tldScripts, tldAscii, facts.Resolved)) {
    reasons |= drWholeScript;
  }
  if (options.CheckDigitLookAlikes && facts.DigitLookAlikes) reasons |= drDigitLookAlikes;
  if (options.CheckLookAlikeCharacters) {
    if (facts.PunctuationLike) reasons |= drPunctuationLike;
    if (facts.ProlongedSound) reasons |= drProlongedSound;
    if (facts.DotlessWithMark) reasons |= drDotlessWithMark;
    if (facts.ForeignMark) reasons |= drForeignMark;
  }
  return reasons;
}

// Flags the labels that are not ASCII of each suffix of the name that looks like a known name
// without being one.
[[gnu::noinline]] void CheckKnownNames(std::string_view unicode, TPerLabel<TLabel>& labels,
                                       std::size_t count, const TKnownNames& known) {
  TCodePoints points;
  TCodePoints skeleton;
  // The hash of label k's skeleton, each taken once as the suffixes grow, so that no array
  // of them sits on the stack.
  const auto hashOfLabel = [&](std::size_t k) {
    const std::string_view label = unicode.substr(labels[k].Begin, labels[k].End - labels[k].Begin);
    skeleton.clear();
    if (labels[k].Ascii) {
      AppendSkeletonOfAscii(skeleton, label);
    } else {
      DecodeUtf8(label, points);
      AppendSkeleton(skeleton, points.View());
    }
    return HashOfSkeleton(skeleton.View());
  };
  THash dot;
  dot.Add('.');
  const std::size_t longest = TKnownNamesDoor::Longest(known);
  THash suffix;
  for (std::size_t k = count; k-- > 0;) {
    const THash hash = hashOfLabel(k);
    suffix = k + 1 == count ? hash : hash.Then(dot.Then(suffix));
    if (suffix.Length > longest) break;
    const std::string_view text =
        unicode.substr(labels[k].Begin, labels[count - 1].End - labels[k].Begin);
    bool isKnown = false;
    bool looksAlike = false;
    TKnownNamesDoor::ForEachWithHash(known, suffix.Value, [&](std::size_t j) {
      if (TKnownNamesDoor::Name(known, j) == text) {
        isKnown = true;
        return false;
      }
      if (!looksAlike) {
        skeleton.clear();
        AppendSkeletonOfText(skeleton, text);
        looksAlike = SkeletonEquals(skeleton.View(), TKnownNamesDoor::SkeletonOf(known, j));
      }
      return true;
    });
    if (isKnown || !looksAlike) continue;
    for (std::size_t j = k; j < count; ++j) {
      if (!labels[j].Ascii) labels[j].Reasons |= drKnownLookAlike;
    }
  }
}

// The decision for each label of unicode, ToUnicode's result without errors; returns the
// union of the reasons.
TDisplayReasons DecideLabels(std::string_view unicode, const TDisplayOptions& options,
                             TPerLabel<TLabel>& labels) {
  bool anyUnicode = false;
  for (std::size_t begin = 0;;) {
    std::size_t end = unicode.find('.', begin);
    if (end == std::string_view::npos) end = unicode.size();
    const bool ascii = IsAsciiText(unicode.substr(begin, end - begin));
    anyUnicode = anyUnicode || !ascii;
    labels.push_back({begin, end, 0, ascii});
    if (end == unicode.size()) break;
    begin = end + 1;
  }
  if (!anyUnicode) return 0;
  // The root label, empty after a final full stop, takes no part in the name's suffixes.
  std::size_t count = labels.size();
  if (count > 1 && labels[count - 1].Begin == labels[count - 1].End) --count;

  TCodePoints scratch;
  const TLabel& last = labels[count - 1];
  const std::string_view tld = unicode.substr(last.Begin, last.End - last.Begin);
  // The last label first: the others' whole-script check reads its scripts.
  TLabelFacts lastFacts;
  if (!last.Ascii) lastFacts = AnalyseLabel(tld, scratch);
  const TScriptSet tldScripts = last.Ascii ? ScriptSets[EveryScript] : lastFacts.Resolved;
  for (std::size_t k = 0; k < labels.size(); ++k) {
    if (labels[k].Ascii) continue;
    const std::string_view label = unicode.substr(labels[k].Begin, labels[k].End - labels[k].Begin);
    labels[k].Reasons = LabelReasons(k == count - 1 ? lastFacts : AnalyseLabel(label, scratch),
                                     options, tld, tldScripts, last.Ascii);
    if (options.Idna.Transitional && HoldsDeviation(label)) labels[k].Reasons |= drDeviation;
  }
  if (options.KnownNames != nullptr) CheckKnownNames(unicode, labels, count, *options.KnownNames);
  TDisplayReasons reasons = 0;
  for (std::size_t k = 0; k < labels.size(); ++k)
    reasons |= labels[k].Reasons;
  return reasons;
}

// Appends the "xn--" form of a label that is not ASCII (valid UTF-8 in NFC); false when
// Punycode cannot encode it (ToASCII's error A3), with result as it was.
[[gnu::noinline]] bool AppendAsciiLabel(std::string& result, std::size_t begin, std::size_t end) {
  TCodePoints points;
  DecodeUtf8(std::string_view(result).substr(begin, end - begin), points);
  if (points.size() > 0xFFFFFFFFu) return false;
  const auto length = static_cast<std::uint32_t>(points.size());
  std::uint32_t count = 0;
  if (PunycodeEncode(length, points.data(), count, static_cast<char*>(nullptr)) != pcSuccess) {
    return false;
  }
  const std::size_t at = result.size();
  result.resize(at + AcePrefix.size() + count);
  std::copy(AcePrefix.begin(), AcePrefix.end(), result.data() + at);
  (void)PunycodeEncode(length, points.data(), count, result.data() + at + AcePrefix.size());
  return true;
}

}  // namespace

TKnownNames::TKnownNames(const std::vector<std::string>& names) {
  FNames.reserve(names.size());
  for (const std::string& name : names) {
    TIdnaErrors errors = 0;
    std::string unicode = IdnaToUnicode(name, errors);
    if (errors != 0) continue;
    if (!unicode.empty() && unicode.back() == '.') unicode.pop_back();
    if (unicode.empty()) continue;
    FNames.push_back(std::move(unicode));
  }
  FSkeletons.reserve(FNames.size());
  FHashes.reserve(FNames.size());
  TCodePoints skeleton;
  for (const std::string& name : FNames) {
    skeleton.clear();
    AppendSkeletonOfText(skeleton, name);
    FSkeletons.push_back(Utf32ToUtf8(skeleton.View()));
    FHashes.push_back(HashOfSkeleton(skeleton.View()).Value);
    FLongest = std::max(FLongest, FSkeletons.back().size());
  }
  std::size_t slots = 16;
  while (slots < 2 * FNames.size())
    slots *= 2;
  FSlots.assign(slots, 0);
  for (std::size_t k = 0; k < FNames.size(); ++k) {
    std::size_t slot = static_cast<std::size_t>(FHashes[k]) & (slots - 1);
    while (FSlots[slot] != 0)
      slot = (slot + 1) & (slots - 1);
    FSlots[slot] = static_cast<std::uint32_t>(k + 1);
  }
}

bool TKnownNames::IsLookAlike(std::string_view name) const {
  TCodePoints skeleton;
  AppendSkeletonOfText(skeleton, name);
  const std::uint64_t hash = HashOfSkeleton(skeleton.View()).Value;
  bool isKnown = false;
  bool looksAlike = false;
  TKnownNamesDoor::ForEachWithHash(*this, hash, [&](std::size_t k) {
    if (FNames[k] == name) {
      isKnown = true;
      return false;
    }
    looksAlike = looksAlike || SkeletonEquals(skeleton.View(), FSkeletons[k]);
    return true;
  });
  return looksAlike && !isKnown;
}

TRestrictionLevel RestrictionLevelOf(std::string_view label) {
  if (IsAsciiText(label)) return rlAscii;
  TCodePoints scratch;
  const TLabelFacts facts = AnalyseLabel(label, scratch);
  return facts.AllAllowed ? facts.ScriptLevel : rlUnrestricted;
}

std::string Skeleton(std::string_view text) {
  TCodePoints skeleton;
  AppendSkeletonOfText(skeleton, text);
  return Utf32ToUtf8(skeleton.View());
}

bool AreConfusable(std::string_view a, std::string_view b) {
  return Skeleton(a) == Skeleton(b);
}

namespace {

// A name without IDNA errors whose Unicode form, result[start ..], is not all ASCII or has
// known names to be compared with; out of line, so that the ASCII path keeps a small frame.
[[gnu::noinline]] void DecideAndRewrite(std::string& result, std::size_t start,
                                        std::string_view name, TDisplayReasons& reasons,
                                        const TDisplayOptions& options) {
  TPerLabel<TLabel> labels;
  reasons = DecideLabels(std::string_view(result).substr(start), options, labels);
  if (reasons == 0) return;
  // The display form is written after the Unicode form, which then goes.
  const std::size_t end = result.size();
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const std::size_t begin = start + labels[k].Begin;
    const std::size_t stop = start + labels[k].End;
    if (k > 0) result += '.';
    if (labels[k].Reasons != 0) {
      if (!AppendAsciiLabel(result, begin, stop)) {
        // A label with no ASCII form cannot be kept in it: the name is in error.
        reasons = drIdnaError;
        result.resize(start);
        result.append(name);
        return;
      }
    } else {
      const std::size_t at = result.size();
      result.resize(at + (stop - begin));
      std::copy_n(result.data() + begin, stop - begin, result.data() + at);
    }
  }
  result.erase(start, end - start);
}

// A name with an IDNA error: an ASCII name is its own ASCII form, and clearer than what
// processing made of it.
[[gnu::noinline]] void ShowInError(std::string& result, std::size_t start, std::string_view name,
                                   const TDisplayOptions& options) {
  result.resize(start);
  if (!IsAsciiText(name)) {
    TIdnaErrors errors = 0;
    AppendIdnaToAscii(result, name, errors, options.Idna);
    if (IsAsciiText(std::string_view(result).substr(start))) return;
    result.resize(start);
  }
  result.append(name);
}

}  // namespace

void AppendIdnaToDisplay(std::string& result, std::string_view name, TDisplayReasons& reasons,
                         const TDisplayOptions& options) {
  const std::size_t start = result.size();
  TIdnaErrors errors = 0;
  AppendIdnaToUnicode(result, name, errors, options.Idna);
  if (errors != 0) {
    reasons = drIdnaError;
    ShowInError(result, start, name, options);
    return;
  }
  // An ASCII name is shown as it is, unless its skeleton must be looked up.
  reasons = 0;
  if (options.KnownNames == nullptr && IsAsciiText(std::string_view(result).substr(start))) return;
  DecideAndRewrite(result, start, name, reasons, options);
}

std::string IdnaToDisplay(std::string_view name, TDisplayReasons& reasons,
                          const TDisplayOptions& options) {
  std::string result;
  AppendIdnaToDisplay(result, name, reasons, options);
  return result;
}

std::u16string IdnaToDisplay(std::u16string_view name, TDisplayReasons& reasons,
                             const TDisplayOptions& options) {
  // A lone surrogate has no UTF-8 form; it is an error (V7) as IDNA processing says.
  for (std::size_t j = 0; j < name.size(); ++j) {
    const char32_t c = NextUtf16(name, j);
    if (c - 0xD800u < 0x800u) {
      reasons = drIdnaError;
      TIdnaErrors errors = 0;
      const std::string ascii = IdnaToAscii(name, errors, options.Idna);
      if (!IsAsciiText(ascii)) return std::u16string(name);
      return std::u16string(ascii.begin(), ascii.end());
    }
  }
  return Utf8ToUtf16(IdnaToDisplay(Utf16ToUtf8(name), reasons, options));
}

namespace {

// DisplayLabelReasons once IDNA processing has succeeded; out of line, so that the labels'
// array is not on the stack while that processing is.
[[gnu::noinline]] std::vector<TDisplayReasons> ReasonsOfLabels(std::string_view unicode,
                                                               const TDisplayOptions& options) {
  TPerLabel<TLabel> labels;
  (void)DecideLabels(unicode, options, labels);
  std::vector<TDisplayReasons> result;
  for (std::size_t k = 0; k < labels.size(); ++k)
    result.push_back(labels[k].Reasons);
  return result;
}

}  // namespace

std::vector<TDisplayReasons> DisplayLabelReasons(std::string_view name,
                                                 const TDisplayOptions& options) {
  TIdnaErrors errors = 0;
  const std::string unicode = IdnaToUnicode(name, errors, options.Idna);
  if (errors != 0) return {drIdnaError};
  return ReasonsOfLabels(unicode, options);
}

std::string DisplayReasonText(TDisplayReasons reasons) {
  static constexpr std::string_view Words[] = {
      "an IDNA error",
      "a character not allowed in identifiers",
      "mixes scripts",
      "mixes numbering systems",
      "the same mark twice in a row",
      "more than four marks in a row",
      "a mark that cannot be seen",
      "Latin letters beyond ASCII beside Han, kana or Hangul",
      "looks like a Latin name throughout",
      "nothing but digits and look-alikes of digits",
      "a look-alike of \"/\", \".\" or \"-\"",
      "a prolonged sound mark not after kana",
      "a dotless i or j with a mark",
      "an Arabic or Hebrew mark on another script",
      "looks like a known name",
      "a character that transitional processing maps to another name",
  };
  std::string text;
  for (std::size_t k = 0; k < std::size(Words); ++k) {
    if ((reasons >> k & 1) == 0) continue;
    if (!text.empty()) text += ", ";
    text += Words[k];
  }
  return text;
}

}  // namespace PunyCode
