// The label encoder and decoder of RFC 3492 sections 6.2 and 6.3, in the paths that keep
// them fast: short labels on the stack, long labels in O(n log n) with one block of scratch
// memory. Each path makes the tests of the straightforward loops of CodecInPlace.h in the
// same order, so every status, length and unit comes out the same. After a failure the
// encoder's paths and the short decoder leave the same buffer contents too; the long
// decoder writes nothing before it has succeeded.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CodecArithmetic.h"
#include "CodecInPlace.h"
#include "CodecPaths.h"
#include "Primitives.h"
#include "PunyCode.h"

namespace PunyCode {
namespace {

using namespace Detail;

// The counters stay 32-bit as section 6.4 assumes; a 64-bit sum or product is compared with
// MaxInt instead of dividing first, which is the same test as MulAddFits.
constexpr bool Fits32(std::uint64_t value) noexcept {
  return value <= MaxInt;
}

// The thresholds of a number's digits (RFC 3492 section 6.2) under each bias: row bias,
// column j for k = 36 * (j + 1). Adapt never returns more than 204, and no number has more
// than 11 digits: each but the last multiplies the weight by 10 at least, within 32 bits.
inline constexpr std::uint32_t ThresholdRows = 256;
inline constexpr std::uint32_t ThresholdColumns = 16;
inline constexpr auto Thresholds = [] {
  std::array<std::array<std::uint8_t, ThresholdColumns>, ThresholdRows> table{};
  for (std::uint32_t bias = 0; bias < ThresholdRows; ++bias) {
    for (std::uint32_t j = 0; j < ThresholdColumns; ++j)
      table[bias][j] = static_cast<std::uint8_t>(Threshold(Base * (j + 1), bias));
  }
  return table;
}();
static_assert(Adapt(MaxInt, 1, false) < ThresholdRows && InitialBias < ThresholdRows);

// Row bias, column k: the smallest number that takes more than k + 1 digits under that
// bias (at most MaxInt), so a number's digit count is one plus the bounds it reaches.
inline constexpr std::uint32_t DigitBoundColumns = 8;
inline constexpr auto DigitBounds = [] {
  std::array<std::array<std::uint32_t, DigitBoundColumns>, ThresholdRows> table{};
  for (std::uint32_t bias = 0; bias < ThresholdRows; ++bias) {
    std::uint64_t bound = 0;
    std::uint64_t weight = 1;
    for (std::uint32_t k = 0; k < DigitBoundColumns; ++k) {
      const std::uint32_t t = Threshold(Base * (k + 1), bias);
      bound += t * weight;
      table[bias][k] = static_cast<std::uint32_t>(std::min<std::uint64_t>(bound, MaxInt));
      weight *= Base - t;
    }
  }
  return table;
}();

// EncodeDigit as a table.
inline constexpr std::array<char, Base> DigitChars = [] {
  std::array<char, Base> chars{};
  for (std::uint32_t d = 0; d < Base; ++d)
    chars[d] = EncodeDigit(d, false);
  return chars;
}();

// The number of set bits. Without the POPCNT instruction, std::popcount calls a library
// routine; this is the same bit count inline.
constexpr std::uint32_t CountBits(std::uint64_t x) noexcept {
#if defined(__POPCNT__)
  return static_cast<std::uint32_t>(std::popcount(x));
#else
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::uint32_t>((x * 0x0101010101010101u) >> 56);
#endif
}

// The bits set in the low 16 bits of x, by table: the tiny paths' masks have no more.
inline constexpr std::array<std::uint8_t, 256> ByteBits = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::uint32_t x = 1; x < table.size(); ++x)
    table[x] = static_cast<std::uint8_t>(table[x / 2] + x % 2);
  return table;
}();

constexpr std::uint32_t CountBits16(std::uint32_t x) noexcept {
  return std::uint32_t{ByteBits[x & 0xFF]} + ByteBits[x >> 8 & 0xFF];
}

// Writes delta as a variable-length integer, least significant digit first (section 6.3),
// testing the capacity before every digit and the length counter as the in-place loop does.
// Bounded: the input is so short that the length counter cannot reach MaxInt (a delta has
// at most 11 digits, since each but the last divides by 10 at least).
template <bool Writing, bool Bounded = false>
[[gnu::always_inline]] inline TPunycodeStatus WriteDelta(std::uint32_t q, std::uint32_t bias,
                                                         bool flag, std::uint32_t& out,
                                                         std::uint32_t capacity,
                                                         char* output) noexcept {
  const std::uint8_t* thresholds = Thresholds[bias].data();
  for (std::uint32_t j = 0;; ++j) {
    if (Writing && out >= capacity) return pcBigOutput;
    if (!Bounded && out == MaxInt) return pcOverflow;
    const std::uint32_t t = thresholds[j];
    if (q < t) break;
    const std::uint32_t next = DivideByTable(q - t, Base - t);
    if constexpr (Writing) output[out] = DigitChars[t + (q - t - next * (Base - t))];
    ++out;
    q = next;
  }
  // A last digit is below t, at most 26, so a letter, which the flag can raise.
  if constexpr (Writing) output[out] = static_cast<char>(DigitChars[q] - (flag ? 0x20 : 0));
  ++out;
  return pcSuccess;
}

// The b basic code points and their delimiter. Keeping room for the delimiter before each
// basic unit fails, at some unit, exactly when the capacity is below b + 1; the units
// that fit before that stay written, as in the in-place loop.
template <class TUnit, bool Writing>
[[gnu::always_inline]] inline TPunycodeStatus WriteBasic(const TUnit* input, std::uint32_t b,
                                                         std::uint32_t capacity, char* output,
                                                         const std::uint8_t* flags,
                                                         std::uint32_t& out) noexcept {
  out = 0;
  if (b == 0) return pcSuccess;
  if constexpr (Writing) {
    const std::uint32_t fit = std::min(b, capacity > 0 ? capacity - 1 : 0);
    std::uint32_t written = 0;
    for (std::uint32_t j = 0; written < fit; ++j) {
      const std::uint32_t c = input[j];
      if (c >= InitialN) continue;
      output[written++] = flags != nullptr ? EncodeBasic(c, flags[j] != 0) : static_cast<char>(c);
    }
    if (fit < b) return pcBigOutput;
    output[b] = Delimiter;
  }
  if (b == MaxInt) return pcOverflow;
  out = b + 1;
  return pcSuccess;
}

template <class TUnit>
constexpr bool IsRefused(std::uint32_t c) noexcept {
  if constexpr (TUnitRules<TUnit>::IsScalarValueOnly) {
    return c > TUnitRules<TUnit>::MaxValue || IsSurrogate(c);
  } else {
    return false;
  }
}

// The walk of the sort-once encoders over the non-basic units, sorted by value and then by
// position, which is the order of the in-place loop; it makes that loop's tests in its
// order. keys gives a unit's Value(g) and Position(g); counter gives the handled units
// Before(position) and counts the units of one value as handled, by Handle(from, to), once
// all of them are written. Bounded: as for WriteDelta.
template <bool Writing, bool Bounded, class TKeys, class TCounter>
[[gnu::always_inline]] inline TPunycodeStatus WalkSorted(const TKeys& keys, std::uint32_t count,
                                                         std::uint32_t b, TCounter& counter,
                                                         std::uint32_t capacity, char* output,
                                                         const std::uint8_t* flags,
                                                         std::uint32_t& out) noexcept {
  std::uint32_t n = InitialN;
  std::uint32_t delta = 0;
  std::uint32_t bias = InitialBias;
  std::uint32_t h = b;
  for (std::uint32_t g = 0; g < count;) {
    const std::uint32_t m = keys.Value(g);
    std::uint64_t sum = delta + std::uint64_t{m - n} * (h + 1);
    if (!Fits32(sum)) return pcOverflow;
    delta = static_cast<std::uint32_t>(sum);
    const std::uint32_t first = g;
    const std::uint32_t handledBefore = h;
    std::uint32_t seen = 0;  // handled units before the previous occurrence of m
    do {
      const std::uint32_t p = keys.Position(g);
      const std::uint32_t before = counter.Before(p);
      sum = std::uint64_t{delta} + (before - seen);
      if (!Fits32(sum)) return pcOverflow;
      delta = static_cast<std::uint32_t>(sum);
      if (const TPunycodeStatus status = WriteDelta<Writing, Bounded>(
              delta, bias, Writing && flags != nullptr && flags[p] != 0, out, capacity, output);
          status != pcSuccess) {
        return status;
      }
      bias = AdaptFast(delta, h + 1, h == b);
      delta = 0;
      ++h;
      seen = before;
    } while (++g < count && keys.Value(g) == m);
    counter.Handle(first, g);
    // The handled units after the last occurrence, and the step of n past m.
    delta = handledBefore - seen + 1;
    n = m + 1;
  }
  return pcSuccess;
}

