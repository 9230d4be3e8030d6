// What the two register encoders share: a label's 16-bit units in the eight lanes of SSE2
// registers, the counts that rounds of comparisons give each lane, the records that they
// make, and the walk over the records in the order of the in-place loop. Only built where
// SSE2 is there. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_LANES_H
#define PUNYCODE_SRC_CODEC_LANES_H

#include "base/Compiler.h"
#include "base/Platform.h"
#include "codec/shared/Limits.h"

#if PUNYCODE_SSE2
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <punycode/PunyCodeStatus.h>
#include "codec/encode/EncodeWalk.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/FastAdapt.h"

namespace PunyCode::Detail {

inline constexpr std::uint32_t LaneCount = 8;
static_assert(OneRegisterLimit == LaneCount && TwoRegisterLimit == 2 * LaneCount);

// Row j: all ones in the lanes after lane j.
alignas(
    16) inline constexpr std::array<std::array<std::uint16_t, LaneCount>, LaneCount> LanesAfter =
    [] {
      std::array<std::array<std::uint16_t, LaneCount>, LaneCount> rows{};
      for (std::uint32_t j = 0; j < LaneCount; ++j) {
        for (std::uint32_t g = j + 1; g < LaneCount; ++g)
          rows[j][g] = 0xFFFF;
      }
      return rows;
    }();

// One bit per 16-bit lane of a comparison's result.
inline std::uint32_t LaneMask(__m128i lanes) noexcept {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(lanes, _mm_setzero_si128())));
}

// Lane J in every lane.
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

  // One round: lane J's unit against every lane. biased: the units with 0x8000 flipped, so
  // that SSE2's signed comparisons order them as unsigned values.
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

// The units of a label of 1 to LaneCount units in lanes 0 to 7, 0xFFFF in the lanes past
// it, read with whole-word loads that stay within the label.
inline __m128i LoadLanes(std::uint32_t inputLength, const char16_t* input) noexcept {
  constexpr std::uint64_t Ones = ~std::uint64_t{0};
  std::uint64_t low = Ones;
  std::uint64_t high = Ones;
  if (inputLength >= 4) {
    std::memcpy(&low, input, 8);
    if (inputLength > 4) {
      // Units L-4 .. L-1, shifted down so that unit 4 comes first.
      std::memcpy(&high, input + inputLength - 4, 8);
      const std::uint32_t drop = 16 * (LaneCount - inputLength);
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

// Four 32-bit units as 16-bit ones, in the low half; bad gains a bit in each lane whose unit
// does not fit 16 bits or is a surrogate.
inline __m128i NarrowFour(const char32_t* at, __m128i& bad) noexcept {
  const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i surrogate = _mm_cmpeq_epi32(
      _mm_and_si128(units, _mm_set1_epi32(static_cast<int>(0xFFFFF800u))), _mm_set1_epi32(0xD800));
  bad = _mm_or_si128(bad, _mm_or_si128(_mm_srli_epi32(units, 16), surrogate));
  // The low 16 bits of each unit, sign-extended, pack to themselves.
  const __m128i low = _mm_srai_epi32(_mm_slli_epi32(units, 16), 16);
  return _mm_packs_epi32(low, low);
}

// The units of a label of 1 to LaneCount 32-bit units as LoadLanes gives 16-bit ones, read
// within the label; false when one of them does not fit 16 bits or is a surrogate.
inline bool NarrowLanes(std::uint32_t inputLength, const char32_t* input, __m128i& lanes) noexcept {
  constexpr std::uint64_t Ones = ~std::uint64_t{0};
  std::uint64_t low = Ones;
  std::uint64_t high = Ones;
  __m128i bad = _mm_setzero_si128();
  if (inputLength >= 4) {
    low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(NarrowFour(input, bad)));
    if (inputLength > 4) {
      // Units L-4 .. L-1, shifted down so that unit 4 comes first.
      high =
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(NarrowFour(input + inputLength - 4, bad)));
      const std::uint32_t drop = 16 * (LaneCount - inputLength);
      high = high >> drop | (Ones << (63 - drop) << 1);
    }
  } else {
    std::uint32_t wide = 0;
    low = Ones << (16 * inputLength);
    for (std::uint32_t j = 0; j < inputLength; ++j) {
      const std::uint32_t c = input[j];
      wide |= c >> 16 | std::uint32_t{c - 0xD800u < 0x800u};
      low |= std::uint64_t{c & 0xFFFF} << (16 * j);
    }
    if (wide != 0) return false;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) != 0xFFFF) return false;
  lanes = _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  return true;
}

