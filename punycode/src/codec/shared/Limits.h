// The length limits of the codec's paths, by name: the dispatch in Codec.cpp, the paths
// themselves and the registry read them here. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_LIMITS_H
#define PUNYCODE_SRC_CODEC_LIMITS_H

#include <cstdint>

namespace PunyCode::Detail {

// The length limits of the paths that have one: units of input for the encoders, chars of
// text for the decoders.
inline constexpr std::uint32_t OneRegisterLimit = 8;
inline constexpr std::uint32_t TwoRegisterLimit = 16;
inline constexpr std::uint32_t RankedLimit = 16;
inline constexpr std::uint32_t MaskedLimit = 64;
inline constexpr std::uint32_t OnStackLimit = 32;
// Up to this many chars the moving decoder costs less than the offline one: its moves take
// fewer instructions than the offline placement's search of a tree until they grow long.
inline constexpr std::uint32_t MovingLimit = 4096;
// The per-value encoder gathers this many distinct values in one scan; the public routines
// take it for long labels that hold no more.
inline constexpr std::uint32_t PerValueBatch = 16;

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_LIMITS_H