// Up to 64 units. The handled units between two occurrences are counted with a popcount
// over a 64-bit mask of positions. The non-basic units are sorted once by value, then by
// position, so each distinct value and its occurrences come in the order of the in-place
// loop.
template <class TUnit, bool Writing>
TPunycodeStatus EncodeShort(std::uint32_t inputLength, const TUnit* input,
                            std::uint32_t& outputLength, char* output,
                            const std::uint8_t* flags) noexcept {
  constexpr std::uint32_t PositionBits = 6;
  constexpr std::uint32_t InsertionLimit = 16;  // above this, std::sort wins
  static_assert(ShortEncodeLimit <= 1u << PositionBits);
  // The non-basic units in order: value << 6 | position, which fits 32 bits for every
  // accepted value (at most 0x10FFFF).
  std::uint32_t keys[ShortEncodeLimit];
  std::uint32_t count = 0;
  std::uint64_t handled = 0;  // the positions of the units below n
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (IsRefused<TUnit>(c)) return pcBadInput;
    const bool basic = c < InitialN;
    handled |= std::uint64_t{basic} << j;
    keys[count] = c << PositionBits | j;  // count <= j < 64
    count += !basic;
  }
  if (count > InsertionLimit) {
    std::sort(keys, keys + count);
  } else {
    for (std::uint32_t e = 1; e < count; ++e) {
      const std::uint32_t key = keys[e];
      std::uint32_t f = e;
      for (; f > 0 && keys[f - 1] > key; --f)
        keys[f] = keys[f - 1];
      keys[f] = key;
    }
  }
  const std::uint32_t capacity = outputLength;
  const std::uint32_t b = inputLength - count;
  std::uint32_t out;
  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(input, b, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  struct TKeys {
    const std::uint32_t* Keys;
    std::uint32_t Value(std::uint32_t g) const noexcept { return Keys[g] >> PositionBits; }
    std::uint32_t Position(std::uint32_t g) const noexcept { return Keys[g] & 63; }
  };
  struct TCounter {
    const std::uint32_t* Keys;
    std::uint64_t Handled;  // the positions of the units below n
    std::uint32_t Before(std::uint32_t p) const noexcept {
      return CountBits(Handled & ((std::uint64_t{1} << p) - 1));
    }
    void Handle(std::uint32_t from, std::uint32_t to) noexcept {
      for (std::uint32_t e = from; e < to; ++e)
        Handled |= std::uint64_t{1} << (Keys[e] & 63);
    }
  };
  TCounter counter{keys, handled};
  if (const TPunycodeStatus status =
          WalkSorted<Writing, true>(TKeys{keys}, count, b, counter, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  outputLength = out;
  return pcSuccess;
}

// Above every key of EncodeTiny (value << 4 | position, values at most 0x10FFFF), and
// positive as a signed number, so that keys can be compared as either.
inline constexpr std::uint32_t TinyEmptyKey = 0x7F7F7F7F;

// Puts the count distinct keys of keys[0 .. count) (the rest of the TinyEncodeLimit slots
// hold TinyEmptyKey) in ascending order: each key goes to its rank, the number of keys
// below it, which takes no branch on the keys.
inline void RankKeys(const std::uint32_t* keys, std::uint32_t count,
                     std::uint32_t* sorted) noexcept {
  static_assert(TinyEncodeLimit == 16);
#if defined(__GNUC__)
  // The ranks of all sixteen slots at once, one key below them at a time.
  using TInt4 = std::int32_t __attribute__((vector_size(16)));
  TInt4 slots[4];
  std::memcpy(slots, keys, sizeof slots);
  TInt4 ranks[4] = {};
  if (count <= 8) {
    // The slots from the ninth on hold no key then.
    for (std::uint32_t f = 0; f < count; ++f) {
      const auto key = static_cast<std::int32_t>(keys[f]);
      const TInt4 all = {key, key, key, key};
      // Each true comparison is -1.
      ranks[0] -= slots[0] > all;
      ranks[1] -= slots[1] > all;
    }
  } else {
    for (std::uint32_t f = 0; f < count; ++f) {
      const auto key = static_cast<std::int32_t>(keys[f]);
      const TInt4 all = {key, key, key, key};
      ranks[0] -= slots[0] > all;
      ranks[1] -= slots[1] > all;
      ranks[2] -= slots[2] > all;
      ranks[3] -= slots[3] > all;
    }
  }
  std::int32_t rank[TinyEncodeLimit];
  std::memcpy(rank, ranks, sizeof rank);
  for (std::uint32_t e = 0; e < count; ++e)
    sorted[rank[e]] = keys[e];
#else
  for (std::uint32_t e = 0; e < count; ++e) {
    std::uint32_t rank = 0;
    for (std::uint32_t f = 0; f < TinyEncodeLimit; ++f)
      rank += keys[f] < keys[e];
    sorted[rank] = keys[e];
  }
#endif
}

// Up to 16 units, as most labels are: the non-basic units are ranked without branches
// (each key against all sixteen slots, the empty ones above every key), and one pass over
// them in that order does the work of the in-place loop, a new value at a time.
template <class TUnit, bool Writing>
TPunycodeStatus EncodeTiny(std::uint32_t inputLength, const TUnit* input,
                           std::uint32_t& outputLength, char* output,
                           const std::uint8_t* flags) noexcept {
  constexpr std::uint32_t PositionBits = 4;
  constexpr std::uint32_t Empty = TinyEmptyKey;
  static_assert(TinyEncodeLimit <= 1u << PositionBits);
  // value << 4 | position, the non-basic units first, in order; the slot after the last
  // one may hold a basic unit's key until it is cleared.
  alignas(16) std::uint32_t keys[TinyEncodeLimit + 1];
  std::memset(keys, Empty & 0xFF, sizeof keys);
  static_assert(Empty == (Empty & 0xFF) * 0x01010101u);
  std::uint32_t count = 0;
  std::uint32_t handled = 0;  // the positions of the units below n
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (IsRefused<TUnit>(c)) return pcBadInput;
    const bool basic = c < InitialN;
    handled |= std::uint32_t{basic} << j;
    keys[count] = c << PositionBits | j;
    count += !basic;
  }
  keys[count] = Empty;
  std::uint32_t sorted[TinyEncodeLimit];
  RankKeys(keys, count, sorted);
  const std::uint32_t capacity = outputLength;
  const std::uint32_t b = inputLength - count;
  std::uint32_t out;
  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(input, b, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  std::uint32_t bias = InitialBias;
  std::uint32_t h = b;
  std::uint32_t m = InitialN - 1;  // the value before: n is m + 1
  std::uint32_t handledBefore = b;
  std::uint32_t seen = b + 1;  // so that the first value carries no delta
  std::uint32_t same = 0;
  for (std::uint32_t g = 0; g < count; ++g) {
    const std::uint32_t value = sorted[g] >> PositionBits;
    const std::uint32_t p = sorted[g] & (TinyEncodeLimit - 1);
    // A new value: the previous one's units now count as handled, and delta gathers the
    // handled units after its last occurrence, one for the step of n, and the steps up to
    // the new value (each of these sums only grows, so one test at the end is the test
    // of every step).
    std::uint64_t sum = 0;
    if (value != m) {
      handled |= same;
      same = 0;
      sum = std::uint64_t{handledBefore - seen + 1} + std::uint64_t{value - m - 1} * (h + 1);
      handledBefore = h;
      seen = 0;
      m = value;
    }
    const std::uint32_t before = CountBits16(handled & ((1u << p) - 1));
    same |= 1u << p;
    sum += before - seen;
    if (!Fits32(sum)) return pcOverflow;
    const auto delta = static_cast<std::uint32_t>(sum);
    if (const TPunycodeStatus status = WriteDelta<Writing, true>(
            delta, bias, Writing && flags != nullptr && flags[p] != 0, out, capacity, output);
        status != pcSuccess) {
      return status;
    }
    bias = AdaptBounded(delta, h + 1, h == b);
    ++h;
    seen = before;
  }
  outputLength = out;
  return pcSuccess;
}

// Adapt by the delta after its first division (by Damp or 2) and the point count, for the
// small values that most deltas of short labels and tiny texts give: one load instead of a
// division and a load in the chain from one bias to the next.
inline constexpr std::uint32_t TinyAdaptLimit = 256;
inline constexpr auto TinyAdapt = [] {
  std::array<std::array<std::uint8_t, TinyAdaptLimit>, TinyDecodeLimit + 2> table{};
  for (std::uint32_t points = 1; points < table.size(); ++points) {
    for (std::uint32_t half = 0; half < TinyAdaptLimit; ++half)
      table[points][half] = static_cast<std::uint8_t>(Adapt(2 * half, points, false));
  }
  return table;
}();

#if defined(__SSE2__)
// Labels of up to LaneEncodeLimit 16-bit units, most real ones, fit one SSE2 register.

// Row j: all ones in the lanes after lane j.
alignas(16) inline constexpr std::array<std::array<std::uint16_t, 8>, 8> LanesAfter = [] {
  std::array<std::array<std::uint16_t, 8>, 8> rows{};
  for (std::uint32_t j = 0; j < 8; ++j) {
    for (std::uint32_t g = j + 1; g < 8; ++g)
      rows[j][g] = 0xFFFF;
  }
  return rows;
}();

// ceil(2^32 / d): for n below 2^32 / 36, n / d is (n * LaneReciprocals[d]) >> 32. The lane
// path's numbers stay below 2^20, so one multiply divides by the point count or a digit's base.
inline constexpr std::array<std::uint64_t, Base + 1> LaneReciprocals = [] {
  std::array<std::uint64_t, Base + 1> table{};
  for (std::uint64_t d = 1; d < table.size(); ++d)
    table[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
  return table;
}();

// One bit per 16-bit lane of a comparison's result.
inline std::uint32_t LaneMask(__m128i lanes) noexcept {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(lanes, _mm_setzero_si128())));
}

// Lane j of every lane.
template <int J>
inline __m128i Broadcast(__m128i lanes) noexcept {
  if constexpr (J < 4) {
    return _mm_shuffle_epi32(_mm_shufflelo_epi16(lanes, J * 0x55), 0x00);
  } else {
    return _mm_shuffle_epi32(_mm_shufflehi_epi16(lanes, (J - 4) * 0x55), 0xAA);
  }
}

// The counts that place each lane's unit: the units below it, those of them before it,
// and the equal units before it. Lanes past the label hold 0xFFFF, which is below no
// unit, and counts only in lanes after it, which are past the label too.
struct TLaneCounts {
  __m128i Below = _mm_setzero_si128();
  __m128i BelowBefore = _mm_setzero_si128();
  __m128i EqualBefore = _mm_setzero_si128();

  template <int J>
  void Add(__m128i biased) noexcept {
    const __m128i unit = Broadcast<J>(biased);
    const __m128i after = _mm_load_si128(reinterpret_cast<const __m128i*>(LanesAfter[J].data()));
    // Each true comparison is -1.
    const __m128i above = _mm_cmpgt_epi16(biased, unit);
    Below = _mm_sub_epi16(Below, above);
    BelowBefore = _mm_sub_epi16(BelowBefore, _mm_and_si128(above, after));
    EqualBefore = _mm_sub_epi16(EqualBefore, _mm_and_si128(_mm_cmpeq_epi16(biased, unit), after));
  }
};

// The units of a label of 1 to 8 units in lanes 0 to 7, 0xFFFF in the lanes past it, read
// with whole-word loads that stay within the label.
inline __m128i LoadLanes(std::uint32_t inputLength, const char16_t* input) noexcept {
  constexpr std::uint64_t Ones = ~std::uint64_t{0};
  std::uint64_t low = Ones;
  std::uint64_t high = Ones;
  if (inputLength >= 4) {
    std::memcpy(&low, input, 8);
    if (inputLength > 4) {
      // Units L-4 .. L-1, shifted down so that unit 4 comes first.
      std::memcpy(&high, input + inputLength - 4, 8);
      const std::uint32_t drop = 16 * (LaneEncodeLimit - inputLength);
      high = high >> drop | (Ones << (63 - drop) << 1);
    }
  } else if (inputLength >= 2) {
    std::uint32_t pair;
    std::memcpy(&pair, input, 4);
    low = Ones << 32 | pair;
    if (inputLength == 3) low = Ones << 48 | std::uint64_t{input[2]} << 32 | pair;
  } else {
    low = Ones << 16 | input[0];
  }
  return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

// A unit's delta from its record (value << 16 | a << 9 | k << 4 | position): the steps of
// n from the previous value, each over the units below this one and the unit itself, plus
// the handled units passed since the previous unit, (value - last value) * a + last k - k.
// For a repeated value the steps vanish; before the first unit, the value is InitialN - 1
// and k is 0.
[[gnu::always_inline]] inline std::uint32_t LaneDelta(std::uint32_t record,
                                                      std::uint32_t& lastValue,
                                                      std::uint32_t& lastK) noexcept {
  const std::uint32_t value = record >> 16;
  const std::uint32_t k = record >> 4 & 0x1F;
  const std::uint32_t delta = (value - lastValue) * (record >> 9 & 0x1F) + lastK - k;
  lastValue = value;
  lastK = k;
  return delta;
}

// Deltas of labels of up to 2 * LaneEncodeLimit units stay below 2^21, so no counter can
// overflow on the lane paths.
inline constexpr std::uint32_t LaneDeltaLimit = std::uint32_t{1} << 21;
static_assert((0xFFFF - InitialN + 1) * (2 * LaneEncodeLimit + 1) + 2 * LaneEncodeLimit + 1 <
              LaneDeltaLimit);

// Such a delta takes at most eight digits: every base is 10 at least, so a number of nine
// digits is 11,111,111 at least.
inline constexpr std::uint32_t LaneMaxDigits = 8;
static_assert(std::all_of(DigitBounds.begin(), DigitBounds.end(), [](const auto& bounds) {
  return bounds[LaneMaxDigits - 1] >= LaneDeltaLimit;
}));

// The digits of a lane path's delta under bias: one plus the bounds it reaches.
[[gnu::always_inline]] inline std::uint32_t LaneDigitCount(std::uint32_t delta,
                                                           std::uint32_t bias) noexcept {
  const std::uint32_t* bounds = DigitBounds[bias].data();
  std::uint32_t digits = 1;
#pragma GCC unroll 8
  for (std::uint32_t k = 0; k + 1 < LaneMaxDigits; ++k)
    digits += delta >= bounds[k];
  return digits;
}

static_assert(2 * LaneEncodeLimit < TinyDecodeLimit);

// Adapt (RFC 3492 section 6.1) for a lane path's delta and at most 2 * LaneEncodeLimit + 1
// points, where one multiply divides by the point count (1 included).
[[gnu::always_inline]] inline std::uint32_t LaneAdapt(std::uint32_t delta, std::uint32_t numPoints,
                                                      bool firstTime) noexcept {
  std::uint32_t scaled = firstTime ? delta / Damp : delta / 2;
  if (scaled < TinyAdaptLimit) return TinyAdapt[numPoints][scaled];
  scaled += static_cast<std::uint32_t>((scaled * LaneReciprocals[numPoints]) >> 32);
  std::uint32_t k = 0;
  while (scaled > ((Base - TMin) * TMax) / 2) {
    scaled /= Base - TMin;
    k += Base;
  }
  return k + AdaptTail[scaled];
}

// Writes a lane path's delta as section 6.3's digits, least significant first; Checked
// tests the capacity before every digit, as the in-place loop does.
template <bool Checked>
[[gnu::always_inline]] inline TPunycodeStatus LaneWriteDigits(std::uint32_t q, std::uint32_t bias,
                                                              bool flag, std::uint32_t& out,
                                                              std::uint32_t capacity,
                                                              char* output) noexcept {
  const std::uint8_t* thresholds = Thresholds[bias].data();
  // Unrolled to the most digits a delta can take; the last one always ends the loop early.
#pragma GCC unroll 8
  for (std::uint32_t j = 0; j < LaneMaxDigits; ++j) {
    if (Checked && out >= capacity) return pcBigOutput;
    const std::uint32_t t = thresholds[j];
    if (q < t) break;
    const std::uint32_t rest = q - t;
    q = static_cast<std::uint32_t>((rest * LaneReciprocals[Base - t]) >> 32);
    output[out++] = DigitChars[t + rest - q * (Base - t)];
  }
  output[out++] = static_cast<char>(DigitChars[q] - (flag ? 0x20 : 0));
  return pcSuccess;
}

// The walk of the lane paths over the count non-basic units' records in the order of the
// in-place loop, after the b basic units: measuring counts the digits, writing writes them.
template <bool Writing>
[[gnu::always_inline]] inline TPunycodeStatus WalkLanes(const std::uint32_t* sorted,
                                                        std::uint32_t count, std::uint32_t b,
                                                        std::uint32_t inputLength,
                                                        const char16_t* input,
                                                        std::uint32_t& outputLength, char* output,
                                                        const std::uint8_t* flags) noexcept {
  std::uint32_t lastValue = InitialN - 1;
  std::uint32_t lastK = 0;
  std::uint32_t bias = InitialBias;
  if constexpr (!Writing) {
    std::uint32_t out = b + (b > 0);
    for (std::uint32_t e = 0; e < count; ++e) {
      const std::uint32_t delta = LaneDelta(sorted[e], lastValue, lastK);
      out += LaneDigitCount(delta, bias);
      bias = LaneAdapt(delta, b + e + 1, e == 0);
    }
    outputLength = out;
    return pcSuccess;
  } else {
    const std::uint32_t capacity = outputLength;
    std::uint32_t out = 0;
    if (b > 0 && b < capacity) {
      // Every unit is written at the next basic place and only a basic one takes it, so a
      // non-basic unit's byte is overwritten by the next basic unit or the delimiter.
      std::uint32_t written = 0;
      for (std::uint32_t j = 0; j < inputLength; ++j) {
        const std::uint32_t c = input[j];
        output[written] = flags != nullptr ? EncodeBasic(c, flags[j] != 0) : static_cast<char>(c);
        written += c < InitialN;
      }
      output[b] = Delimiter;
      out = b + 1;
    } else if (b > 0) {
      if (const TPunycodeStatus status =
              WriteBasic<char16_t, true>(input, b, capacity, output, flags, out);
          status != pcSuccess) {
        return status;
      }
    }
    for (std::uint32_t e = 0; e < count; ++e) {
      const std::uint32_t record = sorted[e];
      const std::uint32_t delta = LaneDelta(record, lastValue, lastK);
      // Section 6.3's digits, least significant first, with the capacity tested before each
      // unless there is room for the most a delta here can take.
      const bool flag = flags != nullptr && flags[record & 0xF] != 0;
      if (capacity - out >= LaneMaxDigits) {
        LaneWriteDigits<false>(delta, bias, flag, out, capacity, output);
      } else if (LaneWriteDigits<true>(delta, bias, flag, out, capacity, output) != pcSuccess) {
        return pcBigOutput;
      }
      bias = LaneAdapt(delta, b + e + 1, e == 0);
    }
    outputLength = out;
    return pcSuccess;
  }
}

// A register's records, value << 16 | a << 9 | k << 4 | position, where a is one more than
// the units below the value and k is a less the units below it before it, stored at their
// ranks among the non-basic units: the non-basic ones below and the equal ones before. The
// basic lanes and those past the label go to slots after the ranks (spare), so the
// placement takes no branch.
[[gnu::always_inline]] inline void PlaceLanes(__m128i value, __m128i position, __m128i nonBasic,
                                              __m128i below, __m128i belowBefore,
                                              __m128i equalBefore, std::uint32_t b, __m128i spare,
                                              std::uint32_t* sorted) noexcept {
  const __m128i a = _mm_sub_epi16(below, _mm_cmpeq_epi16(below, below));
  const __m128i k = _mm_sub_epi16(a, belowBefore);
  const __m128i packed =
      _mm_or_si128(_mm_or_si128(_mm_slli_epi16(a, 9), _mm_slli_epi16(k, 4)), position);
  alignas(16) std::uint32_t records[LaneEncodeLimit];
  _mm_store_si128(reinterpret_cast<__m128i*>(records), _mm_unpacklo_epi16(packed, value));
  _mm_store_si128(reinterpret_cast<__m128i*>(records + 4), _mm_unpackhi_epi16(packed, value));
  const __m128i rank =
      _mm_sub_epi16(_mm_add_epi16(below, equalBefore), _mm_set1_epi16(static_cast<short>(b)));
  alignas(16) std::uint16_t slots[LaneEncodeLimit];
  _mm_store_si128(reinterpret_cast<__m128i*>(slots),
                  _mm_or_si128(_mm_and_si128(nonBasic, rank), _mm_andnot_si128(nonBasic, spare)));
#pragma GCC unroll 8
  for (std::uint32_t g = 0; g < LaneEncodeLimit; ++g)
    sorted[slots[g]] = records[g];
}

// Up to eight 16-bit units, and at least one. Rounds of comparisons of one unit with all
// lanes give each non-basic unit its place in the order of the in-place loop and every term
// of its delta, so the walk in that order is plain arithmetic.
template <bool Writing>
TPunycodeStatus EncodeLanes(std::uint32_t inputLength, const char16_t* input,
                            std::uint32_t& outputLength, char* output,
                            const std::uint8_t* flags) noexcept {
  static_assert(LaneEncodeLimit == 8);
  // Biased by 0x8000, the signed comparisons of SSE2 order the units as unsigned values.
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i value = LoadLanes(inputLength, input);
  const __m128i biased = _mm_xor_si128(value, sign);
  const __m128i position = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i nonBasic = _mm_andnot_si128(
      _mm_cmplt_epi16(biased, _mm_set1_epi16(static_cast<short>(InitialN ^ 0x8000))),
      _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(inputLength)), position));
  TLaneCounts counts;
  counts.Add<0>(biased);
  counts.Add<1>(biased);
  counts.Add<2>(biased);
  counts.Add<3>(biased);
  // Lanes 4 to 7 of a shorter label are past it and count for no unit of it.
  if (inputLength > 4) {
    counts.Add<4>(biased);
    counts.Add<5>(biased);
    counts.Add<6>(biased);
    counts.Add<7>(biased);
  }
  const std::uint32_t count = CountBits16(LaneMask(nonBasic));
  const std::uint32_t b = inputLength - count;
  std::uint32_t sorted[2 * LaneEncodeLimit];
  PlaceLanes(value, position, nonBasic, counts.Below, counts.BelowBefore, counts.EqualBefore, b,
             _mm_add_epi16(position, _mm_set1_epi16(LaneEncodeLimit)), sorted);
  return WalkLanes<Writing>(sorted, count, b, inputLength, input, outputLength, output, flags);
}

