#include "Primitives.h"

#include <gtest/gtest.h>

namespace {
using namespace PunyCode::Detail;

static_assert(DecodeDigit('a') == 0 && DecodeDigit('Z') == 25 && DecodeDigit('0') == 26);
static_assert(EncodeDigit(0, true) == 'A' && EncodeDigit(35, false) == '9');
static_assert(Adapt(0, 1, true) == 0);

TEST(Primitives, Placeholder) {
  EXPECT_EQ(DecodeDigit('-'), Base);
}
}  // namespace
