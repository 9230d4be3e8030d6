// The paths of IDNA processing for names that are all ASCII and hold no "xn--" label, most
// names: mapping is lowering the letters, which leaves them in NFC, and no such label can
// hold a mark, a joiner, a disallowed or a right-to-left character, so only the checks on
// hyphens, STD3 rules and lengths remain. Internal to the library.
#ifndef PUNYCODE_SRC_IDNA_IDNAASCII_H
#define PUNYCODE_SRC_IDNA_IDNAASCII_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <punycode/PunyCode.h>
#include "base/Compiler.h"
#include "base/Platform.h"
#include "idna/IdnaLabel.h"

namespace PunyCode::Detail {

// The checks, label by label on the lowered name.
template <class TOut>
class TAsciiChecks {
 public:
  TAsciiChecks(const TOut* name, std::size_t size, bool toAscii, const TIdnaOptions& options)
      : FName(name), FSize(size), FToAscii(toAscii), FOptions(options) {}

  // The label [start, stop); false for an "xn--" label, which this path does not take.
  bool Label(std::size_t start, std::size_t stop) noexcept {
    const std::size_t length = stop - start;
    const TOut* label = FName + start;
    if (length >= 4 && label[0] == 'x' && label[1] == 'n' && label[2] == '-' && label[3] == '-') {
      return false;
    }
    const bool last = stop == FSize;
    if (length == 0) {
      FEmpty = true;
      // The root label, empty after a last full stop, is no error for ToUnicode.
      if (!last || FSize == 0) FEmptyInside = true;
      if (last) FRoot = FSize > 0;
      return true;
    }
    if (length > MaxLabelLength) FTooLong = true;
    if (FOptions.CheckHyphens) {
      if (length >= 4 && label[2] == '-' && label[3] == '-') FErrors |= ieV2;
      if (label[0] == '-' || label[length - 1] == '-') FErrors |= ieV3;
    }
    return true;
  }

  // After the last label.
  [[nodiscard]] TIdnaErrors Errors(bool std3Failed) const noexcept {
    TIdnaErrors errors = FErrors;
    if (FOptions.UseStd3AsciiRules && std3Failed) errors |= ieU1;
    if (FToAscii && FOptions.VerifyDnsLength) {
      if (FEmpty || FTooLong) errors |= ieA4_2;
      const std::size_t length = FSize - (FRoot ? 1 : 0);
      if (length == 0 || length > MaxNameLength) errors |= ieA4_1;
    }
    if (!FToAscii && FEmptyInside) errors |= ieX4_2;
    return errors;
  }