// The counts of TLaneCounts for labels of 9 to 16 units in two registers, units 0 to 7 and
// 8 to 15: a unit of the first register is before every lane of the second.
struct TWideLaneCounts {
  TLaneCounts Low;
  TLaneCounts High;

  template <int J>
  void Add(__m128i low, __m128i high) noexcept {
    const __m128i unit = J < 8 ? Broadcast<J % 8>(low) : Broadcast<J % 8>(high);
    const __m128i after =
        _mm_load_si128(reinterpret_cast<const __m128i*>(LanesAfter[J % 8].data()));
    const __m128i aboveLow = _mm_cmpgt_epi16(low, unit);
    const __m128i aboveHigh = _mm_cmpgt_epi16(high, unit);
    Low.Below = _mm_sub_epi16(Low.Below, aboveLow);
    High.Below = _mm_sub_epi16(High.Below, aboveHigh);
    if constexpr (J < 8) {
      Low.BelowBefore = _mm_sub_epi16(Low.BelowBefore, _mm_and_si128(aboveLow, after));
      Low.EqualBefore =
          _mm_sub_epi16(Low.EqualBefore, _mm_and_si128(_mm_cmpeq_epi16(low, unit), after));
      High.BelowBefore = _mm_sub_epi16(High.BelowBefore, aboveHigh);
      High.EqualBefore = _mm_sub_epi16(High.EqualBefore, _mm_cmpeq_epi16(high, unit));
    } else {
      High.BelowBefore = _mm_sub_epi16(High.BelowBefore, _mm_and_si128(aboveHigh, after));
      High.EqualBefore =
          _mm_sub_epi16(High.EqualBefore, _mm_and_si128(_mm_cmpeq_epi16(high, unit), after));
    }
  }
};

