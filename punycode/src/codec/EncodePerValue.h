// The per-value encoder, for labels of any length: one pass over the label per distinct
// non-basic value, as the in-place loop makes, but without that loop's search for each next
// value: one scan finds the next PerValueBatch distinct values at once, in order, on the
// stack. The time is linear in the length times the number of distinct values, and no memory
// is needed, which for long labels of few values beats sorting. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_ENCODEPERVALUE_H
#define PUNYCODE_SRC_CODEC_ENCODEPERVALUE_H

#include <cstdint>

#include "Arithmetic.h"
#include "Bootstring.h"
#include "Digits.h"
#include "EncodeWalk.h"
#include "FastAdapt.h"
#include "Paths.h"
#include "PunyCode.h"
#include "UnitRules.h"

namespace PunyCode::Detail {

// The next distinct values of a label, ascending.
struct TValueBatch {
  std::uint32_t Values[PerValueBatch];
  std::uint32_t Count = 0;
  bool More = false;  // the label has values above them
};

// The smallest PerValueBatch distinct values of the label from n on.
template <class TUnit>
void GatherValues(std::uint32_t inputLength, const TUnit* input, std::uint32_t n,
                  TValueBatch& batch) noexcept {
  batch.Count = 0;
  batch.More = false;
  std::uint32_t* values = batch.Values;
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (c < n) continue;
    std::uint32_t count = batch.Count;
    if (count == PerValueBatch && c > values[count - 1]) {
      batch.More = true;
      continue;
    }
    std::uint32_t at = count;
    while (at > 0 && values[at - 1] > c)
      --at;
    if (at > 0 && values[at - 1] == c) continue;
    if (count == PerValueBatch) {
      batch.More = true;
      --count;
    }
    for (std::uint32_t e = count; e > at; --e)
      values[e] = values[e - 1];
    values[at] = c;
    batch.Count = count + 1;
  }
}

// The first pass over a label: the refused values, the count of basic units, and the first
// batch of non-basic values.
template <class TUnit>
TPunycodeStatus SurveyLabel(std::uint32_t inputLength, const TUnit* input, std::uint32_t& b,
                            TValueBatch& batch) noexcept {
  b = 0;
  for (std::uint32_t j = 0; j < inputLength; ++j) {
    const std::uint32_t c = input[j];
    if (IsRefused<TUnit>(c)) return pcBadInput;
    b += c < InitialN;
  }
  GatherValues(inputLength, input, InitialN, batch);
  return pcSuccess;
}

// The rest of the encoding after SurveyLabel.
template <class TUnit, bool Writing>
TPunycodeStatus EncodePerValue(std::uint32_t inputLength, const TUnit* input,
                               std::uint32_t& outputLength, char* output, const std::uint8_t* flags,
                               std::uint32_t b, TValueBatch& batch) noexcept {
  const std::uint32_t capacity = outputLength;
  std::uint32_t out;
  if (const TPunycodeStatus status =
          WriteBasic<TUnit, Writing>(inputLength, input, b, capacity, output, flags, out);
      status != pcSuccess) {
    return status;
  }
  std::uint32_t n = InitialN;
  std::uint32_t delta = 0;
  std::uint32_t bias = InitialBias;
  std::uint32_t h = b;
  for (;;) {
    for (std::uint32_t v = 0; v < batch.Count; ++v) {
      const std::uint32_t m = batch.Values[v];
      // The in-place loop's pass for m. Its count of the units below m is tested at each
      // occurrence, where the in-place loop's tests of each step meet no other test between.
      std::uint64_t sum = delta + std::uint64_t{m - n} * (h + 1);
      if (!Fits32(sum)) return pcOverflow;
      for (std::uint32_t j = 0; j < inputLength; ++j) {
        const std::uint32_t c = input[j];
        sum += c < m;
        if (c != m) continue;
        if (!Fits32(sum)) return pcOverflow;
        const auto d = static_cast<std::uint32_t>(sum);
        if (const TPunycodeStatus status = EmitDelta<Writing>(
                d, bias, Writing && flags != nullptr && flags[j] != 0, out, capacity, output);
            status != pcSuccess) {
          return status;
        }
        bias = FastAdapt(d, h + 1, h == b);
        sum = 0;
        ++h;
      }
      // After the last occurrence, sum counts fewer units than the label holds.
      delta = static_cast<std::uint32_t>(sum) + 1;
      n = m + 1;
    }
    if (!batch.More) break;
    GatherValues(inputLength, input, n, batch);
  }
  outputLength = out;
  return pcSuccess;
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_ENCODEPERVALUE_H
