// The NFC normaliser (Unicode Standard Annex #15, on the definitions of the Unicode Standard
// chapter 3.11): canonical decomposition from the precomputed full decompositions, canonical
// ordering, canonical composition; Hangul by the algorithm of chapter 3.12.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "text/Utf8.h"
#include "unicode/UnicodeData.h"

namespace PunyCode::Detail {
namespace {

// Hangul syllables and conjoining jamo (Unicode chapter 3.12).
constexpr char32_t SBase = 0xAC00;
constexpr char32_t LBase = 0x1100;
constexpr char32_t VBase = 0x1161;
constexpr char32_t TBase = 0x11A7;
constexpr std::uint32_t LCount = 19;
constexpr std::uint32_t VCount = 21;
constexpr std::uint32_t TCount = 28;
constexpr std::uint32_t NCount = VCount * TCount;
constexpr std::uint32_t SCount = LCount * NCount;

constexpr std::size_t NoStarter = static_cast<std::size_t>(-1);

// A starter can absorb at most this many code points: no composite decomposes to more than
// four (the generator checks it).
constexpr std::size_t MostAbsorbed = 3;

// Runs of non-starters up to this length are sorted by insertion; longer ones are read
// class by class, so that the time stays linear in the run's length.
constexpr std::size_t InsertionSortLimit = 32;

[[nodiscard]] constexpr bool PassesQuickCheck(const TPropsRow& row) noexcept {
  return (row.Flags & (pfQcNo | pfQcMaybe)) == 0;
}

// The primary composite of first and second, or 0 when there is none. secondList is the
// second's TPropsRow::Second.
[[nodiscard]] char32_t Compose(char32_t first, char32_t second, std::uint8_t secondList) noexcept {
  if (first - LBase < LCount) {
    if (second - VBase >= VCount) return 0;
    return SBase + ((first - LBase) * VCount + (second - VBase)) * TCount;
  }
  if (first - SBase < SCount && (first - SBase) % TCount == 0) {
    // An LV syllable takes a trailing consonant, TBase itself excluded.
    if (second - TBase - 1 < TCount - 1) return first + (second - TBase);
    return 0;
  }
  const std::uint32_t plane = first >> 16;
  if (secondList == 0 || plane > 1) return 0;
  const std::size_t slice = 2 * (secondList - 1u) + plane;
  const std::uint16_t* begin = CompositionFirsts + CompositionStarts[slice];
  const std::uint16_t* end = CompositionFirsts + CompositionStarts[slice + 1];
  const auto low = static_cast<std::uint16_t>(first & 0xFFFF);
  const std::uint16_t* found = std::lower_bound(begin, end, low);
  if (found == end || *found != low) return 0;
  return (plane << 16) | CompositionComposites[found - CompositionFirsts];
}

// The non-starters that follow the last starter, until the next starter, each packed as
// its combining class << 24 | (MarkSecondBit when it is the second of a pair) | the code
// point. Inline room for a run as long as a text's inline room plus what a starter absorbs,
// so that a text whose normal form fits that room allocates nothing.
constexpr std::uint32_t MarkSecondBit = 1u << 23;
using TMarkRun = TInlineBuffer<std::uint32_t, TCodePoints::InlineCapacity + MostAbsorbed>;

// Takes a text's full canonical decomposition one code point at a time and appends its
// canonical composition to out: each run of non-starters is put in canonical order when
// the starter after it arrives, then composed with the last starter (D117).
class TComposer {
 public:
  explicit TComposer(TCodePointBuffer& out) noexcept : FOut(out) {}

  void Add(char32_t c, const TPropsRow& row) {
    if (row.CombiningClass != 0) {
      FRun.push_back(static_cast<std::uint32_t>(row.CombiningClass) << 24 |
                     (row.Second != 0 ? MarkSecondBit : 0) | c);
      return;
    }
    FlushRun();
    // A starter composes only with a starter right before it: whatever lies between blocks.
    if (FStarter != NoStarter && FStarter + 1 == FOut.size()) {
      if (const char32_t composite = Compose(FOut[FStarter], c, row.Second)) {
        FOut[FStarter] = composite;
        return;
      }
    }
    FStarter = FOut.size();
    FOut.push_back(c);
  }

  void Finish() { FlushRun(); }

 private:
  void FlushRun() {
    const std::size_t size = FRun.size();
    if (size == 0) return;
    FLastClass = 0;
    std::uint32_t* run = FRun.begin();
    if (size <= InsertionSortLimit) {
      // Stable: a mark moves only past marks of a higher class.
      for (std::size_t j = 1; j < size; ++j) {
        const std::uint32_t mark = run[j];
        std::size_t k = j;
        for (; k > 0 && run[k - 1] >> 24 > mark >> 24; --k)
          run[k] = run[k - 1];
        run[k] = mark;
      }
      for (const std::uint32_t mark : FRun)
        Take(mark);
    } else {
      std::uint64_t classes[4] = {};
      for (const std::uint32_t mark : FRun)
        classes[mark >> 30] |= 1ull << ((mark >> 24) & 63);
      for (std::uint32_t cls = 1; cls < 256; ++cls) {
        if ((classes[cls >> 6] >> (cls & 63) & 1) == 0) continue;
        for (const std::uint32_t mark : FRun) {
          if (mark >> 24 == cls) Take(mark);
        }
      }
    }
    FRun.clear();
  }