// Labels of 9 to 16 16-bit units, in two registers, as EncodeLanes does with one.
template <bool Writing>
TPunycodeStatus EncodeWideLanes(std::uint32_t inputLength, const char16_t* input,
                                std::uint32_t& outputLength, char* output,
                                const std::uint8_t* flags) noexcept {
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i basicBound = _mm_set1_epi16(static_cast<short>(InitialN ^ 0x8000));
  const __m128i lowValue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input));
  const __m128i highValue = LoadLanes(inputLength - LaneEncodeLimit, input + LaneEncodeLimit);
  const __m128i low = _mm_xor_si128(lowValue, sign);
  const __m128i high = _mm_xor_si128(highValue, sign);
  const __m128i lowPosition = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i highPosition = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i lowNonBasic =
      _mm_andnot_si128(_mm_cmplt_epi16(low, basicBound), _mm_cmpeq_epi16(sign, sign));
  const __m128i highNonBasic = _mm_andnot_si128(
      _mm_cmplt_epi16(high, basicBound),
      _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(inputLength)), highPosition));
  TWideLaneCounts counts;
  counts.Add<0>(low, high);
  counts.Add<1>(low, high);
  counts.Add<2>(low, high);
  counts.Add<3>(low, high);
  counts.Add<4>(low, high);
  counts.Add<5>(low, high);
  counts.Add<6>(low, high);
  counts.Add<7>(low, high);
  counts.Add<8>(low, high);
  counts.Add<9>(low, high);
  counts.Add<10>(low, high);
  counts.Add<11>(low, high);
  // Lanes 12 to 15 of a shorter label are past it and count for no unit of it.
  if (inputLength > 12) {
    counts.Add<12>(low, high);
    counts.Add<13>(low, high);
    counts.Add<14>(low, high);
    counts.Add<15>(low, high);
  }
  const std::uint32_t count =
      CountBits16(LaneMask(lowNonBasic) | LaneMask(highNonBasic) << LaneEncodeLimit);
  const std::uint32_t b = inputLength - count;
  std::uint32_t sorted[4 * LaneEncodeLimit];
  const __m128i spare = _mm_set1_epi16(2 * LaneEncodeLimit);
  PlaceLanes(lowValue, lowPosition, lowNonBasic, counts.Low.Below, counts.Low.BelowBefore,
             counts.Low.EqualBefore, b, _mm_add_epi16(lowPosition, spare), sorted);
  PlaceLanes(highValue, highPosition, highNonBasic, counts.High.Below, counts.High.BelowBefore,
             counts.High.EqualBefore, b, _mm_add_epi16(highPosition, spare), sorted);
  return WalkLanes<Writing>(sorted, count, b, inputLength, input, outputLength, output, flags);
}
#endif

