// The codec's status type, apart so that the library's codec sources need only this much of
// the interface; PunyCode.h includes it, and users include PunyCode.h.
#ifndef PUNYCODE_PUNYCODESTATUS_H
#define PUNYCODE_PUNYCODESTATUS_H

#include <cstdint>

namespace PunyCode {

// The result of the codec routines, one byte wide.
enum TPunycodeStatus : std::uint8_t {
  pcSuccess = 0,    // done; the produced length was stored
  pcBadInput = 1,   // the text is not valid Punycode (the 16-bit encoder never returns it)
  pcBigOutput = 2,  // the output buffer is too small; never returned in measuring mode
  pcOverflow = 3,   // a 32-bit counter would pass 0xFFFFFFFF, or a decoded value does not
                    // fit the output unit (above 0xFFFF for char16_t, 0x10FFFF for char32_t)
  pcNoMemory = 4,   // an input longer than PunycodeFallbackLimit could not have its scratch
                    // memory; nothing was written
};

// The longest input (units to encode, chars to decode) that the codec still converts when
// its scratch memory cannot be had, by the loops that need none; their time grows with the
// square of the length, which this keeps to a fraction of a second.
inline constexpr std::uint32_t PunycodeFallbackLimit = 16384;

}  // namespace PunyCode

#endif  // PUNYCODE_PUNYCODESTATUS_H