  // One non-starter, in canonical order: composed with the last starter unless a mark of
  // the same or a higher class lies between them, otherwise kept.
  void Take(std::uint32_t mark) {
    const char32_t c = mark & 0x1FFFFF;
    const auto cls = static_cast<std::uint8_t>(mark >> 24);
    if (FStarter != NoStarter && FLastClass < cls && (mark & MarkSecondBit) != 0) {
      if (const char32_t composite = Compose(FOut[FStarter], c, PropsRowOf(c).Second)) {
        FOut[FStarter] = composite;
        return;
      }
    }
    FOut.push_back(c);
    FLastClass = cls;
  }

  TCodePointBuffer& FOut;
  std::size_t FStarter = NoStarter;  // where the last starter lies in FOut
  std::uint8_t FLastClass = 0;       // the class of the last mark kept after it
  TMarkRun FRun;
};

// Hands the full canonical decomposition of c to composer.
void Decompose(char32_t c, TComposer& composer) {
  const TPropsRow& row = PropsRowOf(c);
  if ((row.Flags & pfDecomposes) == 0) {
    composer.Add(c, row);
    return;
  }
  const std::uint32_t s = c - SBase;
  if (s < SCount) {
    const char32_t l = LBase + s / NCount;
    const char32_t v = VBase + (s % NCount) / TCount;
    const char32_t t = TBase + s % TCount;
    composer.Add(l, PropsRowOf(l));
    composer.Add(v, PropsRowOf(v));
    if (t != TBase) composer.Add(t, PropsRowOf(t));
    return;
  }
  const std::uint32_t value =
      DecompositionLeaf[TrieLeafOffset<DecompositionMidBits, DecompositionLeafBits>(
          DecompositionTop, DecompositionMid, c)];
  const std::u16string_view units(DecompositionPool + (value >> 3), value & 7);
  for (std::size_t j = 0; j < units.size(); ++j) {
    const char32_t d = NextUtf16(units, j);
    composer.Add(d, PropsRowOf(d));
  }
}

}  // namespace

bool IsNfcQuick(std::u32string_view text) noexcept {
  std::uint8_t lastClass = 0;
  for (const char32_t c : text) {
    // ASCII passes, all starters (the data tests hold the tables to it).
    if (c < 0x80) {
      lastClass = 0;
      continue;
    }
    const TPropsRow& row = PropsRowOf(c);
    if (!PassesQuickCheck(row)) return false;
    if (row.CombiningClass != 0 && row.CombiningClass < lastClass) return false;
    lastClass = row.CombiningClass;
  }
  return true;
}

namespace {

// Composes the normal form of count code points from rest onto the end of text.
void ComposeOnto(TCodePointBuffer& text, const char32_t* rest, std::size_t count) {
  TComposer composer(text);
  for (std::size_t k = 0; k < count; ++k)
    Decompose(rest[k], composer);
  composer.Finish();
}

// The normal form of text[start ..], read from a copy, since it may be longer than the text.
// Out of line, so that the copy's buffer takes stack only when a text needs it.
[[gnu::noinline]] void NormalizeCopied(TCodePointBuffer& text, std::size_t start) {
  TCodePoints rest;
  rest.append(text.View(start, text.size()));
  text.resize(start);
  ComposeOnto(text, rest.data(), rest.size());
}

// The normal form of text[start ..], which does not pass the quick check. Each code point
// decomposes to at most MostAbsorbed + 1, so when text's room holds that much past start,
// a copy of the rest at the very end of the room stays ahead of what is written while it
// is read, and no other buffer is needed.
[[gnu::noinline]] void NormalizeRest(TCodePointBuffer& text, std::size_t start) {
  const std::size_t count = text.size() - start;
  if (start + (MostAbsorbed + 1) * count > text.capacity()) return NormalizeCopied(text, start);
  char32_t* rest = text.data() + text.capacity() - count;
  std::copy_backward(text.begin() + start, text.end(), rest + count);
  text.resize(start);
  ComposeOnto(text, rest, count);
}

// Where the quick check fails in text[from ..], and the last starter before that which
// passes it: nothing after such a starter composes with or moves before what precedes it,
// so the text up to it stays. Failed is text.size() when the check passes.
struct TQuickPrefix {
  std::size_t Start;
  std::size_t Failed;
};

TQuickPrefix FindQuickPrefix(std::u32string_view text, std::size_t from) noexcept {
  std::size_t start = from;
  std::uint8_t lastClass = 0;
  std::size_t j = from;
  for (; j < text.size(); ++j) {
    if (text[j] < 0x80) {
      start = j;
      lastClass = 0;
      continue;
    }
    const TPropsRow& row = PropsRowOf(text[j]);
    if (!PassesQuickCheck(row)) break;
    if (row.CombiningClass == 0) {
      start = j;
    } else if (row.CombiningClass < lastClass) {
      break;
    }
    lastClass = row.CombiningClass;
  }
  return {start, j};
}

// IsNfc once the quick check has failed: the part from the last starter that passes it,
// composed straight from the text into one buffer.
[[gnu::noinline]] bool IsNfcSlow(std::u32string_view text) {
  const std::u32string_view rest = text.substr(FindQuickPrefix(text, 0).Start);
  TCodePoints normal;
  ComposeOnto(normal, rest.data(), rest.size());
  return normal.View() == rest;
}

}  // namespace

bool IsNfc(std::u32string_view text) {
  return IsNfcQuick(text) || IsNfcSlow(text);
}

void NormalizeToNfc(TCodePointBuffer& text, std::size_t from) {
  const TQuickPrefix prefix = FindQuickPrefix(text.View(), from);
  if (prefix.Failed < text.size()) NormalizeRest(text, prefix.Start);
}

}  // namespace PunyCode::Detail