// Sorts keys (value << 32 | position, positions ascending) by value, keeping the order of
// equal values: two passes of a radix sort over 11-bit digits of the value, which cover
// every accepted value (at most 0x10FFFF, 21 bits). spare has room for count keys.
void SortByValue(std::uint64_t* keys, std::uint64_t* spare, std::uint32_t count) noexcept {
  constexpr std::uint32_t DigitBits = 11;
  constexpr std::uint32_t Buckets = 1u << DigitBits;
  static_assert(2 * DigitBits >= 21);
  std::uint32_t low[Buckets] = {};
  std::uint32_t high[Buckets] = {};
  for (std::uint32_t k = 0; k < count; ++k) {
    const auto value = static_cast<std::uint32_t>(keys[k] >> 32);
    ++low[value & (Buckets - 1)];
    ++high[value >> DigitBits & (Buckets - 1)];
  }
  std::uint32_t lowStart = 0;
  std::uint32_t highStart = 0;
  for (std::uint32_t d = 0; d < Buckets; ++d) {
    lowStart += std::exchange(low[d], lowStart);
    highStart += std::exchange(high[d], highStart);
  }
  for (std::uint32_t k = 0; k < count; ++k) {
    spare[low[keys[k] >> 32 & (Buckets - 1)]++] = keys[k];
  }
  for (std::uint32_t k = 0; k < count; ++k) {
    keys[high[spare[k] >> (32 + DigitBits) & (Buckets - 1)]++] = spare[k];
  }
}

