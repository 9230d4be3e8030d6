// The display decision allocates nothing but the result's growth for names of up to 253
// bytes, with either preset and known names: every allocation of this program is counted.
#include <gtest/gtest.h>

#include <string>

#include <punycode/PunyCode.h>
#include "AllocationCounter.h"
#include "Names.h"

namespace {

using namespace PunyCode;
using PunyCodeTest::Repeat;

TEST(DisplayAllocation, NamesOfUpTo253BytesAllocateNothingIntoAReusedBuffer) {
  const TKnownNames known({"linkedin.com", "example.com", "b\u00FCcher.de"});
  const std::string names[] = {
      "www.example.com",
      "p\u0430ypal.com",
      "l\u0131nked\u0131n.com",
      "\u0430\u0440\u0440\u04CF\u0435.com",
      Repeat("\u00E9", 63) + "." + Repeat("\u4E2D", 63) + "." + Repeat("\u0628", 63),
      Repeat("\uFDFA", 253),
      Repeat("a\u0301", 253),
      Repeat("\u0430.", 253),  // many labels to keep in ASCII form
      Repeat("x.", 253),
      Repeat("a\u0300\u0301\u0302\u0303\u0304", 253),
      "a\xFF\xFE.\xC0\x80",
  };
  TDisplayOptions strict = StrictDisplayOptions;
  strict.KnownNames = &known;
  std::string out;
  out.reserve(1 << 16);
  for (const TDisplayOptions* options : {&DefaultDisplayOptions, &StrictDisplayOptions,
                                         static_cast<const TDisplayOptions*>(&strict)}) {
    for (const std::string& name : names) {
      ASSERT_LE(name.size(), 253u);
      TDisplayReasons reasons = 0;
      const long before = PunyCodeTest::Allocations();
      AppendIdnaToDisplay(out, name, reasons, *options);
      EXPECT_EQ(PunyCodeTest::Allocations() - before, 0) << name;
      out.clear();
    }
  }
}

}  // namespace