 private:
  const TOut* FName;
  std::size_t FSize;
  bool FToAscii;
  const TIdnaOptions& FOptions;
  TIdnaErrors FErrors = 0;
  bool FEmpty = false;
  bool FEmptyInside = false;
  bool FRoot = false;
  bool FTooLong = false;
};

// Any name, one element at a time, for every option.
template <class TResult, class TChar>
bool AppendAsciiName(TResult& result, std::basic_string_view<TChar> name, bool toAscii,
                     const TIdnaOptions& options, TIdnaErrors& errors) {
  using TOut = typename TResult::value_type;
  const std::size_t start = result.size();
  result.resize(start + name.size());
  TOut* out = result.data() + start;
  TAsciiChecks<TOut> checks(out, name.size(), toAscii, options);
  bool std3Failed = false;
  std::size_t labelStart = 0;
  for (std::size_t j = 0; j < name.size(); ++j) {
    const auto c = static_cast<std::make_unsigned_t<TChar>>(name[j]);
    if (c >= 0x80) {
      result.resize(start);
      return false;
    }
    out[j] = static_cast<TOut>(LowerAscii(c));
    if (c != FullStop) {
      std3Failed = std3Failed || !Std3Allowed[LowerAscii(c)];
    } else if (checks.Label(labelStart, j)) {
      labelStart = j + 1;
    } else {
      result.resize(start);
      return false;
    }
  }
  if (!checks.Label(labelStart, name.size())) {
    result.resize(start);
    return false;
  }
  errors = checks.Errors(std3Failed);
  return true;
}

// Eight bytes at a time, each below 0x80: the sums below never carry from byte to byte.
inline constexpr std::uint64_t LaneOnes = 0x0101010101010101u;
inline constexpr std::uint64_t LaneHigh = 0x8080808080808080u;

// 0x80 in each byte of word from lo to hi.
constexpr std::uint64_t BytesInRange(std::uint64_t word, std::uint8_t lo, std::uint8_t hi) {
  return (word + LaneOnes * (0x80u - lo)) & ~(word + LaneOnes * (0x7Fu - hi)) & LaneHigh;
}

constexpr std::uint64_t LowerBytes(std::uint64_t word) noexcept {
  return word | BytesInRange(word, 'A', 'Z') >> 2;
}

static_assert(LowerBytes(0x5A415B40617A2E2Du) == 0x7A615B40617A2E2Du);
static_assert(BytesInRange(0x002E2F2D2E000000u, '.', '.') == 0x0080000080000000u);

// The bytes [0, count) of a word, count below 8, with fixed-size moves.
inline std::uint64_t LoadShort(const char* from, std::size_t count) noexcept {
  std::uint64_t word = 0;
  std::size_t at = 0;
  if (count & 4) {
    std::uint32_t four;
    std::memcpy(&four, from, 4);
    word = four;
    at = 4;
  }
  if (count & 2) {
    std::uint16_t two;
    std::memcpy(&two, from + at, 2);
    word |= std::uint64_t{two} << 8 * at;
    at += 2;
  }
  if (count & 1) word |= std::uint64_t{static_cast<unsigned char>(from[at])} << 8 * at;
  return word;
}

// What a look at every byte of a name tells the plain ASCII path, as masks of bytes; only
// whether each is zero counts.
struct TAsciiMarks {
  std::uint32_t High = 0;           // a byte at or above 0x80
  std::uint32_t Upper = 0;          // a capital letter
  std::uint32_t EmptyLabels = 0;    // a full stop after a full stop, or first
  std::uint32_t DoubleHyphens = 0;  // a hyphen after a hyphen

  // Adds bit masks of bytes, bit j for byte j; before: the byte before the first was a full
  // stop, or a hyphen; pairs: the bits where a byte and the one below make a pair.
  void Add(std::uint32_t high, std::uint32_t upper, std::uint32_t dots, std::uint32_t hyphens,
           std::uint32_t dotBefore, std::uint32_t hyphenBefore, std::uint32_t pairs) noexcept {
    High |= high;
    Upper |= upper;
    EmptyLabels |= dots & (dots << 1 | dotBefore) & pairs;
    DoubleHyphens |= hyphens & (hyphens << 1 | hyphenBefore) & pairs;
  }
};

#if PUNYCODE_SSE2
// One bit per byte of 16.
struct TLaneBits {
  std::uint32_t High, Upper, Dots, Hyphens;
};

PUNYCODE_ALWAYS_INLINE TLaneBits LaneBitsOf(__m128i bytes) noexcept {
  // Signed comparisons: bytes from 0x80 on are below 'A' and count as high only.
  const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                                      _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
  const auto bits = [](__m128i lanes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(lanes));
  };
  return {bits(bytes), bits(upper), bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))),
          bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')))};
}

