// The registry of the codec's paths: every technique by name, the inputs that it accepts,
// the ones this build has, and an entry point that runs one of them alone, so that tests
// and the path fuzzer hold each to the in-place loops at every length it accepts, and
// benchmarks time them side by side. Every path gives exactly the status, length, text,
// units and flags of the in-place loops. Which path the public routines take for which
// input is the table at the top of Codec.cpp. Only tests, fuzzers and benchmarks include
// this header (Registry.cpp, the PunyCode::codec target); the library's layers call the
// codec through its public routines and codec/Codec.h.
#ifndef PUNYCODE_SRC_CODEC_PATHS_H
#define PUNYCODE_SRC_CODEC_PATHS_H

#include <cstdint>
#include <span>

#include <punycode/PunyCode.h>
#include "base/Platform.h"
#include "codec/shared/Limits.h"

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

// One row per path: every consumer (Accepts, AvailablePaths, CodecPathName, the tests and
// the fuzzer through them) reads this table, so that adding a path is one row here, one
// case in Registry.cpp and, where the public routines take it, one step in Codec.cpp.
struct TPathRow {
  TCodecPath Path;
  const char* Name;
  bool Encoder;
  bool Char16Only;  // the register encoders read 16-bit units
  bool Char32Only;  // the narrowed encoder reads 32-bit ones
  std::uint32_t MinLength;
  std::uint32_t MaxLength;  // units to encode, chars to decode; NoLengthLimit for none
  bool Built;               // false where the build lacks the platform feature it needs
};

inline constexpr std::uint32_t NoLengthLimit = 0xFFFFFFFF;

inline constexpr TPathRow PathTable[] = {
    {cpEncodeInPlace, "in-place encoder", true, false, false, 0, NoLengthLimit, true},
    {cpEncodeOneRegister, "one-register encoder", true, true, false, 1, OneRegisterLimit,
     PUNYCODE_SSE2 != 0},
    {cpEncodeTwoRegisters, "two-register encoder", true, true, false, OneRegisterLimit + 1,
     TwoRegisterLimit, PUNYCODE_SSE2 != 0},
    {cpEncodeNarrowed, "narrowed encoder", true, false, true, 1, TwoRegisterLimit,
     PUNYCODE_SSE2 != 0},
    {cpEncodeRanked, "ranked encoder", true, false, false, 0, RankedLimit, true},
    {cpEncodeMasked, "masked encoder", true, false, false, 0, MaskedLimit, true},
    {cpEncodePerValue, "per-value encoder", true, false, false, 0, NoLengthLimit, true},
    {cpEncodeFenwick, "Fenwick encoder", true, false, false, 0, NoLengthLimit, true},
    {cpDecodeInPlace, "in-place decoder", false, false, false, 0, NoLengthLimit, true},
    {cpDecodeOnStack, "on-stack decoder", false, false, false, 0, OnStackLimit, true},
    {cpDecodeMoving, "moving decoder", false, false, false, 0, NoLengthLimit, true},
    {cpDecodeOffline, "offline decoder", false, false, false, 0, NoLengthLimit, true},
};

// One row per path, in the enumeration's order, so that the table is the list of paths.
static_assert([] {
  std::uint32_t at = 0;
  for (const TPathRow& row : PathTable)
    if (row.Path != at++) return false;
  return at == cpDecodeOffline + 1;
}());

// The table's row of path, or null for a value that names no path.
[[nodiscard]] constexpr const TPathRow* PathRowOf(TCodecPath path) noexcept {
  for (const TPathRow& row : PathTable)
    if (row.Path == path) return &row;
  return nullptr;
}

// True for the encoders, false for the decoders.
[[nodiscard]] constexpr bool IsEncoderPath(TCodecPath path) noexcept {
  const TPathRow* row = PathRowOf(path);
  return row != nullptr && row->Encoder;
}

// True when path can take an input of length units (encoders) or chars (decoders) with
// that unit type. Paths that the build lacks accept nothing.
[[nodiscard]] constexpr bool Accepts(TCodecPath path, TCodecUnit unit,
                                     std::uint32_t length) noexcept {
  const TPathRow* row = PathRowOf(path);
  return row != nullptr && row->Built && (!row->Char16Only || unit == cuChar16) &&
         (!row->Char32Only || unit == cuChar32) && length >= row->MinLength &&
         length <= row->MaxLength;
}

// Every path of this build, encoders first.
[[nodiscard]] std::span<const TCodecPath> AvailablePaths() noexcept;

// A short printable name: "in-place encoder", "offline decoder", ...; "unknown path" for any
// other value.
[[nodiscard]] constexpr const char* CodecPathName(TCodecPath path) noexcept {
  const TPathRow* row = PathRowOf(path);
  return row != nullptr ? row->Name : "unknown path";
}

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
