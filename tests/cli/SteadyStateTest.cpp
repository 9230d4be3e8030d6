// The routines that the punycode command calls for each line allocate nothing once the
// output buffer has grown, for labels of any ordinary length.
#include <gtest/gtest.h>
#include <punycode/PunyCode.h>

#include <string>

#include "AllocationCounter.h"

namespace {

TEST(SteadyState, DomainRoutinesAllocateNothingIntoAReusedBuffer) {
  const std::string names[] = {
      "b\xC3\xBC"
      "cher.example",
      "\xF0\x9F\x92\xA9.la",
      "plain.ascii.name",
      "\xE4\xBB\x96\xE4\xBB\xAC\xE4\xB8\xBA\xE4\xBB\x80\xE4\xB9\x88.\xD0\xBF\xD1\x80\xD0\xB8.x",
      std::string(63, 'a') + "\xC3\xA9" + ".com",
      "\xFF\xFE.invalid",
  };
  std::string out;
  out.reserve(1 << 16);
  std::string ascii;
  for (const std::string& name : names)
    PunyCode::AppendDomainToAsciiUtf8(ascii, name + ".");
  const long before = PunyCodeTest::Allocations();
  for (int pass = 0; pass < 100; ++pass) {
    for (const std::string& name : names) {
      PunyCode::AppendDomainToAsciiUtf8(out, name);
      out += '\n';
    }
    PunyCode::AppendDomainToUnicodeUtf8(out, ascii);
    out.clear();
  }
  EXPECT_EQ(PunyCodeTest::Allocations() - before, 0);
}

// -a and -u: IDNA processing, and the codes of a name in error into a string that is kept.
TEST(SteadyState, IdnaProcessingAllocatesNothingIntoAReusedBuffer) {
  const std::string names[] = {
      "B\xC3\xBC"
      "cher.Example",
      "\xF0\x9F\x92\xA9.la",
      "plain.ascii.name",
      "xn--bcher-kva.example",
      "\xE4\xBB\x96\xE4\xBB\xAC\xE4\xB8\xBA\xE4\xBB\x80\xE4\xB9\x88.\xD0\xBF\xD1\x80\xD0\xB8.x",
      "0\xC3\xA0.\xD7\x90",  // B1
      "\xFF\xFE.invalid",    // V7 A3
  };
  std::string out;
  out.reserve(1 << 16);
  std::string codes;
  codes.reserve(256);
  const long before = PunyCodeTest::Allocations();
  for (int pass = 0; pass < 100; ++pass) {
    for (const std::string& name : names) {
      PunyCode::TIdnaErrors errors = 0;
      PunyCode::AppendIdnaToAscii(out, name, errors);
      PunyCode::AppendIdnaToUnicode(out, name, errors);
      if (errors != 0) codes = PunyCode::IdnaErrorCodes(errors);
      out += '\n';
    }
    out.clear();
  }
  EXPECT_EQ(PunyCodeTest::Allocations() - before, 0);
}

TEST(SteadyState, BareCodecStepsAllocateNothingIntoReusedBuffers) {
  const std::string labels[] = {
      "b\xC3\xBC"
      "cher",
      "\xF0\x9F\x92\xA9",
      "plain",
      "\xE4\xBB\x96\xE4\xBB\xAC\xE4\xB8\xBA\xE4\xBB\x80\xE4\xB9\x88",
      std::string(40, 'a') + "\xC3\xA9",
  };
  // What the command's -e and -d do with each line: UTF-8 to code points, the codec, and
  // code points back to UTF-8, each into a buffer that it keeps.
  std::u32string points;
  points.reserve(1 << 10);
  std::string out;
  out.reserve(1 << 16);
  const long before = PunyCodeTest::Allocations();
  for (int pass = 0; pass < 100; ++pass) {
    for (const std::string& label : labels) {
      points.clear();
      PunyCode::AppendUtf8ToUtf32(points, label);
      const auto length = static_cast<std::uint32_t>(points.size());
      char text[256];
      std::uint32_t size = sizeof text;
      ASSERT_EQ(PunyCode::PunycodeEncode(length, points.data(), size, text), PunyCode::pcSuccess);
      std::uint32_t count = static_cast<std::uint32_t>(points.capacity());
      ASSERT_EQ(PunyCode::PunycodeDecode(size, text, count, points.data()), PunyCode::pcSuccess);
      PunyCode::AppendUtf32ToUtf8(out, std::u32string_view(points.data(), count));
    }
    out.clear();
  }
  EXPECT_EQ(PunyCodeTest::Allocations() - before, 0);
}

}  // namespace
