// The registry of the codec's paths: every technique by name, the inputs that it accepts,
// the ones this build has, and an entry point that runs one of them alone, so that tests
// and the path fuzzer hold each to the in-place loops at every length it accepts, and
// benchmarks time them side by side. Every path gives exactly the status, length, text,
// units and flags of the in-place loops. Which path the public routines take for which
// input is the table at the top of Codec.cpp. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_PATHS_H
#define PUNYCODE_SRC_CODEC_PATHS_H

#include <cstdint>
#include <span>

#include <punycode/PunyCode.h>
#include "codec/shared/Platform.h"

namespace PunyCode::Detail {

enum TCodecPath : std::uint8_t {
  // Encoders, by the technique that orders the non-basic units as the in-place loop does.
  cpEncodeInPlace,       // RFC 3492 section 6.3 as written: a scan per distinct value
  cpEncodeOneRegister,   // SSE2 only, 16-bit units: rounds of comparisons in one register
  cpEncodeTwoRegisters,  // SSE2 only, 16-bit units: the same in two registers
  cpEncodeNarrowed,      // SSE2 only, 32-bit units: narrowed to 16 bits for the two above
  cpEncodeRanked,        // a branch-free rank of each unit among all slots
  cpEncodeMasked,        // sorted once, handled units counted in a mask of positions
  cpEncodePerValue,      // a pass per distinct value, the values gathered in batches
  cpEncodeFenwick,       // sorted once, handled units counted in a Fenwick tree (scratch)
  // Decoders, by the way each code point reaches its place.
  cpDecodeInPlace,  // RFC 3492 section 6.2 as written: the tail moves at each insertion
  cpDecodeOnStack,  // the same in stack buffers, with fixed-size moves; no case flags
  cpDecodeMoving,   // the tail moves at each insertion, in the caller's buffers
  cpDecodeOffline,  // insertions recorded, then placed by a Fenwick tree (scratch)
};

// The unit type of the encoder's input or the decoder's output.
enum TCodecUnit : std::uint8_t {
  cuChar16,  // char16_t
  cuChar32,  // char32_t
};

// The TCodecUnit of a unit type, char16_t or char32_t.
template <class TUnit>
inline constexpr TCodecUnit CodecUnitOf = sizeof(TUnit) == 2 ? cuChar16 : cuChar32;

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

// True for the encoders, false for the decoders.
[[nodiscard]] constexpr bool IsEncoderPath(TCodecPath path) noexcept {
  return path < cpDecodeInPlace;
}

// True when path can take an input of length units (encoders) or chars (decoders) with
// that unit type. Paths that the build lacks accept nothing.
[[nodiscard]] constexpr bool Accepts(TCodecPath path, TCodecUnit unit,
                                     std::uint32_t length) noexcept {
  switch (path) {
    case cpEncodeInPlace:
    case cpEncodePerValue:
    case cpEncodeFenwick:
    case cpDecodeInPlace:
    case cpDecodeMoving:
    case cpDecodeOffline:
      return true;
    case cpEncodeOneRegister:
      return PUNYCODE_SSE2 && unit == cuChar16 && length >= 1 && length <= OneRegisterLimit;
    case cpEncodeTwoRegisters:
      return PUNYCODE_SSE2 && unit == cuChar16 && length > OneRegisterLimit &&
             length <= TwoRegisterLimit;
    case cpEncodeNarrowed:
      return PUNYCODE_SSE2 && unit == cuChar32 && length >= 1 && length <= TwoRegisterLimit;
    case cpEncodeRanked:
      return length <= RankedLimit;
    case cpEncodeMasked:
      return length <= MaskedLimit;
    case cpDecodeOnStack:
      return length <= OnStackLimit;
  }
  return false;
}

// Every path of this build, encoders first.
[[nodiscard]] std::span<const TCodecPath> AvailablePaths() noexcept;

// A short printable name: "in-place encoder", "offline decoder", ...; "unknown path" for any
// other value.
[[nodiscard]] const char* CodecPathName(TCodecPath path) noexcept;

// PunycodeEncode and PunycodeDecode through one path alone. The path must accept the input;
// otherwise, or for a path of the other direction, the result is that of the in-place loop.
[[nodiscard]] TPunycodeStatus EncodeVia(TCodecPath path, std::uint32_t inputLength,
                                        const char16_t* input, std::uint32_t& outputLength,
                                        char* output = nullptr,
                                        const std::uint8_t* caseFlags = nullptr) noexcept;
[[nodiscard]] TPunycodeStatus EncodeVia(TCodecPath path, std::uint32_t inputLength,
                                        const char32_t* input, std::uint32_t& outputLength,
                                        char* output = nullptr,
                                        const std::uint8_t* caseFlags = nullptr) noexcept;
[[nodiscard]] TPunycodeStatus DecodeVia(TCodecPath path, std::uint32_t inputLength,
                                        const char* input, std::uint32_t& outputLength,
                                        char16_t* output,
                                        std::uint8_t* caseFlags = nullptr) noexcept;
[[nodiscard]] TPunycodeStatus DecodeVia(TCodecPath path, std::uint32_t inputLength,
                                        const char* input, std::uint32_t& outputLength,
                                        char32_t* output,
                                        std::uint8_t* caseFlags = nullptr) noexcept;

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_PATHS_H
