// Entry points that pick one of the codec's paths by name, so that tests can hold each
// path to the straightforward one and benchmarks can time them side by side. Every path
// gives exactly the results of the public routines. Internal to the library.
#ifndef PUNYCODE_SRC_CODECPATHS_H
#define PUNYCODE_SRC_CODECPATHS_H

#include <cstdint>

#include "PunyCode.h"

namespace PunyCode::Detail {

enum TCodecPath : std::uint8_t {
  cpChosen = 0,   // what the public routines do: a path chosen by the label's length
  cpInPlace = 1,  // the straightforward loops of RFC 3492 section 6, no memory of their own
  cpScratch = 2,  // the O(n log n) paths at any length; without scratch memory, cpInPlace
};

// Labels up to this many units are encoded with 64-bit position masks on the stack.
inline constexpr std::uint32_t ShortEncodeLimit = 64;
// Up to this many units, the masks fit 16 bits and are counted by table.
inline constexpr std::uint32_t TinyEncodeLimit = 16;
// Up to this many 16-bit units, where SSE2 is there, the label is encoded from one register,
// and up to twice as many from two.
inline constexpr std::uint32_t LaneEncodeLimit = 8;
// Texts that decode to at most this many positions insert by moving the tail, as the
// straightforward decoder does; longer ones place every code point offline.
inline constexpr std::uint32_t ShortDecodeLimit = 256;
// Texts of at most this many chars are decoded in buffers on the stack.
inline constexpr std::uint32_t TinyDecodeLimit = 32;

[[nodiscard]] TPunycodeStatus PunycodeEncodeVia(TCodecPath path, std::uint32_t inputLength,
                                                const char16_t* input, std::uint32_t& outputLength,
                                                char* output = nullptr,
                                                const std::uint8_t* caseFlags = nullptr) noexcept;
[[nodiscard]] TPunycodeStatus PunycodeEncodeVia(TCodecPath path, std::uint32_t inputLength,
                                                const char32_t* input, std::uint32_t& outputLength,
                                                char* output = nullptr,
                                                const std::uint8_t* caseFlags = nullptr) noexcept;
[[nodiscard]] TPunycodeStatus PunycodeDecodeVia(TCodecPath path, std::uint32_t inputLength,
                                                const char* input, std::uint32_t& outputLength,
                                                char16_t* output,
                                                std::uint8_t* caseFlags = nullptr) noexcept;
[[nodiscard]] TPunycodeStatus PunycodeDecodeVia(TCodecPath path, std::uint32_t inputLength,
                                                const char* input, std::uint32_t& outputLength,
                                                char32_t* output,
                                                std::uint8_t* caseFlags = nullptr) noexcept;

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODECPATHS_H
