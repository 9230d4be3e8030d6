// Bias adaptation (RFC 3492 section 6.1) for every fast path, by tables: the same value as
// Adapt of Bootstring.h for every argument, without its divisions in the chain from one
// bias to the next. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_FASTADAPT_H
#define PUNYCODE_SRC_CODEC_FASTADAPT_H

#include <array>
#include <cstdint>

#include "base/Compiler.h"
#include "codec/shared/Arithmetic.h"
#include "codec/shared/Bootstring.h"

namespace PunyCode::Detail {

// Section 6.1's last step, (Base - TMin + 1) * delta / (delta + Skew), for every delta that
// reaches it (at most AdaptLimit).
inline constexpr std::array<std::uint8_t, AdaptLimit + 1> AdaptTail = [] {
  std::array<std::uint8_t, AdaptLimit + 1> table{};
  for (std::uint32_t d = 0; d < table.size(); ++d)
    table[d] = static_cast<std::uint8_t>((Base - TMin + 1) * d / (d + Skew));
  return table;
}();

// The whole adaptation, by point count and the delta after its first division (by Damp or
// 2), for the few points and small deltas of short labels: one load. The point counts cover
// the register encoders (at most 17) and the on-stack decoder (at most 33).
inline constexpr std::uint32_t SmallAdaptPoints = 34;
inline constexpr std::uint32_t SmallAdaptDeltas = 256;
inline constexpr auto SmallAdapt = [] {
  std::array<std::array<std::uint8_t, SmallAdaptDeltas>, SmallAdaptPoints> table{};
  for (std::uint32_t points = 1; points < table.size(); ++points) {
    for (std::uint32_t half = 0; half < SmallAdaptDeltas; ++half)
      table[points][half] = static_cast<std::uint8_t>(Adapt(2 * half, points, false));
  }
  return table;
}();

// Section 6.1 after the division by the point count.
PUNYCODE_ALWAYS_INLINE constexpr std::uint32_t AdaptRest(std::uint32_t scaled) noexcept {
  std::uint32_t k = 0;
  while (scaled > AdaptLimit) {
    scaled /= Base - TMin;
    k += Base;
  }
  return k + AdaptTail[scaled];
}

// Adapt(delta, numPoints, firstTime). PointLimit: a bound above numPoints that the caller
// knows, which picks the cheapest division and, below SmallAdaptPoints, the table.
template <std::uint32_t PointLimit = MaxInt>
PUNYCODE_ALWAYS_INLINE constexpr std::uint32_t FastAdapt(std::uint32_t delta,
                                                         std::uint32_t numPoints,
                                                         bool firstTime) noexcept {
  std::uint32_t scaled = firstTime ? delta / Damp : delta / 2;
  if constexpr (PointLimit <= SmallAdaptPoints) {
    if (scaled < SmallAdaptDeltas) return SmallAdapt[numPoints][scaled];
  }
  scaled += Divide<PointLimit>(scaled, numPoints);
  return AdaptRest(scaled);
}

// The same for point counts beyond the tables where the deltas are mostly below them, as in
// long labels of few values: no divide instruction then.
PUNYCODE_ALWAYS_INLINE constexpr std::uint32_t FastAdaptRarely(std::uint32_t delta,
                                                               std::uint32_t numPoints,
                                                               bool firstTime) noexcept {
  std::uint32_t scaled = firstTime ? delta / Damp : delta / 2;
  scaled += DivideRarely(scaled, numPoints);
  return AdaptRest(scaled);
}

// The same with the point count as a divisor prepared ahead.
PUNYCODE_ALWAYS_INLINE std::uint32_t FastAdapt(std::uint32_t delta, const TDivisor& points,
                                               bool firstTime) noexcept {
  std::uint32_t scaled = firstTime ? delta / Damp : delta / 2;
  scaled += points.Quotient(scaled);
  return AdaptRest(scaled);
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_FASTADAPT_H