// Sixteen bytes at a time; a name shorter than that in two moves that may overlap, a longer
// one with a last block that overlaps the one before instead of reading past the name.
PUNYCODE_ALWAYS_INLINE TAsciiMarks ScanAscii(std::string_view name) noexcept {
  const char* bytes = name.data();
  const std::size_t size = name.size();
  TAsciiMarks marks;
  if (size < 16) {
    TLaneBits lanes;
    if (size >= 8) {
      std::uint64_t head, tail;
      std::memcpy(&head, bytes, 8);
      std::memcpy(&tail, bytes + size - 8, 8);
      lanes =
          LaneBitsOf(_mm_set_epi64x(static_cast<long long>(tail), static_cast<long long>(head)));
    } else {
      lanes = LaneBitsOf(_mm_cvtsi64_si128(static_cast<long long>(LoadShort(bytes, size))));
    }
    // Lanes 8 to 15 hold bytes size - 8 on. Two neighbouring bytes are then neighbouring
    // lanes of one half or the other, never lanes 7 and 8, which are not paired.
    marks.Add(lanes.High, lanes.Upper, lanes.Dots, lanes.Hyphens, 1, 0, ~(1u << 8));
    // The empty name is one empty label.
    marks.EmptyLabels |= size == 0;
    return marks;
  }
  std::uint32_t dotBefore = 1;
  std::uint32_t hyphenBefore = 0;
  const auto add = [&](std::size_t at, std::uint32_t fresh) {
    const TLaneBits lanes =
        LaneBitsOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
    marks.Add(lanes.High, lanes.Upper, lanes.Dots, lanes.Hyphens, dotBefore, hyphenBefore, fresh);
    dotBefore = lanes.Dots >> 15;
    hyphenBefore = lanes.Hyphens >> 15;
  };
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16)
    add(at, 0xFFFF);
  if (at < size) {
    // The byte before each new one is in the block itself.
    dotBefore = 0;
    hyphenBefore = 0;
    add(size - 16, 0xFFFFu << (at - (size - 16)) & 0xFFFF);
  }
  return marks;
}
#else
// Eight bytes at a time, the last word overlapping the one before instead of reading past
// the name. The sums of BytesInRange may carry out of a byte that is not ASCII: such a name
// leaves the path whatever the other marks say.
inline TAsciiMarks ScanAscii(std::string_view name) noexcept {
  // One bit per byte: the high bits of the bytes, gathered.
  const auto gather = [](std::uint64_t lanes) {
    return static_cast<std::uint32_t>(((lanes >> 7) * 0x0102040810204080u) >> 56);
  };
  TAsciiMarks marks;
  std::uint32_t dotBefore = 1;
  std::uint32_t hyphenBefore = 0;
  const auto add = [&](std::uint64_t word, std::uint32_t fresh) {
    const std::uint32_t dots = gather(BytesInRange(word, '.', '.'));
    const std::uint32_t hyphens = gather(BytesInRange(word, '-', '-'));
    marks.Add(gather(word & LaneHigh), gather(BytesInRange(word, 'A', 'Z')), dots, hyphens,
              dotBefore, hyphenBefore, fresh);
    dotBefore = dots >> 7;
    hyphenBefore = hyphens >> 7;
  };
  const std::size_t size = name.size();
  if (size < 8) {
    add(LoadShort(name.data(), size), 0xFF);
    // The empty name is one empty label.
    marks.EmptyLabels |= size == 0;
    return marks;
  }
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + at, 8);
    add(word, 0xFF);
  }
  if (at < size) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + size - 8, 8);
    dotBefore = 0;
    hyphenBefore = 0;
    add(word, 0xFFu << (at - (size - 8)) & 0xFF);
  }
  return marks;
}
#endif

inline void LowerInPlace(char* text, std::size_t size) noexcept {
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + at, 8);
    word = LowerBytes(word);
    std::memcpy(text + at, &word, 8);
  }
  for (; at < size; ++at)
    text[at] = static_cast<char>(LowerAscii(static_cast<unsigned char>(text[at])));
}

// Whether the plain ASCII path may take a name under options: none of them looks into
// ASCII labels that way.
constexpr bool PlainAsciiOptions(const TIdnaOptions& options, bool toAscii) noexcept {
  return !options.CheckHyphens && !options.UseStd3AsciiRules &&
         !(toAscii && options.VerifyDnsLength);
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_IDNA_IDNAASCII_H
