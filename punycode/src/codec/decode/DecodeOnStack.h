// The on-stack decoder: texts of up to OnStackLimit chars, as most are. The text is copied
// to the stack with zeros after it, so no digit needs a test of the end; the first digits of
// a number need no overflow test; each insertion is one move of fixed size in stack buffers,
// which are copied out at the end. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_DECODEONSTACK_H
#define PUNYCODE_SRC_CODEC_DECODEONSTACK_H

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <punycode/PunyCodeStatus.h>
#include "base/Compiler.h"
#include "base/Platform.h"
#include "codec/decode/DecodeLoop.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"
#include "codec/shared/Digits.h"
#include "codec/shared/FastAdapt.h"
#include "codec/shared/Limits.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// Copies size bytes (at most 128) with a few fixed-size moves, two of which may overlap:
// for the few bytes of a short text, cheaper than a call.
template <std::size_t Piece>
PUNYCODE_ALWAYS_INLINE void CopyEnds(unsigned char* to, const unsigned char* from,
                                     std::size_t size) noexcept {
  unsigned char head[Piece], tail[Piece];
  std::memcpy(head, from, Piece);
  std::memcpy(tail, from + size - Piece, Piece);
  std::memcpy(to, head, Piece);
  std::memcpy(to + size - Piece, tail, Piece);
}

