// The codec's constexpr primitives: digits, case flags, the bias adaptation.
#include "codec/shared/Bootstring.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace PunyCode::Detail;

// The primitives are constexpr, so their defining cases hold at compile time too.
static_assert(DecodeDigit('a') == 0 && DecodeDigit('A') == 0 && DecodeDigit('z') == 25);
static_assert(DecodeDigit('0') == 26 && DecodeDigit('9') == 35 && DecodeDigit('-') == Base);
static_assert(EncodeDigit(0, false) == 'a' && EncodeDigit(0, true) == 'A');
static_assert(EncodeDigit(26, false) == '0' && EncodeDigit(35, false) == '9');
static_assert(EncodeBasic('Q', false) == 'q' && EncodeBasic('q', true) == 'Q');
static_assert(Flagged('A') && Flagged('Z') && !Flagged('a') && !Flagged('@') && !Flagged('['));
static_assert(Adapt(0, 1, true) == 0 && Adapt(0, 1, false) == 0);
static_assert(MulAddFits(0, 0xFFFFFFFF, 1) && !MulAddFits(1, 0xFFFFFFFF, 1));

TEST(Primitives, DecodeDigitOverEveryUnit) {
  for (std::uint32_t c = 0; c <= 0x10FFFF; ++c) {
    std::uint32_t expected = Base;
    if (c >= '0' && c <= '9') expected = c - '0' + 26;
    if (c >= 'A' && c <= 'Z') expected = c - 'A';
    if (c >= 'a' && c <= 'z') expected = c - 'a';
    ASSERT_EQ(DecodeDigit(c), expected) << "c = " << c;
  }
  EXPECT_EQ(DecodeDigit(0xFFFFFFFF), Base);
}

TEST(Primitives, FlaggedIsExactlyUpperCaseAscii) {
  for (std::uint32_t c = 0; c <= 0x10FFFF; ++c) {
    ASSERT_EQ(Flagged(c), c >= 'A' && c <= 'Z') << "c = " << c;
  }
}

TEST(Primitives, EncodeDigitInvertsDecodeDigit) {
  for (std::uint32_t d = 0; d < Base; ++d) {
    EXPECT_EQ(DecodeDigit(static_cast<unsigned char>(EncodeDigit(d, false))), d);
    const char c = EncodeDigit(d, false);
    EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << d;
  }
  for (std::uint32_t d = 0; d < 26; ++d) {
    const char c = EncodeDigit(d, true);
    EXPECT_TRUE(c >= 'A' && c <= 'Z') << d;
    EXPECT_EQ(DecodeDigit(static_cast<unsigned char>(c)), d);
  }
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
    EXPECT_EQ(EncodeDigit(DecodeDigit(static_cast<unsigned char>(c)), false), c);
  }
}

TEST(Primitives, EncodeBasicSetsLetterCaseOnly) {
  for (std::uint32_t c = 0; c < 0x80; ++c) {
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    const auto asUpper = static_cast<char>(lower ? c - 0x20 : c);
    const auto asLower = static_cast<char>(upper ? c + 0x20 : c);
    EXPECT_EQ(EncodeBasic(c, true), asUpper) << c;
    EXPECT_EQ(EncodeBasic(c, false), asLower) << c;
  }
}

TEST(Primitives, ThresholdClampsToTMinAndTMax) {
  EXPECT_EQ(Threshold(36, 72), TMin);
  EXPECT_EQ(Threshold(72, 72), TMin);
  EXPECT_EQ(Threshold(73, 72), 1u);
  EXPECT_EQ(Threshold(80, 72), 8u);
  EXPECT_EQ(Threshold(97, 72), 25u);
  EXPECT_EQ(Threshold(98, 72), TMax);
  EXPECT_EQ(Threshold(108, 72), TMax);
  EXPECT_EQ(Threshold(36, 0), TMax);
}

// RFC 3492 section 6.1, written out in 64-bit arithmetic with the section's own names,
// as an independent statement of the adaptation.
std::uint32_t RfcAdapt(std::uint64_t delta, std::uint64_t numpoints, bool firsttime) {
  const std::uint64_t base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
  if (firsttime) {
    delta = delta / damp;
  } else {
    delta = delta / 2;
  }
  delta = delta + delta / numpoints;
  std::uint64_t k = 0;
  while (delta > ((base - tmin) * tmax) / 2) {
    delta = delta / (base - tmin);
    k = k + base;
  }
  return static_cast<std::uint32_t>(k + (((base - tmin + 1) * delta) / (delta + skew)));
}

TEST(Primitives, AdaptAgreesWithTheRfcAdaptation) {
  // Every delta up to 2^20 with a few numpoints, then a geometric walk over all of 32 bits.
  for (std::uint32_t numPoints : {1u, 2u, 3u, 7u, 64u, 1000u, 0xFFFFFFFFu}) {
    for (std::uint32_t delta = 0; delta < (1u << 20); ++delta) {
      for (bool firstTime : {false, true}) {
        ASSERT_EQ(Adapt(delta, numPoints, firstTime), RfcAdapt(delta, numPoints, firstTime))
            << delta << " " << numPoints << " " << firstTime;
      }
    }
  }
  for (std::uint64_t delta = 1; delta <= 0xFFFFFFFF; delta = delta * 3 / 2 + 1) {
    for (std::uint32_t numPoints = 1; numPoints < 200; ++numPoints) {
      for (bool firstTime : {false, true}) {
        const auto d = static_cast<std::uint32_t>(delta);
        ASSERT_EQ(Adapt(d, numPoints, firstTime), RfcAdapt(d, numPoints, firstTime));
      }
    }
  }
  for (bool firstTime : {false, true}) {
    EXPECT_EQ(Adapt(0xFFFFFFFF, 1, firstTime), RfcAdapt(0xFFFFFFFF, 1, firstTime));
  }
}

TEST(Primitives, MulAddFitsIsExactAtTheBoundary) {
  EXPECT_TRUE(MulAddFits(0xFFFFFFFF, 0, 1));
  EXPECT_TRUE(MulAddFits(0xFFFFFFFE, 1, 1));
  EXPECT_FALSE(MulAddFits(0xFFFFFFFF, 1, 1));
  EXPECT_TRUE(MulAddFits(0, 0xFFFFFFFF / 35, 35));
  EXPECT_FALSE(MulAddFits(0, 0xFFFFFFFF / 35 + 1, 35));
  EXPECT_TRUE(MulAddFits(5, (0xFFFFFFFF - 5) / 10, 10));
  EXPECT_FALSE(MulAddFits(5, (0xFFFFFFFF - 5) / 10 + 1, 10));
}

}  // namespace