// Any length: (value, position) sorted once, and a Fenwick tree over the positions counts
// the handled units before each occurrence, so the whole label costs O(n log n).
template <class TUnit, bool Writing>
TPunycodeStatus EncodeScratch(std::uint32_t inputLength, const TUnit* input,
                              std::uint32_t& outputLength, char* output,
                              const std::uint8_t* caseFlags) noexcept {
  const std::uint8_t* flags = Writing ? caseFlags : nullptr;
  std::uint32_t count = 0;
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (IsRefused<TUnit>(c)) return pcBadInput;
    count += c >= InitialN;
  }
  const std::uint32_t capacity = outputLength;
  const std::uint32_t b = inputLength - count;
  std::uint32_t out;
  if (count == 0) {
    if (const TPunycodeStatus status =
            WriteBasic<TUnit, Writing>(input, b, capacity, output, flags, out);
        status != pcSuccess) {
      return status;
    }
    outputLength = out;
    return pcSuccess;
  }

  // One block: count sort keys and as many spare ones for the radix sort, then the
  // Fenwick tree's inputLength + 1 counters.
  const std::size_t treeWords = (std::size_t{inputLength} + 2) / 2;
  const std::unique_ptr<std::uint64_t[]> scratch(
      new (std::nothrow) std::uint64_t[2 * std::size_t{count} + treeWords]);
  if (!scratch) return EncodeInPlace(inputLength, input, outputLength, output, caseFlags);
  std::uint64_t* keys = scratch.get();
  std::uint64_t* spare = keys + count;
  auto* tree = reinterpret_cast<std::uint32_t*>(spare + count);
  const std::uint64_t size = inputLength;

  tree[0] = 0;
  for (std::uint32_t j = 0, k = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    tree[j + 1] = c < InitialN;
    if (c >= InitialN) keys[k++] = std::uint64_t{c} << 32 | j;
  }
  for (std::uint64_t x = 1; x <= size; ++x) {
    const std::uint64_t parent = x + (x & (0 - x));
    if (parent <= size) tree[parent] += tree[x];
  }
  // Below a few thousand keys the radix sort's tables cost more than they save.
  constexpr std::uint32_t RadixFrom = 2048;
  if (count >= RadixFrom) {
    SortByValue(keys, spare, count);
  } else {
    std::sort(keys, keys + count);
  }

  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(input, b, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  struct TKeys {
    const std::uint64_t* Keys;
    std::uint32_t Value(std::uint32_t g) const noexcept {
      return static_cast<std::uint32_t>(Keys[g] >> 32);
    }
    std::uint32_t Position(std::uint32_t g) const noexcept {
      return static_cast<std::uint32_t>(Keys[g]);
    }
  };
  // A Fenwick tree over positions 1 .. size: the handled units before a position.
  struct TCounter {
    const std::uint64_t* Keys;
    std::uint32_t* Tree;
    std::uint64_t Size;
    std::uint32_t Before(std::uint32_t p) const noexcept {
      std::uint32_t before = 0;
      for (std::uint64_t x = p; x > 0; x &= x - 1)
        before += Tree[x];
      return before;
    }
    void Handle(std::uint32_t from, std::uint32_t to) noexcept {
      for (std::uint32_t e = from; e < to; ++e) {
        for (std::uint64_t x = static_cast<std::uint32_t>(Keys[e]) + std::uint64_t{1}; x <= Size;
             x += x & (0 - x)) {
          ++Tree[x];
        }
      }
    }
  };
  TCounter counter{keys, tree, size};
  if (const TPunycodeStatus status =
          WalkSorted<Writing, false>(TKeys{keys}, count, b, counter, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  outputLength = out;
  return pcSuccess;
}

template <class TUnit>
[[gnu::always_inline]] inline TPunycodeStatus Encode(TCodecPath path, std::uint32_t inputLength,
                                                     const TUnit* input,
                                                     std::uint32_t& outputLength, char* output,
                                                     const std::uint8_t* caseFlags) noexcept {
  if (path == cpInPlace) return EncodeInPlace(inputLength, input, outputLength, output, caseFlags);
#if defined(__SSE2__)
  if constexpr (sizeof(TUnit) == 2) {
    if (path == cpChosen && inputLength - 1 < LaneEncodeLimit) {
      return output != nullptr
                 ? EncodeLanes<true>(inputLength, input, outputLength, output, caseFlags)
                 : EncodeLanes<false>(inputLength, input, outputLength, output, nullptr);
    }
    if (path == cpChosen && inputLength - 1 < 2 * LaneEncodeLimit) {
      return output != nullptr
                 ? EncodeWideLanes<true>(inputLength, input, outputLength, output, caseFlags)
                 : EncodeWideLanes<false>(inputLength, input, outputLength, output, nullptr);
    }
  }
#endif
  if (path == cpChosen && inputLength <= TinyEncodeLimit) {
    return output != nullptr
               ? EncodeTiny<TUnit, true>(inputLength, input, outputLength, output, caseFlags)
               : EncodeTiny<TUnit, false>(inputLength, input, outputLength, output, nullptr);
  }
  if (path == cpChosen && inputLength <= ShortEncodeLimit) {
    return output != nullptr
               ? EncodeShort<TUnit, true>(inputLength, input, outputLength, output, caseFlags)
               : EncodeShort<TUnit, false>(inputLength, input, outputLength, output, nullptr);
  }
  return output != nullptr
             ? EncodeScratch<TUnit, true>(inputLength, input, outputLength, output, caseFlags)
             : EncodeScratch<TUnit, false>(inputLength, input, outputLength, output, caseFlags);
}

// DecodeDigit as a table, one load per character.
constexpr std::array<std::uint8_t, 256> DigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  for (std::uint32_t c = 0; c < values.size(); ++c) {
    values[c] = static_cast<std::uint8_t>(DecodeDigit(c));
  }
  return values;
}();

// What the decoder does with each code point it has read.
enum TPlacing : std::uint8_t {
  plNone,    // nothing: measuring without flags needs the count only
  plMove,    // insert at once, moving the tail up, as the in-place loop does
  plRecord,  // note (i, value, flag) for an offline placement after the last number
};

// Moves data[from .. to) up one place. The tails of short labels are a few units, which a
// loop moves faster than a call.
template <class T>
[[gnu::always_inline]] inline void MoveUp(T* data, std::uint32_t from, std::uint32_t to) noexcept {
  constexpr std::uint32_t LoopLimit = 16;
  if (to - from > LoopLimit) {
    std::memmove(data + from + 1, data + from, (to - from) * sizeof(T));
    return;
  }
  for (std::uint32_t x = to; x > from; --x)
    data[x] = data[x - 1];
}

// Adds one digit of a number (section 6.2) to i, with the in-place loop's tests in its
// order: bad input for a char that is not a digit, overflow where i or the weight w would
// pass 32 bits. last: the digit, below its threshold t, ends the number.
[[gnu::always_inline]] inline TPunycodeStatus AddDigit(std::uint32_t digit, std::uint32_t t,
                                                       std::uint32_t& i, std::uint32_t& w,
                                                       bool& last) noexcept {
  if (digit >= Base) return pcBadInput;
  const std::uint64_t sum = i + std::uint64_t{digit} * w;
  if (!Fits32(sum)) return pcOverflow;
  i = static_cast<std::uint32_t>(sum);
  last = digit < t;
  if (last) return pcSuccess;
  const std::uint64_t product = std::uint64_t{w} * (Base - t);
  if (!Fits32(product)) return pcOverflow;
  w = static_cast<std::uint32_t>(product);
  return pcSuccess;
}

// Section 6.2's main loop over the numbers after the delimiter, with the tests of the
// in-place loop in its order. On success out is the number of positions.
// Short: at most ShortDecodeLimit positions, so every divisor out + 1 has a reciprocal.
template <class TUnit, TPlacing Placing, bool Short>
TPunycodeStatus DecodeDeltas(std::uint32_t inputLength, const unsigned char* input, std::uint32_t b,
                             std::uint32_t capacity, TUnit* output, std::uint8_t* caseFlags,
                             std::uint32_t* records, std::uint32_t& out) noexcept {
  std::uint32_t n = InitialN;
  std::uint32_t i = 0;
  std::uint32_t bias = InitialBias;
  out = b;
  for (std::uint32_t in = b > 0 ? b + 1 : 0; in < inputLength;) {
    const std::uint32_t oldi = i;
    std::uint32_t w = 1;
    const std::uint8_t* thresholds = Thresholds[bias].data();
    for (std::uint32_t j = 0;; ++j) {
      if (in >= inputLength) return pcBadInput;
      bool last;
      if (const TPunycodeStatus status =
              AddDigit(DigitValues[input[in++]], thresholds[j], i, w, last);
          status != pcSuccess) {
        return status;
      }
      if (last) break;
    }
    std::uint32_t step;
    if constexpr (Short) {
      static_assert(ShortDecodeLimit < SmallDivisorLimit);
      bias = AdaptBounded(i - oldi, out + 1, oldi == 0);
      step = DivideSmall(i, out + 1);
    } else {
      bias = AdaptFast(i - oldi, out + 1, oldi == 0);
      step = DivideSmall(i, out + 1);
    }
    if (step > MaxInt - n) return pcOverflow;
    n += step;
    i -= step * (out + 1);
    if (n > TUnitRules<TUnit>::MaxValue) return pcOverflow;
    if constexpr (TUnitRules<TUnit>::IsScalarValueOnly) {
      if (IsSurrogate(n)) return pcBadInput;
    }
    if (output != nullptr && out >= capacity) return pcBigOutput;
    const bool flag = Flagged(input[in - 1]);
    if constexpr (Placing == plMove) {
      if (caseFlags != nullptr) {
        MoveUp(caseFlags, i, out);
        caseFlags[i] = flag;
      }
      if (output != nullptr) {
        MoveUp(output, i, out);
        output[i] = static_cast<TUnit>(n);
      }
    } else if constexpr (Placing == plRecord) {
      records[2 * std::size_t{out - b}] = i;
      records[2 * std::size_t{out - b} + 1] = n | std::uint32_t{flag} << 31;
    }
    ++i;
    ++out;
  }
  return pcSuccess;
}

// Puts the recorded code points at their final places. Taken in reverse, each insertion
// at index i lands in the i-th slot still free (counting from 0), since only earlier
// insertions and the basic code points fill the slots left free; a Fenwick tree over the
// free slots finds it in O(log n). The basic code points fill the rest in order.
template <class TUnit>
void PlaceRecorded(std::uint32_t total, std::uint32_t b, const unsigned char* input,
                   const std::uint32_t* records, std::uint32_t* tree, std::uint64_t* taken,
                   TUnit* output, std::uint8_t* caseFlags) noexcept {
  const std::uint64_t size = total;
  for (std::uint64_t x = 1; x <= size; ++x)
    tree[x] = static_cast<std::uint32_t>(x & (0 - x));
  std::fill(taken, taken + (size + 63) / 64, std::uint64_t{0});
  const std::uint64_t top = std::bit_floor(size);
  for (std::uint32_t r = total - b; r-- > 0;) {
    std::uint32_t rank = records[2 * std::size_t{r}];
    std::uint64_t slot = 0;
    for (std::uint64_t step = top; step > 0; step >>= 1) {
      if (slot + step <= size && tree[slot + step] <= rank) {
        slot += step;
        rank -= tree[slot];
      }
    }
    for (std::uint64_t x = slot + 1; x <= size; x += x & (0 - x))
      --tree[x];
    taken[slot / 64] |= std::uint64_t{1} << (slot % 64);
    const std::uint32_t value = records[2 * std::size_t{r} + 1];
    if (output != nullptr) output[slot] = static_cast<TUnit>(value & 0x7FFFFFFF);
    if (caseFlags != nullptr) caseFlags[slot] = static_cast<std::uint8_t>(value >> 31);
  }
  std::uint32_t j = 0;
  for (std::uint64_t slot = 0; j < b; ++slot) {
    if (taken[slot / 64] >> (slot % 64) & 1) continue;
    if (output != nullptr) output[slot] = static_cast<TUnit>(input[j]);
    if (caseFlags != nullptr) caseFlags[slot] = Flagged(input[j]);
    ++j;
  }
}

// Copies size bytes (at most 128) with a few fixed-size moves, two of which may overlap:
// for the few bytes of a tiny text, cheaper than a call.
template <std::size_t Piece>
[[gnu::always_inline]] inline void CopyEnds(unsigned char* to, const unsigned char* from,
                                            std::size_t size) noexcept {
  unsigned char head[Piece], tail[Piece];
  std::memcpy(head, from, Piece);
  std::memcpy(tail, from + size - Piece, Piece);
  std::memcpy(to, head, Piece);
  std::memcpy(to + size - Piece, tail, Piece);
}

[[gnu::always_inline]] inline void CopySmall(void* destination, const void* source,
                                             std::size_t size) noexcept {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  if (size > 32) {
    for (std::size_t at = 0; at + 32 < size; at += 32)
      CopyEnds<32>(to + at, from + at, 32);
    CopyEnds<32>(to + size - 32, from + size - 32, 32);
  } else if (size >= 16) {
    CopyEnds<16>(to, from, size);
  } else if (size >= 8) {
    CopyEnds<8>(to, from, size);
  } else if (size >= 4) {
    CopyEnds<4>(to, from, size);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// A tiny text's number (section 6.2) needs no overflow test for its first digits: i starts
// at most at TinyDecodeLimit, each digit adds at most 35 times a weight of at most 35^j, and
// the weight after them is at most 35^6.
inline constexpr std::uint32_t UncheckedDigits = 6;
static_assert(TinyDecodeLimit + 35ull * (1838265625ull - 1) / 34 <= MaxInt &&
              1838265625ull == 35ull * 35 * 35 * 35 * 35 * 35 && 1838265625ull <= MaxInt);

// The weight of each of those digits and of the next one under each bias: the product of
// Base - t over the digits before it.
inline constexpr auto TinyWeights = [] {
  std::array<std::array<std::uint32_t, UncheckedDigits + 2>, ThresholdRows> table{};
  for (std::uint32_t bias = 0; bias < ThresholdRows; ++bias) {
    std::uint32_t w = 1;
    for (std::uint32_t j = 0; j <= UncheckedDigits; ++j) {
      table[bias][j] = w;
      w *= Base - Thresholds[bias][j];
    }
  }
  return table;
}();

// Adds the number at text[in] to i and steps past it. From the seventh digit on, the tests
// of the in-place loop in its order. The text ends in a zero, which is not a digit, as the
// end of the input is not: both fail as bad input. First: the first number, under the
// initial bias, whose thresholds and weights are then constants.
template <bool First>
[[gnu::always_inline]] inline TPunycodeStatus ReadTinyNumber(const unsigned char* text,
                                                             std::uint32_t& in, std::uint32_t& i,
                                                             std::uint32_t bias) noexcept {
  const std::uint8_t* thresholds = Thresholds[First ? InitialBias : bias].data();
  const std::uint32_t* weights = TinyWeights[First ? InitialBias : bias].data();
#pragma GCC unroll 6
  for (std::uint32_t j = 0; j < UncheckedDigits; ++j) {
    const std::uint32_t digit = DigitValues[text[in + j]];
    if (digit >= Base) return pcBadInput;
    i += j == 0 ? digit : digit * weights[j];
    if (digit < thresholds[j]) {
      in += j + 1;
      return pcSuccess;
    }
  }
  in += UncheckedDigits;
  std::uint32_t w = weights[UncheckedDigits];
  for (std::uint32_t j = UncheckedDigits;; ++j) {
    bool last;
    if (const TPunycodeStatus status = AddDigit(DigitValues[text[in++]], thresholds[j], i, w, last);
        status != pcSuccess || last) {
      return status;
    }
  }
}

// A later number as ReadTinyNumber reads it. Most have one or two digits, about one as
// often as the other, so those two are told apart without a branch, which would fail about
// every other number; the rest take ReadTinyNumber's loop from the start.
[[gnu::always_inline]] inline TPunycodeStatus ReadTinyLater(const unsigned char* text,
                                                            std::uint32_t& in, std::uint32_t& i,
                                                            std::uint32_t bias) noexcept {
  const std::uint8_t* thresholds = Thresholds[bias].data();
  const std::uint32_t first = DigitValues[text[in]];
  if (first >= Base) return pcBadInput;
  const std::uint32_t second = DigitValues[text[in + 1]];
  // Negative where the digit is the last (values and thresholds are far below 2^31); one
  // sign test for both, as a branch on each would fail as often as the one avoided.
  const auto firstLeft = static_cast<std::int32_t>(first - thresholds[0]);
  const auto secondLeft = static_cast<std::int32_t>(second - thresholds[1]);
  // A second digit that is not the last, or no digit at all.
  if ((firstLeft | secondLeft) >= 0) return ReadTinyNumber<false>(text, in, i, bias);
  const auto more = static_cast<std::uint32_t>(~(firstLeft >> 31));  // all ones for two digits
  i += first + (second * TinyWeights[bias][1] & more);
  in += 1 + (more & 1);
  return pcSuccess;
}

// Moves Count units of data from at up one place, in registers.
template <std::size_t Count, class T>
[[gnu::always_inline]] inline void MoveUpFixed(T* data, std::uint32_t at) noexcept {
  unsigned char moved[Count * sizeof(T)];
  std::memcpy(moved, data + at, sizeof moved);
  std::memcpy(data + at + 1, moved, sizeof moved);
}

// Inserts value at data[at] of count units, moving the tail with one move of fixed size:
// 16 or 32 bytes when they cover it, else TinyDecodeLimit units. data has room for
// 2 * TinyDecodeLimit units; what moves past the tail is never part of a result.
template <class T>
[[gnu::always_inline]] inline void InsertTiny(T* data, std::uint32_t at, std::uint32_t count,
                                              T value) noexcept {
  constexpr std::size_t Few = 16 / sizeof(T);
  if (count < Few) {
    MoveUpFixed<Few>(data, at);
  } else if (count < 2 * Few) {
    MoveUpFixed<2 * Few>(data, at);
  } else {
    MoveUpFixed<TinyDecodeLimit>(data, at);
  }
  data[at] = value;
}

#if defined(__SSE2__)
// The positions of a tiny text's delimiters and of its chars from 0x80 on, as bits.
struct TTinyMarks {
  std::uint32_t Delimiters;
  std::uint32_t High;
};

// Copies a text of at most TinyDecodeLimit chars to the stack, and marks it. The marks are
// taken from the registers that carry the text: a load of what was just stored in pieces
// would wait for the stores to complete.
[[gnu::always_inline]] inline TTinyMarks CopyTinyText(unsigned char* to, const char* text,
                                                      std::uint32_t length) noexcept {
  static_assert(TinyDecodeLimit == 32);
  const auto* from = reinterpret_cast<const unsigned char*>(text);
  const __m128i delimiters = _mm_set1_epi8(Delimiter);
  const auto found = [&](__m128i chars) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, delimiters)));
  };
  const auto high = [](__m128i chars) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(chars));
  };
  if (length >= 16) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + length - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), head);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + length - 16), tail);
    return {found(head) | found(tail) << (length - 16), high(head) | high(tail) << (length - 16)};
  }
  // Two pieces that may overlap, side by side in one register.
  std::uint32_t piece;
  __m128i chars;
  if (length >= 8) {
    piece = 8;
    const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
    const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + length - 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), head);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + length - 8), tail);
    chars = _mm_unpacklo_epi64(head, tail);
  } else if (length >= 4) {
    piece = 4;
    std::int32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + length - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + length - 4, &tail, 4);
    chars = _mm_unpacklo_epi32(_mm_cvtsi32_si128(head), _mm_cvtsi32_si128(tail));
  } else {
    TTinyMarks marks{0, 0};
    for (std::uint32_t j = 0; j < length; ++j) {
      to[j] = from[j];
      marks.Delimiters |= std::uint32_t{from[j] == Delimiter} << j;
      marks.High |= std::uint32_t{from[j] >= 0x80} << j;
    }
    return marks;
  }
  // Each piece's bits at its place; where the pieces overlap, the same bits.
  const auto place = [&](std::uint32_t bits) {
    return (bits & ((1u << piece) - 1)) | (bits >> piece) << (length - piece);
  };
  return {place(found(chars)), place(high(chars))};
}
#endif