PUNYCODE_ALWAYS_INLINE void CopySmall(void* destination, const void* source,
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

// A later number as ReadNumber reads it. Most have one or two digits, about one as often as
// the other, so those two are told apart without a branch, which would fail about every
// other number; the rest take ReadNumber's loop from the third digit.
PUNYCODE_ALWAYS_INLINE TPunycodeStatus ReadLaterNumber(const unsigned char* text, std::uint32_t& in,
                                                       std::uint32_t& i,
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
  if ((firstLeft | secondLeft) >= 0) {
    if (second >= Base) return pcBadInput;
    i += first + second * DigitWeights[bias][1];
    return ReadNumber</*Padded=*/true, /*First=*/false, /*Read=*/2>(text, in, 0, i, bias);
  }
  const auto more = static_cast<std::uint32_t>(~(firstLeft >> 31));  // all ones for two digits
  i += first + (second * DigitWeights[bias][1] & more);
  in += 1 + (more & 1);
  return pcSuccess;
}

// Moves Count units of data from at up one place, in registers.
template <std::size_t Count, class T>
PUNYCODE_ALWAYS_INLINE void MoveUpFixed(T* data, std::uint32_t at) noexcept {
  unsigned char moved[Count * sizeof(T)];
  std::memcpy(moved, data + at, sizeof moved);
  std::memcpy(data + at + 1, moved, sizeof moved);
}

// Inserts value at data[at] of count units, moving the tail with one move of fixed size:
// 16 or 32 bytes when they cover it, else OnStackLimit units. data has room for
// 2 * OnStackLimit units; what moves past the tail is never part of a result.
template <class T>
PUNYCODE_ALWAYS_INLINE void InsertOnStack(T* data, std::uint32_t at, std::uint32_t count,
                                          T value) noexcept {
  constexpr std::size_t Few = 16 / sizeof(T);
  if (count < Few) {
    MoveUpFixed<Few>(data, at);
  } else if (count < 2 * Few) {
    MoveUpFixed<2 * Few>(data, at);
  } else {
    MoveUpFixed<OnStackLimit>(data, at);
  }
  data[at] = value;
}

#if PUNYCODE_SSE2
// The positions of a text's delimiters and of its chars from 0x80 on, as bits.
struct TTextMarks {
  std::uint32_t Delimiters;
  std::uint32_t High;
};

// Copies a text of at most OnStackLimit chars to the stack, and marks it. The marks are
// taken from the registers that carry the text: a load of what was just stored in pieces
// would wait for the stores to complete.
PUNYCODE_ALWAYS_INLINE TTextMarks CopyAndMark(unsigned char* to, const char* text,
                                              std::uint32_t length) noexcept {
  static_assert(OnStackLimit == 32);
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
    TTextMarks marks{0, 0};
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

// After a number: n and i from it, and the insertion into the stack buffers, with the tests
// of the in-place loop. HasUnits: whether output is given. Texts with case flags go to the
// moving decoder, so this one keeps none.
template <class TUnit, bool HasUnits>
PUNYCODE_ALWAYS_INLINE TPunycodeStatus PlaceOnStack(std::uint32_t step, std::uint32_t capacity,
                                                    std::uint32_t& n, std::uint32_t& i,
                                                    std::uint32_t& out, TUnit* units) noexcept {
  // The sum stays far within 64 bits; above MaxInt or above MaxValue, both fail alike.
  if (n + std::uint64_t{step} > TUnitRules<TUnit>::MaxValue) return pcOverflow;
  n += step;
  i -= step * (out + 1);
  if constexpr (TUnitRules<TUnit>::IsScalarValueOnly) {
    if (IsSurrogate(n)) return pcBadInput;
  }
  if (HasUnits && out >= capacity) return pcBigOutput;
  if constexpr (HasUnits) InsertOnStack(units, i, out, static_cast<TUnit>(n));
  ++i;
  ++out;
  return pcSuccess;
}

template <class TUnit, bool HasUnits>
[[gnu::noinline]] TPunycodeStatus DecodeOnStack(std::uint32_t inputLength, const char* input,
                                                std::uint32_t& outputLength,
                                                TUnit* output) noexcept {
  static_assert(OnStackLimit + 1 < SmallAdaptPoints && OnStackLimit <= UncheckedStart);
  alignas(16) unsigned char text[OnStackLimit + 16] = {};
  std::uint32_t b = 0;
#if PUNYCODE_SSE2
  const TTextMarks marks = CopyAndMark(text, input, inputLength);
  if (marks.Delimiters != 0) b = static_cast<std::uint32_t>(std::bit_width(marks.Delimiters)) - 1;
#else
  CopySmall(text, input, inputLength);
  b = FindLastDelimiter(text, inputLength);
#endif
  const std::uint32_t capacity = outputLength;
  if (HasUnits && b > capacity) return pcBigOutput;
  TUnit units[2 * OnStackLimit];
  std::uint32_t out = 0;
#if PUNYCODE_SSE2
  // The basic code points are checked by their marks, and widened for the whole stack buffer
  // at once: what lies past them is overwritten or never read.
  if ((marks.High & ((1u << b) - 1)) != 0) return pcBadInput;
  out = b;
  if (b > 0) {
    const __m128i head = _mm_load_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i tail = _mm_load_si128(reinterpret_cast<const __m128i*>(text + 16));
    if constexpr (HasUnits && sizeof(TUnit) == 2) {
      const __m128i zero = _mm_setzero_si128();
      auto* to = reinterpret_cast<__m128i*>(units);
      _mm_storeu_si128(to, _mm_unpacklo_epi8(head, zero));
      _mm_storeu_si128(to + 1, _mm_unpackhi_epi8(head, zero));
      _mm_storeu_si128(to + 2, _mm_unpacklo_epi8(tail, zero));
      _mm_storeu_si128(to + 3, _mm_unpackhi_epi8(tail, zero));
    } else if constexpr (HasUnits) {
      for (std::uint32_t j = 0; j < b; ++j)
        units[j] = static_cast<TUnit>(text[j]);
    }
  }
#endif
  for (; out < b; ++out) {
    if (text[out] >= InitialN) return pcBadInput;
    if constexpr (HasUnits) units[out] = static_cast<TUnit>(text[out]);
  }
  std::uint32_t n = InitialN;
  std::uint32_t i = 0;
  std::uint32_t in = b > 0 ? b + 1 : 0;
  if (in < inputLength) {
    // The first number adapts the bias with delta / Damp (section 6.1), and may have one
    // point to divide by. i starts at 0 and stays below OnStackLimit.
    TPunycodeStatus status =
        ReadNumber</*Padded=*/true, /*First=*/true>(text, in, 0, i, InitialBias);
    if (status != pcSuccess) return status;
    std::uint32_t bias = FastAdapt<OnStackLimit + 1>(i, out + 1, true);
    status = PlaceOnStack<TUnit, HasUnits>(Divide<OnStackLimit + 1>(i, out + 1), capacity, n, i,
                                           out, units);
    if (status != pcSuccess) return status;
    while (in < inputLength) {
      const std::uint32_t oldi = i;
      status = ReadLaterNumber(text, in, i, bias);
      if (status != pcSuccess) return status;
      // Later numbers have one point before them at least.
      bias = FastAdapt<OnStackLimit + 1>(i - oldi, out + 1, false);
      status = PlaceOnStack<TUnit, HasUnits>(DivideByTable(i, out + 1), capacity, n, i, out, units);
      if (status != pcSuccess) return status;
    }
  }
  if constexpr (HasUnits) CopySmall(output, units, std::size_t{out} * sizeof(TUnit));
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_DECODEONSTACK_H
