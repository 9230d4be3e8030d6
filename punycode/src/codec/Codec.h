// The codec's door for the library's upper layers (the domain layer, IDNA): what they need
// beyond the public routines, so that none of them reaches into the paths' headers.
// Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_CODEC_H
#define PUNYCODE_SRC_CODEC_CODEC_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace PunyCode::Detail {

// The longest input the codec takes, in units to encode or chars to decode: its counts
// are 32-bit.
inline constexpr std::size_t MaxCodecLength = 0xFFFFFFFF;

// The first unit that is not basic (RFC 3492 section 5): the codec copies every unit below
// it as it stands.
inline constexpr std::uint32_t FirstNonBasic = 0x80;

// Appends "xn--" and the Punycode text of units, or returns false, appending nothing, when
// the encoder refuses them (a unit it cannot encode, an overflow, or more than
// MaxCodecLength). withoutScratch: a long label is encoded by a pass per distinct value,
// which takes no memory, instead of being sorted into scratch memory.
bool AppendAceLabel(std::string& out, std::u16string_view units);
bool AppendAceLabel(std::string& out, std::u32string_view units, bool withoutScratch = false);

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_CODEC_H