// Texts of at most TinyDecodeLimit chars, as most are: the text is copied to the stack with
// a zero after it, so no digit needs a test of the end, and the code points are inserted
// into stack buffers and copied out at the end, after a failure too, so that the caller's
// buffers hold what the in-place loop leaves. Units and Flags: whether output and caseFlags
// are given.
template <class TUnit, bool Units, bool Flags>
[[gnu::noinline]] TPunycodeStatus DecodeTiny(std::uint32_t inputLength, const char* input,
                                             std::uint32_t& outputLength, TUnit* output,
                                             std::uint8_t* caseFlags) noexcept {
  alignas(16) unsigned char text[TinyDecodeLimit + 16] = {};
  // The last delimiter, and the chars that are not basic code points.
  std::uint32_t b = 0;
#if defined(__SSE2__)
  const TTinyMarks marks = CopyTinyText(text, input, inputLength);
  if (marks.Delimiters != 0) b = static_cast<std::uint32_t>(std::bit_width(marks.Delimiters)) - 1;
#else
  CopySmall(text, input, inputLength);
  for (std::uint32_t j = inputLength; j > 0; --j) {
    if (text[j - 1] == Delimiter) {
      b = j - 1;
      break;
    }
  }
#endif
  const std::uint32_t capacity = outputLength;
  if (Units && b > capacity) return pcBigOutput;
  TUnit units[2 * TinyDecodeLimit];
  std::uint8_t flags[2 * TinyDecodeLimit];
  std::uint32_t out = 0;
  // What the in-place loop has written when it fails here.
  const auto fail = [&](TPunycodeStatus status, std::uint32_t flagCount) {
    if constexpr (Units) CopySmall(output, units, std::size_t{out} * sizeof(TUnit));
    if constexpr (Flags) CopySmall(caseFlags, flags, flagCount);
    return status;
  };
#if defined(__SSE2__)
  // Counting needs only to know that the basic code points are basic.
  if constexpr (!Units && !Flags) {
    if ((marks.High & ((1u << b) - 1)) == 0) out = b;
  }
#endif
  for (; out < b; ++out) {
    if constexpr (Flags) flags[out] = Flagged(text[out]);
    if (text[out] >= InitialN) return fail(pcBadInput, out + 1);
    if constexpr (Units) units[out] = static_cast<TUnit>(text[out]);
  }

  std::uint32_t n = InitialN;
  std::uint32_t i = 0;
  std::uint32_t bias = InitialBias;
  // After a number: n and i from it, and the insertion, with the tests of the in-place loop.
  const auto place = [&](std::uint32_t step, std::uint32_t in) __attribute__((always_inline)) {
    // The sum stays far within 64 bits; above MaxInt or above MaxValue, both fail alike.
    if (n + std::uint64_t{step} > TUnitRules<TUnit>::MaxValue) return pcOverflow;
    n += step;
    i -= step * (out + 1);
    if constexpr (TUnitRules<TUnit>::IsScalarValueOnly) {
      if (IsSurrogate(n)) return pcBadInput;
    }
    if (Units && out >= capacity) return pcBigOutput;
    if constexpr (Flags)
      InsertTiny(flags, i, out, static_cast<std::uint8_t>(Flagged(text[in - 1])));
    if constexpr (Units) InsertTiny(units, i, out, static_cast<TUnit>(n));
    ++i;
    ++out;
    return pcSuccess;
  };
  std::uint32_t in = b > 0 ? b + 1 : 0;
  if (in < inputLength) {
    // The first number adapts the bias with delta / Damp (section 6.1), and may have one
    // point to divide by.
    TPunycodeStatus status = ReadTinyNumber<true>(text, in, i, InitialBias);
    if (status != pcSuccess) return fail(status, out);
    bias =
        i / Damp < TinyAdaptLimit ? TinyAdapt[out + 1][i / Damp] : AdaptBounded(i, out + 1, true);
    status = place(out == 0 ? i : DivideByTable(i, out + 1), in);
    if (status != pcSuccess) return fail(status, out);
    while (in < inputLength) {
      const std::uint32_t oldi = i;
      status = ReadTinyLater(text, in, i, bias);
      if (status != pcSuccess) return fail(status, out);
      std::uint32_t delta = (i - oldi) / 2;
      if (delta < TinyAdaptLimit) {
        bias = TinyAdapt[out + 1][delta];
      } else {
        delta += DivideByTable(delta, out + 1);
        std::uint32_t k = 0;
        while (delta > ((Base - TMin) * TMax) / 2) {
          delta /= Base - TMin;
          k += Base;
        }
        bias = k + AdaptTail[delta];
      }
      status = place(DivideByTable(i, out + 1), in);
      if (status != pcSuccess) return fail(status, out);
    }
  }
  if constexpr (Units) CopySmall(output, units, std::size_t{out} * sizeof(TUnit));
  if constexpr (Flags) CopySmall(caseFlags, flags, out);
  outputLength = out;
  return pcSuccess;
}

