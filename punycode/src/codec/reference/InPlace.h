// The straightforward label encoder and decoder of RFC 3492 sections 6.2 and 6.3, as one
// template over the code-unit type: the reference that every other path is held to. They
// need no memory of their own: the encoder scans the whole label once per distinct value
// and the decoder moves the tail of its output at each insertion. The paths that need
// scratch memory fall back to these when it cannot be had. They share nothing with the
// other paths but the Bootstring primitives, so that a fault in a shared part cannot hide
// from the tests that compare them. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_INPLACE_H
#define PUNYCODE_SRC_CODEC_INPLACE_H

#include <cstdint>
#include <cstring>

#include <punycode/PunyCodeStatus.h>
#include "codec/shared/Bootstring.h"
#include "codec/shared/UnitRules.h"

namespace PunyCode::Detail {

// Writing and measuring run this same code: every store is guarded by output != nullptr,
// so the measured length is the written length by construction.
template <class TUnit>
TPunycodeStatus EncodeInPlace(std::uint32_t inputLength, const TUnit* input,
                              std::uint32_t& outputLength, char* output,
                              const std::uint8_t* caseFlags) noexcept {
  if constexpr (TUnitRules<TUnit>::IsScalarValueOnly) {
    for (std::uint32_t j = 0; j < inputLength; ++j) {
      const std::uint32_t c = input[j];
      if (c > TUnitRules<TUnit>::MaxValue || IsSurrogate(c)) return pcBadInput;
    }
  }
  const std::uint32_t capacity = outputLength;
  // The flags only matter for what is written; measuring mode does not read them.
  const std::uint8_t* flags = output != nullptr ? caseFlags : nullptr;
  std::uint32_t out = 0;

  // Section 6.3: the basic code points first, in their order.
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (c >= InitialN) continue;
    if (output != nullptr) {
      // Keep room for the delimiter that must follow the last basic code point.
      if (capacity - out < 2) return pcBigOutput;
      output[out] = flags != nullptr ? EncodeBasic(c, flags[j] != 0) : static_cast<char>(c);
    }
    ++out;
  }
  const std::uint32_t b = out;
  std::uint32_t h = out;
  if (b > 0) {
    if (out == MaxInt) return pcOverflow;
    // The basic loop left at least one char of room for it.
    if (output != nullptr) output[out] = Delimiter;
    ++out;
  }

  std::uint32_t n = InitialN;
  std::uint32_t delta = 0;
  std::uint32_t bias = InitialBias;
  while (h < inputLength) {
    std::uint32_t m = MaxInt;
    for (std::uint32_t j = 0; j < inputLength; ++j) {
      const std::uint32_t c = input[j];
      if (c >= n && c < m) m = c;
    }
    if (!MulAddFits(delta, m - n, h + 1)) return pcOverflow;
    delta += (m - n) * (h + 1);
    n = m;
    for (std::uint32_t j = 0; j < inputLength; ++j) {
      const std::uint32_t c = input[j];
      if (c < n) {
        if (++delta == 0) return pcOverflow;
        continue;
      }
      if (c != n) continue;
      // Write delta as a variable-length integer, least significant digit first.
      std::uint32_t q = delta;
      for (std::uint32_t k = Base;; k += Base) {
        // The capacity test comes before every digit, the last one included.
        if (output != nullptr && out >= capacity) return pcBigOutput;
        // Only a huge input measured without a buffer can get here: the length is a
        // counter like any other.
        if (out == MaxInt) return pcOverflow;
        const std::uint32_t t = Threshold(k, bias);
        if (q < t) break;
        if (output != nullptr) output[out] = EncodeDigit(t + (q - t) % (Base - t), false);
        ++out;
        q = (q - t) / (Base - t);
      }
      if (output != nullptr) output[out] = EncodeDigit(q, flags != nullptr && flags[j] != 0);
      ++out;
      bias = Adapt(delta, h + 1, h == b);
      delta = 0;
      ++h;
    }
    ++delta;
    ++n;
  }
  outputLength = out;
  return pcSuccess;
}

template <class TUnit>
TPunycodeStatus DecodeInPlace(std::uint32_t inputLength, const char* text,
                              std::uint32_t& outputLength, TUnit* output,
                              std::uint8_t* caseFlags) noexcept {
  // Read the text as unsigned bytes, so a high byte can never pass for a digit or "-".
  const auto* input = reinterpret_cast<const unsigned char*>(text);
  const std::uint32_t capacity = outputLength;

  // Section 6.2: the basic code points are those before the last delimiter, if any.
  std::uint32_t b = 0;
  for (std::uint32_t j = inputLength; j > 0; --j) {
    if (input[j - 1] == Delimiter) {
      b = j - 1;
      break;
    }
  }
  if (output != nullptr && b > capacity) return pcBigOutput;
  std::uint32_t out = 0;
  for (std::uint32_t j = 0; j < b; ++j) {
    if (caseFlags != nullptr) caseFlags[out] = Flagged(input[j]);
    if (input[j] >= InitialN) return pcBadInput;
    if (output != nullptr) output[out] = static_cast<TUnit>(input[j]);
    ++out;
  }

  std::uint32_t n = InitialN;
  std::uint32_t i = 0;
  std::uint32_t bias = InitialBias;
  for (std::uint32_t in = b > 0 ? b + 1 : 0; in < inputLength;) {
    const std::uint32_t oldi = i;
    std::uint32_t w = 1;
    for (std::uint32_t k = Base;; k += Base) {
      if (in >= inputLength) return pcBadInput;
      const std::uint32_t digit = DecodeDigit(input[in++]);
      if (digit >= Base) return pcBadInput;
      if (!MulAddFits(i, digit, w)) return pcOverflow;
      i += digit * w;
      const std::uint32_t t = Threshold(k, bias);
      if (digit < t) break;
      if (!MulAddFits(0, w, Base - t)) return pcOverflow;
      w *= Base - t;
    }
    bias = Adapt(i - oldi, out + 1, oldi == 0);
    if (!MulAddFits(n, i / (out + 1), 1)) return pcOverflow;
    n += i / (out + 1);
    i %= out + 1;
    if (n > TUnitRules<TUnit>::MaxValue) return pcOverflow;
    if constexpr (TUnitRules<TUnit>::IsScalarValueOnly) {
      if (IsSurrogate(n)) return pcBadInput;
    }
    if (output != nullptr && out >= capacity) return pcBigOutput;
    // Insert at i: the tail moves up one place (overlapping, hence memmove).
    if (caseFlags != nullptr) {
      std::memmove(caseFlags + i + 1, caseFlags + i, out - i);
      caseFlags[i] = Flagged(input[in - 1]);
    }
    if (output != nullptr) {
      std::memmove(output + i + 1, output + i, (out - i) * sizeof(TUnit));
      output[i] = static_cast<TUnit>(n);
    }
    ++i;
    ++out;
  }
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_INPLACE_H
