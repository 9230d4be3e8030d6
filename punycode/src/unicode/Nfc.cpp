// The NFC normaliser (Unicode Standard Annex #15, on the definitions of the Unicode Standard
// chapter 3.11): canonical decomposition from the precomputed full decompositions, canonical
// ordering, canonical composition; Hangul by the algorithm of chapter 3.12.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "text/Utf8.h"
#include "unicode/Nfc.h"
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
using TMarkRun = TInlineBuffer<char32_t, TCodePoints::InlineCapacity + MostAbsorbed>;

// The room up to which a text's buffer counts as small: its normalising takes buffers of
// its own on the stack. A larger one (a mapped name) lends its spare room instead, or the
// heap, so that the stack holds one large buffer at most.
constexpr std::size_t SmallRoom = TCodePoints::InlineCapacity + MostAbsorbed;

// Takes a text's full canonical decomposition one code point at a time and appends its
// canonical composition to out: each run of non-starters is put in canonical order when
// the starter after it arrives, then composed with the last starter (D117).
class TComposer {
 public:
  // run: where the marks wait, empty.
  TComposer(TCodePointBuffer& out, TCodePointBuffer& run) noexcept : FOut(out), FRun(run) {}

  void Add(char32_t c, const TPropsRow& row) {
    if (row.CombiningClass != 0) {
      FRun.push_back(static_cast<char32_t>(static_cast<std::uint32_t>(row.CombiningClass) << 24 |
                                           (row.Second != 0 ? MarkSecondBit : 0) | c));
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
    char32_t* run = FRun.begin();
    if (size <= InsertionSortLimit) {
      // Stable: a mark moves only past marks of a higher class.
      for (std::size_t j = 1; j < size; ++j) {
        const char32_t mark = run[j];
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
  TCodePointBuffer& FRun;
};

// Hands the full canonical decomposition of c to composer (a TComposer, or anything with
// its Add).
template <class TSink>
void Decompose(char32_t c, TSink& composer) {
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

// Takes a full canonical decomposition one code point at a time and appends it to out in
// canonical order: each run of non-starters is sorted, stably by class, when it ends.
class TOrderer {
 public:
  explicit TOrderer(TCodePoints& out) noexcept : FOut(out) {}

  void Add(char32_t c, const TPropsRow& row) {
    if (row.CombiningClass == 0) {
      Finish();
      FOut.push_back(c);
      return;
    }
    if (FRunStart == NoStarter) FRunStart = FOut.size();
    FOut.push_back(c);
  }

  void Finish() {
    if (FRunStart == NoStarter) return;
    char32_t* run = FOut.begin() + FRunStart;
    const std::size_t size = FOut.size() - FRunStart;
    FRunStart = NoStarter;
    const auto cls = [](char32_t c) { return PropsRowOf(c).CombiningClass; };
    if (size <= InsertionSortLimit) {
      for (std::size_t j = 1; j < size; ++j) {
        const char32_t mark = run[j];
        std::size_t k = j;
        for (; k > 0 && cls(run[k - 1]) > cls(mark); --k)
          run[k] = run[k - 1];
        run[k] = mark;
      }
      return;
    }
    // A long run is read class by class, so that the time stays linear in its length.
    TCodePoints copy;
    copy.append({run, size});
    std::uint64_t classes[4] = {};
    for (const char32_t c : copy)
      classes[cls(c) >> 6] |= 1ull << (cls(c) & 63);
    std::size_t to = 0;
    for (std::uint32_t k = 1; k < 256; ++k) {
      if ((classes[k >> 6] >> (k & 63) & 1) == 0) continue;
      for (const char32_t c : copy) {
        if (cls(c) == k) run[to++] = c;
      }
    }
  }

 private:
  TCodePoints& FOut;
  std::size_t FRunStart = NoStarter;  // where the run of non-starters begins in FOut
};

}  // namespace

void NormalizeToNfd(TCodePoints& text, std::size_t from) {
  const std::size_t size = text.size();
  // Text that decomposes nowhere and whose marks are in order is its own NFD.
  std::size_t j = from;
  std::uint8_t lastClass = 0;
  std::size_t start = from;
  for (; j < size; ++j) {
    if (text[j] < 0x80) {
      lastClass = 0;
      start = j;
      continue;
    }
    const TPropsRow& row = PropsRowOf(text[j]);
    if ((row.Flags & pfDecomposes) != 0) break;
    if (row.CombiningClass == 0) {
      start = j;
    } else if (row.CombiningClass < lastClass) {
      break;
    }
    lastClass = row.CombiningClass;
  }
  if (j >= size) return;
  // From the last starter on, the rest is read from a copy: the normal form may be longer.
  TCodePoints rest;
  rest.append(text.View(start, size));
  text.resize(start);
  TOrderer orderer(text);
  for (const char32_t c : rest)
    Decompose(c, orderer);
  orderer.Finish();
}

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

// Composes the normal form of count code points from rest onto the end of text, the marks
// waiting in run.
void ComposeOnto(TCodePointBuffer& text, const char32_t* rest, std::size_t count,
                 TCodePointBuffer& run) {
  TComposer composer(text, run);
  for (std::size_t k = 0; k < count; ++k)
    Decompose(rest[k], composer);
  composer.Finish();
}

// Each code point decomposes to at most MostAbsorbed + 1, so the normal form of count code
// points written from start reaches at most this far while they are read.
constexpr std::size_t Reach(std::size_t start, std::size_t count) noexcept {
  return start + (MostAbsorbed + 1) * count;
}

// The normal form of text[start ..] for a small text, on buffers of the stack: the rest read
// from a copy at the very end of text's room, which stays ahead of what is written, when
// the room holds the reach, else from a copy of its own. Out of line, so that the buffers
// take stack only when a text needs them.
[[gnu::noinline]] void NormalizeSmall(TCodePointBuffer& text, std::size_t start) {
  const std::size_t count = text.size() - start;
  TMarkRun run;
  if (Reach(start, count) <= text.capacity()) {
    char32_t* rest = text.data() + text.capacity() - count;
    std::copy_backward(text.begin() + start, text.end(), rest + count);
    text.resize(start);
    ComposeOnto(text, rest, count, run);
    return;
  }
  TCodePoints rest;
  rest.append(text.View(start, text.size()));
  text.resize(start);
  ComposeOnto(text, rest.data(), rest.size(), run);
}

// The same for a text of large room: the copy at the end of its spare room, the marks
// between it and the reach, when the room holds them; else both on the heap.
[[gnu::noinline]] void NormalizeLarge(TCodePointBuffer& text, std::size_t start) {
  const std::size_t count = text.size() - start;
  const std::size_t reach = Reach(start, count);
  const std::size_t capacity = text.capacity();
  if (reach + count + MostAbsorbed < capacity) {
    char32_t* rest = text.data() + capacity - count;
    std::copy_backward(text.begin() + start, text.end(), rest + count);
    text.resize(start);
    TBorrowedBuffer<char32_t> run(text.data() + reach, capacity - count - reach);
    ComposeOnto(text, rest, count, run);
    return;
  }
  TBorrowedBuffer<char32_t> rest(nullptr, 0);
  rest.append(text.View(start, text.size()));
  text.resize(start);
  TBorrowedBuffer<char32_t> run(nullptr, 0);
  ComposeOnto(text, rest.data(), rest.size(), run);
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
  TMarkRun run;
  ComposeOnto(normal, rest.data(), rest.size(), run);
  return normal.View() == rest;
}

// The same in the spare room of room, or on the heap when that is short.
[[gnu::noinline]] bool IsNfcInRoom(std::u32string_view text, TCodePointBuffer& room) {
  const std::u32string_view rest = text.substr(FindQuickPrefix(text, 0).Start);
  const std::size_t spare = room.capacity() - room.size();
  const std::size_t reach = Reach(0, rest.size());
  char32_t* const lent = room.data() + room.size();
  const bool fits = reach + MostAbsorbed < spare;
  TBorrowedBuffer<char32_t> normal(fits ? lent : nullptr, fits ? reach : 0);
  TBorrowedBuffer<char32_t> run(fits ? lent + reach : nullptr, fits ? spare - reach : 0);
  ComposeOnto(normal, rest.data(), rest.size(), run);
  return normal.View() == rest;
}

}  // namespace

bool IsNfc(std::u32string_view text) {
  return IsNfcQuick(text) || IsNfcSlow(text);
}

bool IsNfc(std::u32string_view text, TCodePointBuffer& room) {
  return IsNfcQuick(text) || IsNfcInRoom(text, room);
}

void NormalizeToNfc(TCodePointBuffer& text, std::size_t from) {
  const TQuickPrefix prefix = FindQuickPrefix(text.View(), from);
  if (prefix.Failed >= text.size()) return;
  if (text.capacity() <= SmallRoom) {
    NormalizeSmall(text, prefix.Start);
  } else {
    NormalizeLarge(text, prefix.Start);
  }
}

}  // namespace PunyCode::Detail