template <class TUnit>
TPunycodeStatus Decode(TCodecPath path, std::uint32_t inputLength, const char* text,
                       std::uint32_t& outputLength, TUnit* output,
                       std::uint8_t* caseFlags) noexcept {
  if (path == cpInPlace) return DecodeInPlace(inputLength, text, outputLength, output, caseFlags);
  const auto* input = reinterpret_cast<const unsigned char*>(text);
  const std::uint32_t capacity = outputLength;
  std::uint32_t b = 0;
#if defined(__GLIBC__)
  // The library's search from the end takes long steps.
  if (const void* at = inputLength > 0 ? memrchr(input, Delimiter, inputLength) : nullptr) {
    b = static_cast<std::uint32_t>(static_cast<const unsigned char*>(at) - input);
  }
#else
  for (std::uint32_t j = inputLength; j > 0; --j) {
    if (input[j - 1] == Delimiter) {
      b = j - 1;
      break;
    }
  }
#endif
  if (output != nullptr && b > capacity) return pcBigOutput;
  // Each number takes one char at least, so this bounds the positions.
  const std::uint32_t numbers = inputLength - (b > 0 ? b + 1 : 0);
  const std::uint32_t bound = b + numbers;
  const bool moving = path == cpChosen && bound <= ShortDecodeLimit;
  for (std::uint32_t j = 0; j < b; ++j) {
    // Moving writes as the in-place loop does, so that even a failure leaves the same.
    if (moving && caseFlags != nullptr) caseFlags[j] = Flagged(input[j]);
    if (input[j] >= InitialN) return pcBadInput;
    if (moving && output != nullptr) output[j] = static_cast<TUnit>(input[j]);
  }
  std::uint32_t out = 0;
  TPunycodeStatus status;
  if (output == nullptr && caseFlags == nullptr) {
    status = bound <= ShortDecodeLimit
                 ? DecodeDeltas<TUnit, plNone, true>(inputLength, input, b, capacity, output,
                                                     caseFlags, nullptr, out)
                 : DecodeDeltas<TUnit, plNone, false>(inputLength, input, b, capacity, output,
                                                      caseFlags, nullptr, out);
  } else if (moving) {
    status = DecodeDeltas<TUnit, plMove, true>(inputLength, input, b, capacity, output, caseFlags,
                                               nullptr, out);
  } else {
    // One block: two words per number, the Fenwick tree's counters, a bit per slot.
    const std::size_t treeWords = (std::size_t{bound} + 2) / 2;
    const std::size_t takenWords = std::size_t{bound} / 64 + 1;
    const std::unique_ptr<std::uint64_t[]> scratch(
        new (std::nothrow) std::uint64_t[std::size_t{numbers} + treeWords + takenWords]);
    if (!scratch) return DecodeInPlace(inputLength, text, outputLength, output, caseFlags);
    auto* records = reinterpret_cast<std::uint32_t*>(scratch.get());
    auto* tree = reinterpret_cast<std::uint32_t*>(scratch.get() + numbers);
    std::uint64_t* taken = scratch.get() + numbers + treeWords;
    status = DecodeDeltas<TUnit, plRecord, false>(inputLength, input, b, capacity, output,
                                                  caseFlags, records, out);
    if (status == pcSuccess) PlaceRecorded(out, b, input, records, tree, taken, output, caseFlags);
  }
  if (status != pcSuccess) return status;
  outputLength = out;
  return pcSuccess;
}

// The tiny texts go straight to their own path, so that they pay for no other choice.
template <class TUnit>
[[gnu::always_inline]] inline TPunycodeStatus DecodeAny(TCodecPath path, std::uint32_t inputLength,
                                                        const char* text,
                                                        std::uint32_t& outputLength, TUnit* output,
                                                        std::uint8_t* caseFlags) noexcept {
  if (path == cpChosen && inputLength <= TinyDecodeLimit) {
    if (output != nullptr) {
      return caseFlags != nullptr
                 ? DecodeTiny<TUnit, true, true>(inputLength, text, outputLength, output, caseFlags)
                 : DecodeTiny<TUnit, true, false>(inputLength, text, outputLength, output, nullptr);
    }
    return caseFlags != nullptr
               ? DecodeTiny<TUnit, false, true>(inputLength, text, outputLength, nullptr, caseFlags)
               : DecodeTiny<TUnit, false, false>(inputLength, text, outputLength, nullptr, nullptr);
  }
  return Decode(path, inputLength, text, outputLength, output, caseFlags);
}

}  // namespace

const char* PunycodeStatusName(TPunycodeStatus status) noexcept {
  switch (status) {
    case pcSuccess:
      return "success";
    case pcBadInput:
      return "bad input";
    case pcBigOutput:
      return "big output";
    case pcOverflow:
      return "overflow";
  }
  return "unknown status";
}

TPunycodeStatus PunycodeEncode(std::uint32_t inputLength, const char16_t* input,
                               std::uint32_t& outputLength, char* output,
                               const std::uint8_t* caseFlags) noexcept {
  return Encode(cpChosen, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus PunycodeEncode(std::uint32_t inputLength, const char32_t* input,
                               std::uint32_t& outputLength, char* output,
                               const std::uint8_t* caseFlags) noexcept {
  return Encode(cpChosen, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus PunycodeDecode(std::uint32_t inputLength, const char* input,
                               std::uint32_t& outputLength, char16_t* output,
                               std::uint8_t* caseFlags) noexcept {
  return DecodeAny(cpChosen, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus PunycodeDecode(std::uint32_t inputLength, const char* input,
                               std::uint32_t& outputLength, char32_t* output,
                               std::uint8_t* caseFlags) noexcept {
  return DecodeAny(cpChosen, inputLength, input, outputLength, output, caseFlags);
}

namespace Detail {

TPunycodeStatus PunycodeEncodeVia(TCodecPath path, std::uint32_t inputLength, const char16_t* input,
                                  std::uint32_t& outputLength, char* output,
                                  const std::uint8_t* caseFlags) noexcept {
  return Encode(path, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus PunycodeEncodeVia(TCodecPath path, std::uint32_t inputLength, const char32_t* input,
                                  std::uint32_t& outputLength, char* output,
                                  const std::uint8_t* caseFlags) noexcept {
  return Encode(path, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus PunycodeDecodeVia(TCodecPath path, std::uint32_t inputLength, const char* input,
                                  std::uint32_t& outputLength, char16_t* output,
                                  std::uint8_t* caseFlags) noexcept {
  return DecodeAny(path, inputLength, input, outputLength, output, caseFlags);
}

TPunycodeStatus PunycodeDecodeVia(TCodecPath path, std::uint32_t inputLength, const char* input,
                                  std::uint32_t& outputLength, char32_t* output,
                                  std::uint8_t* caseFlags) noexcept {
  return DecodeAny(path, inputLength, input, outputLength, output, caseFlags);
}

}  // namespace Detail

}  // namespace PunyCode
