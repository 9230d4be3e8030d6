// IDNA2008 conversions allocate nothing but the result's growth for names of up to 253 bytes
// (the longest a DNS name can be): every allocation of this test program is counted.
#include <gtest/gtest.h>

#include <string>

#include <punycode/PunyCode.h>
#include "AllocationCounter.h"
#include "Names.h"

namespace {

using namespace PunyCode;
using PunyCodeTest::Distinct;
using PunyCodeTest::Repeat;

TEST(Idna2008Allocation, NamesOfUpTo253BytesAllocateNothingIntoAReusedBuffer) {
  const std::string names[] = {
      "www.example.com",
      "B\u00FCcher.Example",
      "xn--bcher-kva.example",
      "XN--BCHER-KVA.de",
      Repeat("\u00E9", 63) + "." + Repeat("\u4E2D", 63) + "." + Repeat("\u0628", 63),
      Repeat("\uFDFA", 253),              // maps to 18 code points each, when mapping
      Repeat("a\u0308", 253),             // not in NFC
      Repeat("xn--bcher-kva.", 253),      // many labels to decode
      Repeat("\u0915\u094D\u200C", 253),  // joiners in context
      Repeat("\u30A2\u30FB", 253),        // a contextual rule that reads the whole label
      Distinct(0x4E00, 84),               // one label of 84 distinct CJK characters
      Distinct(0x0400, 126),              // and one of 126 distinct Cyrillic ones
      "xn--" + Repeat("a", 249),          // a long text that does not decode
      Repeat("\u05D0\u05D1.", 253),       // a Bidi domain name
      "a\xFF\xFE.\xC0\x80",               // not UTF-8
  };
  std::string out;
  out.reserve(1 << 16);
  for (const TIdna2008Options& options :
       {TIdna2008Options{imRegistration, false}, TIdna2008Options{imLookup, false},
        TIdna2008Options{imLookup, true}}) {
    for (const std::string& name : names) {
      ASSERT_LE(name.size(), 253u);
      TIdna2008Errors errors = 0;
      const long before = PunyCodeTest::Allocations();
      AppendIdna2008ToAscii(out, name, errors, options);
      AppendIdna2008ToUnicode(out, name, errors, options);
      EXPECT_EQ(PunyCodeTest::Allocations() - before, 0) << name;
      out.clear();  // keeps the capacity
    }
  }
}

}  // namespace
