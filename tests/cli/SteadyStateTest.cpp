// The routines that the punycode command calls for each line allocate nothing once the
// output buffer has grown, for labels of any ordinary length.
#include <PunyCode.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> Allocations{0};
}  // namespace

// Counts every allocation of this test program.
void* operator new(std::size_t size) {
  ++Allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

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
  const long before = Allocations;
  for (int pass = 0; pass < 100; ++pass) {
    for (const std::string& name : names) {
      PunyCode::AppendDomainToAsciiUtf8(out, name);
      out += '\n';
    }
    PunyCode::AppendDomainToUnicodeUtf8(out, ascii);
    out.clear();
  }
  EXPECT_EQ(Allocations - before, 0);
}

}  // namespace
