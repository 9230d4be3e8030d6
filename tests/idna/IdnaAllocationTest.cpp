// IDNA processing allocates nothing but the result's growth for names of up to 253 bytes
// (the longest a DNS name can be), whatever they map to: every allocation of this test
// program is counted.
#include <gtest/gtest.h>

#include <string>

#include <punycode/PunyCode.h>
#include "AllocationCounter.h"
#include "Names.h"

namespace {

using namespace PunyCode;
using PunyCodeTest::Distinct;
using PunyCodeTest::Repeat;

TEST(IdnaAllocation, NamesOfUpTo253BytesAllocateNothingIntoAReusedBuffer) {
  const std::string names[] = {
      "www.example.com", "B\u00FCcher.Example", "xn--bcher-kva.example",
      Repeat("\u00E9", 63) + "." + Repeat("\u4E2D", 63) + "." + Repeat("\u0628", 63),
      // U+FDFA maps to 18 code points, the most of any: 84 of them make 1,512.
      Repeat("\uFDFA", 253), Repeat("a\u0308", 253),  // NFC composes every pair
      Repeat("\u1100\u1161\u11A8", 253),              // Hangul jamo, composed by algorithm
      Repeat("xn--ls8h.", 253),                       // many labels to decode
      Repeat("\u0915\u094D\u200C", 253),              // joiners in context
      Distinct(0x4E00, 84),                           // one label of 84 distinct CJK characters
      Distinct(0x0400, 126),                          // and one of 126 distinct Cyrillic ones
      Repeat("\u05D0\u05D1.", 253),                   // a Bidi domain name
      "a\xFF\xFE.\xC0\x80",                           // not UTF-8
  };
  std::string out;
  out.reserve(1 << 16);
  for (const TIdnaOptions& options : {TIdnaOptions{}, TIdnaOptions{.Transitional = true}}) {
    for (const std::string& name : names) {
      ASSERT_LE(name.size(), 253u);
      TIdnaErrors errors = 0;
      const long before = PunyCodeTest::Allocations();
      AppendIdnaToAscii(out, name, errors, options);
      AppendIdnaToUnicode(out, name, errors, options);
      EXPECT_EQ(PunyCodeTest::Allocations() - before, 0) << name;
      out.clear();  // keeps the capacity
    }
  }
}

}  // namespace