// A lane path's record of one non-basic unit, in 32 bits, a field in each byte but the value:
// the value, the position, and the passed count: the points (one more than the units below
// its value) less the units below it before it.
namespace LaneRecord {
inline constexpr std::uint32_t PassedMask = 0xFF;
inline constexpr std::uint32_t PositionShift = 8;
inline constexpr std::uint32_t PositionMask = 0xFF;
inline constexpr std::uint32_t ValueShift = 16;
static_assert(TwoRegisterLimit + 1 <= PassedMask && TwoRegisterLimit <= PositionMask);
}  // namespace LaneRecord

// The most digits that a register path's delta takes.
inline constexpr std::uint32_t LaneMostDigits = MostDigits(DeltaLimit(0xFFFF, TwoRegisterLimit));

// The delta of the record at rank e among the non-basic units: the steps of n from the
// previous value, each over the units below this one and the unit itself, plus the handled
// units passed since the previous unit, (value - last value) * points + last passed - passed.
// For a new value the points are b + 1 + e, the basic units and the records before it, all
// below it; for a repeated one the steps vanish. Before the first unit, the value is
// InitialN - 1 and passed is 0.
PUNYCODE_ALWAYS_INLINE std::uint32_t LaneDelta(std::uint32_t record, std::uint32_t points,
                                               std::uint32_t& lastValue,
                                               std::uint32_t& lastPassed) noexcept {
  using namespace LaneRecord;
  const std::uint32_t value = record >> ValueShift;
  const std::uint32_t passed = record & PassedMask;
  const std::uint32_t delta = (value - lastValue) * points + lastPassed - passed;
  lastValue = value;
  lastPassed = passed;
  return delta;
}

// A register's records stored at their ranks among the non-basic units: the non-basic ones
// below and the equal ones before. The basic lanes and those past the label go to slots after
// the ranks (spare), so the placement takes no branch. Lanes: how many lanes may hold a unit
// of the label.
template <std::uint32_t Lanes = LaneCount>
PUNYCODE_ALWAYS_INLINE void PlaceLanes(__m128i value, __m128i position, __m128i nonBasic,
                                       __m128i below, __m128i belowBefore, __m128i equalBefore,
                                       std::uint32_t b, __m128i spare,
                                       std::uint32_t* sorted) noexcept {
  using namespace LaneRecord;
  const __m128i points = _mm_sub_epi16(below, _mm_cmpeq_epi16(below, below));
  const __m128i passed = _mm_sub_epi16(points, belowBefore);
  const __m128i packed = _mm_or_si128(_mm_slli_epi16(position, PositionShift), passed);
  alignas(16) std::uint32_t records[LaneCount];
  // The value in the high half of each record, the packed counts in the low one.
  static_assert(ValueShift == 16);
  _mm_store_si128(reinterpret_cast<__m128i*>(records), _mm_unpacklo_epi16(packed, value));
  _mm_store_si128(reinterpret_cast<__m128i*>(records + 4), _mm_unpackhi_epi16(packed, value));
  const __m128i rank =
      _mm_sub_epi16(_mm_add_epi16(below, equalBefore), _mm_set1_epi16(static_cast<short>(b)));
  alignas(16) std::uint16_t slots[LaneCount];
  _mm_store_si128(reinterpret_cast<__m128i*>(slots),
                  _mm_or_si128(_mm_and_si128(nonBasic, rank), _mm_andnot_si128(nonBasic, spare)));
#pragma GCC unroll 8
  for (std::uint32_t g = 0; g < Lanes; ++g)
    sorted[slots[g]] = records[g];
}

// The delta of the record at rank e: measuring counts its digits, writing writes them; then
// the bias after it. Roomy: the capacity holds the most digits that every delta can take,
// so it needs no test. HasFlags: flags are given. First: the record of rank 0, whose
// adaptation divides by Damp (section 6.1).
template <bool Writing, bool Roomy, bool HasFlags, bool First>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus WalkRecord(std::uint32_t record, std::uint32_t e,
                                                  std::uint32_t b, std::uint32_t& lastValue,
                                                  std::uint32_t& lastPassed, std::uint32_t& bias,
                                                  std::uint32_t& out, std::uint32_t capacity,
                                                  char* output,
                                                  const std::uint8_t* flags) noexcept {
  constexpr std::uint32_t Most = LaneMostDigits;
  const std::uint32_t delta = LaneDelta(record, b + 1 + e, lastValue, lastPassed);
  const bool flag =
      HasFlags && flags[record >> LaneRecord::PositionShift & LaneRecord::PositionMask] != 0;
  if constexpr (Writing && Roomy) {
    WriteDigits<Most>(delta, bias, flag, output, out);
  } else if (const TPunycodeStatus status = EmitDelta<Writing, Most, /*Bounded=*/true>(
                 delta, bias, flag, out, capacity, output);
             status != pcSuccess) {
    return status;
  }
  bias = FastAdapt<TwoRegisterLimit + 1>(delta, b + e + 1, First);
  return pcSuccess;
}

