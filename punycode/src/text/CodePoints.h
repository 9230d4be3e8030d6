// The code point buffers of the text layers, one inline buffer type in two sizes. Internal.
#ifndef PUNYCODE_SRC_TEXT_CODEPOINTS_H
#define PUNYCODE_SRC_TEXT_CODEPOINTS_H

#include <cstddef>

#include "text/InlineBuffer.h"

namespace PunyCode::Detail {

// Any code point buffer, whatever its inline room: what routines that work on one take.
using TCodePointBuffer = TGrowable<char32_t>;

// A text of ordinary length: a DNS label or name as written, or a step's copy of a part of
// one (the 84 Hangul syllables of a 253-byte name decompose to 252 jamo).
using TCodePoints = TInlineBuffer<char32_t, 256>;

// A whole name as IDNA processing maps it: a DNS name holds at most 253 octets, and mapping
// makes at most 6 code points of one (U+FDFA, 3 octets, maps to 18). The one large buffer of
// a call, so that the stack bound holds.
using TMappedName = TInlineBuffer<char32_t, 1536>;

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_TEXT_CODEPOINTS_H
