// The codec's door for the library's upper layers (the domain layer, IDNA): what they need
// beyond the public routines, so that none of them reaches into the paths' headers.
// Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_CODEC_H
#define PUNYCODE_SRC_CODEC_CODEC_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include <punycode/PunyCode.h>

namespace PunyCode::Detail {

// The longest input the codec takes, in units to encode or chars to decode: its counts
// are 32-bit.
inline constexpr std::size_t MaxCodecLength = 0xFFFFFFFF;

// The first unit that is not basic (RFC 3492 section 5): the codec copies every unit below
// it as it stands.
inline constexpr std::uint32_t FirstNonBasic = 0x80;

// PunycodeEncode on code points without flags, except that a label longer than the paths
// that need no memory is encoded by a pass per distinct value, which takes none, instead of
// being sorted into scratch memory.
[[nodiscard]] TPunycodeStatus EncodeWithoutScratch(std::uint32_t inputLength, const char32_t* input,
                                                   std::uint32_t& outputLength,
                                                   char* output) noexcept;

// A codec status, except that pcNoMemory (a long label without its scratch memory) ends the
// upper layer's call as any allocation that fails does, instead of counting as a label that
// cannot be converted.
inline TPunycodeStatus ThrowOnNoMemory(TPunycodeStatus status) {
  if (status == pcNoMemory) throw std::bad_alloc();
  return status;
}

// Appends "xn--" and the Punycode text of units, or returns false, appending nothing, when
// the encoder refuses them (a unit it cannot encode, an overflow, or more than
// MaxCodecLength); throws std::bad_alloc for pcNoMemory. withoutScratch: by
// EncodeWithoutScratch. Inline, so that each caller's common case stays one call of the
// codec.
template <class TUnit>
bool AppendAceLabel(std::string& out, std::basic_string_view<TUnit> units,
                    bool withoutScratch = false) {
  if (units.size() > MaxCodecLength) return false;
  const auto length = static_cast<std::uint32_t>(units.size());
  const auto encode = [&](std::uint32_t& count, char* text) {
    if constexpr (sizeof(TUnit) == 4) {
      if (withoutScratch) {
        return ThrowOnNoMemory(EncodeWithoutScratch(length, units.data(), count, text));
      }
    }
    return ThrowOnNoMemory(PunycodeEncode(length, units.data(), count, text));
  };
  // A label of ordinary size is written in one call into a stack buffer: with room enough,
  // that call gives what measuring and then writing would give. Every code point takes a
  // char at least, so a longer label is measured at once instead of encoded a third time.
  constexpr std::uint32_t StackCapacity = 512;
  std::uint32_t count = StackCapacity;
  if (length < StackCapacity) {
    char text[StackCapacity];
    const TPunycodeStatus status = encode(count, text);
    if (status == pcSuccess) {
      out.append(AcePrefix);
      out.append(text, count);
      return true;
    }
    if (status != pcBigOutput) return false;
  }
  count = 0;
  if (encode(count, nullptr) != pcSuccess) return false;
  const std::size_t start = out.size();
  out.append(AcePrefix);
  out.resize(start + AcePrefix.size() + count);
  // The capacity is the measured length, so this repeats the measurement's success.
  (void)encode(count, out.data() + start + AcePrefix.size());
  return true;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_CODEC_H