// The deltas of the count records in the order of the in-place loop, after out chars.
template <bool Writing, bool Roomy, bool HasFlags>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus WalkRecords(const std::uint32_t* sorted, std::uint32_t count,
                                                   std::uint32_t b, std::uint32_t& out,
                                                   std::uint32_t capacity, char* output,
                                                   const std::uint8_t* flags) noexcept {
  if (count == 0) return pcSuccess;
  std::uint32_t lastValue = InitialN - 1;
  std::uint32_t lastPassed = 0;
  std::uint32_t bias = InitialBias;
  TPunycodeStatus status = WalkRecord<Writing, Roomy, HasFlags, /*First=*/true>(
      sorted[0], 0, b, lastValue, lastPassed, bias, out, capacity, output, flags);
  for (std::uint32_t e = 1; e < count && status == pcSuccess; ++e) {
    status = WalkRecord<Writing, Roomy, HasFlags, /*First=*/false>(
        sorted[e], e, b, lastValue, lastPassed, bias, out, capacity, output, flags);
  }
  return status;
}

// The basic units of a label of 4 to LaneCount units, from its lanes, in order at output:
// each non-basic unit's char is taken out of the packed chars, the highest first, and the
// label's length in chars is stored in two moves of four that may overlap, instead of a
// store and a test for each unit. The chars past the basic ones are the caller's to
// overwrite: the delimiter and the digits cover them, the capacity holding the label.
inline void WriteBasicLanes(__m128i value, std::uint32_t nonBasicLanes, std::uint32_t inputLength,
                            char* output) noexcept {
  // Basic units pack to themselves; the others to chars that are taken out.
  std::uint64_t chars;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&chars), _mm_packus_epi16(value, value));
  for (std::uint32_t lanes = nonBasicLanes; lanes != 0;) {
    const auto lane = static_cast<std::uint32_t>(std::bit_width(lanes)) - 1;
    lanes ^= 1u << lane;
    const std::uint64_t below = (std::uint64_t{1} << (8 * lane)) - 1;
    chars = (chars & below) | (chars >> 8 & ~below);
  }
  const auto head = static_cast<std::uint32_t>(chars);
  const auto tail = static_cast<std::uint32_t>(chars >> (8 * (inputLength - 4)));
  std::memcpy(output, &head, 4);
  std::memcpy(output + inputLength - 4, &tail, 4);
}

// The walk of the register paths over the count non-basic units' records, after the b basic
// units. lanes: the units of a label of at most LaneCount units, whose non-basic ones are
// in nonBasicLanes, one bit per lane; nullptr for a longer label.
template <bool Writing>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus WalkLanes(const std::uint32_t* sorted, std::uint32_t count,
                                                 std::uint32_t b, std::uint32_t inputLength,
                                                 const char16_t* input, std::uint32_t& outputLength,
                                                 char* output, const std::uint8_t* flags,
                                                 const __m128i* lanes = nullptr,
                                                 std::uint32_t nonBasicLanes = 0) noexcept {
  const std::uint32_t capacity = outputLength;
  std::uint32_t out;
  TPunycodeStatus status = pcSuccess;
  // The capacity holds the label and, as WriteBasic requires, the delimiter after the b basic
  // units.
  if (Writing && lanes != nullptr && flags == nullptr && b > 0 && inputLength >= 4 &&
      capacity >= inputLength && capacity > b) {
    WriteBasicLanes(*lanes, nonBasicLanes, inputLength, output);
    output[b] = Delimiter;
    out = b + 1;
  } else {
    status = WriteBasic<char16_t, Writing>(inputLength, input, b, capacity, output, flags, out);
    if (status != pcSuccess) return status;
  }
  if constexpr (Writing) {
    // At most 2 * LaneCount deltas of LaneMostDigits each: the product cannot wrap.
    if (capacity - out >= count * LaneMostDigits) {
      status = flags != nullptr
                   ? WalkRecords<true, true, true>(sorted, count, b, out, capacity, output, flags)
                   : WalkRecords<true, true, false>(sorted, count, b, out, capacity, output, flags);
    } else {
      status =
          flags != nullptr
              ? WalkRecords<true, false, true>(sorted, count, b, out, capacity, output, flags)
              : WalkRecords<true, false, false>(sorted, count, b, out, capacity, output, flags);
    }
  } else {
    status = WalkRecords<false, false, false>(sorted, count, b, out, capacity, output, flags);
  }
  if (status != pcSuccess) return status;
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SSE2

#endif  // PUNYCODE_SRC_CODEC_LANES_H
