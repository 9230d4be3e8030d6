// The stack: every public routine, on ASCII and non-ASCII names up to the longest that stays
// off the heap, runs on a thread of a 16 KiB stack and uses at most PunycodeStackBound of it.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <punycode/PunyCode.h>
#include <punycode/PunyCodeC.h>

#include "Names.h"

namespace {

using namespace PunyCode;
using PunyCodeTest::Distinct;
using PunyCodeTest::Repeat;

#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
// Sanitizers and unoptimised code keep frames of their own sizes.
constexpr bool Measured = false;
#else
constexpr bool Measured = true;
#endif

constexpr std::size_t SmallStack = 16 * 1024;
constexpr unsigned char Paint = 0xA5;

// A stack of SmallStack bytes above a page that no access may touch, so that an overflow
// ends the test at once instead of writing past the stack.
class TGuardedStack {
 public:
  TGuardedStack() {
    FPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    FSize = FPage + SmallStack;
    FBase = ::mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (FBase == MAP_FAILED) throw std::runtime_error("mmap");
    ::mprotect(FBase, FPage, PROT_NONE);
  }
  ~TGuardedStack() { ::munmap(FBase, FSize); }
  TGuardedStack(const TGuardedStack&) = delete;
  TGuardedStack& operator=(const TGuardedStack&) = delete;

  [[nodiscard]] unsigned char* Low() const { return static_cast<unsigned char*>(FBase) + FPage; }

 private:
  void* FBase;
  std::size_t FPage;
  std::size_t FSize;
};

void* RunCall(void* call) {
  (*static_cast<std::function<void()>*>(call))();
  return nullptr;
}

// Runs call on a thread whose whole stack (the thread's own data included, which the C
// library keeps at its top) is SmallStack bytes; returns the bytes of it ever written.
std::size_t StackUsedBy(std::function<void()> call) {
  static TGuardedStack stack;
  std::memset(stack.Low(), Paint, SmallStack);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, stack.Low(), SmallStack);
  pthread_t thread;
  const int created = pthread_create(&thread, &attributes, RunCall, &call);
  pthread_attr_destroy(&attributes);
  if (created != 0) throw std::runtime_error("pthread_create");
  pthread_join(thread, nullptr);
  std::size_t untouched = 0;
  while (untouched < SmallStack && stack.Low()[untouched] == Paint)
    ++untouched;
  return SmallStack - untouched;
}

// ASCII and non-ASCII names, and names of up to 253 bytes that weigh most on each step.
std::vector<std::string> Names() {
  std::vector<std::string> names = {
      "", "www.example.com", "\u00E4", "B\u00FCcher.Example", "xn--bcher-kva.example",
      Repeat("\u00E9", 63) + "." + Repeat("\u4E2D", 63) + "." + Repeat("\u0628", 63),
      Repeat("\uFDFA", 253), Repeat("a\u0308", 253), Repeat("\u1100\u1161\u11A8", 253),
      Repeat("xn--ls8h.", 253), Repeat("\u0915\u094D\u200C", 253), Distinct(0x4E00, 84),
      Distinct(0x0400, 126), Repeat("\u05D0\u05D1.", 253), "a\xFF\xFE.\xC0\x80",
      Repeat("\u0308", 253), Repeat("a", 253), "xn--" + Repeat("a", 249),
      // Normalising next to a mapped name that fills its room, before and after.
      "a\u0308" + Repeat("\uFDFA", 250), Repeat("\uFDFA", 250) + "a\u0308",
      Repeat("\uFDFA", 200) + "." + Repeat("a\u0344", 51),
      // Longer names, which work on the heap with the same stack.
      Distinct(0x4E00, 5000), Repeat("a\u0308", 3000), Repeat("\uFDFA\u0628\u062A\u062B", 500)};
  // The ACE forms too, which the decoding routines take.
  const std::size_t count = names.size();
  for (std::size_t j = 0; j < count; ++j) {
    TIdnaErrors errors = 0;
    names.push_back(IdnaToAscii(names[j], errors));
    names.push_back(DomainToAsciiUtf8(names[j]));
  }
  return names;
}

// Every public routine on one name.
std::vector<std::pair<const char*, std::function<void(const std::string&)>>> Routines() {
  return {
      {"PunycodeStatusName", [](const std::string&) { (void)PunycodeStatusName(pcNoMemory); }},
      {"PunycodeEncode",
       [](const std::string& name) {
         const std::u32string points = Utf8ToUtf32(name);
         const std::u16string units = Utf8ToUtf16(name);
         std::string out(1024, '\0');
         for (const bool writing : {false, true}) {
           std::uint32_t size = 1024;
           (void)PunycodeEncode(static_cast<std::uint32_t>(points.size()), points.data(), size,
                                writing ? out.data() : nullptr);
           size = 1024;
           (void)PunycodeEncode(static_cast<std::uint32_t>(units.size()), units.data(), size,
                                writing ? out.data() : nullptr);
         }
       }},
      {"PunycodeDecode",
       [](const std::string& name) {
         const std::string text = name.substr(name.rfind("xn--") == 0 ? 4 : 0);
         std::u32string points(text.size(), U'\0');
         std::u16string units(text.size(), u'\0');
         std::vector<std::uint8_t> flags(text.size());
         auto size = static_cast<std::uint32_t>(text.size());
         (void)PunycodeDecode(size, text.data(), size, points.data(), flags.data());
         size = static_cast<std::uint32_t>(text.size());
         (void)PunycodeDecode(size, text.data(), size, units.data());
         (void)PunycodeDecode(size, text.data(), size, static_cast<char32_t*>(nullptr));
       }},
      {"DomainToAscii", [](const std::string& name) { (void)DomainToAscii(Utf8ToUtf16(name)); }},
      {"DomainToUnicode", [](const std::string& name) { (void)DomainToUnicode(name); }},
      {"Utf conversions",
       [](const std::string& name) {
         (void)Utf16ToUtf8(Utf8ToUtf16(name));
         (void)Utf32ToUtf8(Utf8ToUtf32(name));
         std::u32string points;
         AppendUtf8ToUtf32(points, name);
         std::string bytes;
         AppendUtf32ToUtf8(bytes, points);
         (void)FindInvalidUtf8(name);
       }},
      {"DomainToAsciiUtf8", [](const std::string& name) { (void)DomainToAsciiUtf8(name); }},
      {"DomainToUnicodeUtf8", [](const std::string& name) { (void)DomainToUnicodeUtf8(name); }},
      {"AppendDomain...Utf8",
       [](const std::string& name) {
         std::string out;
         AppendDomainToAsciiUtf8(out, name);
         AppendDomainToUnicodeUtf8(out, name);
         std::vector<TCopiedLabel> copied;
         AppendDomainToAsciiUtf8(out, name, copied);
         AppendDomainToUnicodeUtf8(out, name, copied);
       }},
      {"IdnaToAscii",
       [](const std::string& name) {
         TIdnaErrors errors = 0;
         (void)IdnaToAscii(name, errors);
         (void)IdnaToAscii(name, errors, StrictIdnaOptions);
         (void)IdnaToAscii(name, errors, TIdnaOptions{.Transitional = true});
         (void)IdnaToAscii(Utf8ToUtf16(name), errors);
       }},
      {"IdnaToUnicode",
       [](const std::string& name) {
         TIdnaErrors errors = 0;
         (void)IdnaToUnicode(name, errors);
         (void)IdnaToUnicode(name, errors, StrictIdnaOptions);
         (void)IdnaToUnicode(Utf8ToUtf16(name), errors);
       }},
      {"AppendIdna...",
       [](const std::string& name) {
         std::string out;
         TIdnaErrors errors = 0;
         AppendIdnaToAscii(out, name, errors);
         AppendIdnaToUnicode(out, name, errors);
         (void)IdnaErrorCodes(errors | ieB1 | ieX4_2);
       }},
      {"IDNA label errors",
       [](const std::string& name) {
         TIdnaErrors errors = 0;
         std::vector<TIdnaLabelError> labels;
         (void)IdnaToAscii(name, errors, labels);
         (void)IdnaToUnicode(name, errors, labels);
         std::string out;
         AppendIdnaToAscii(out, name, errors, labels, StrictIdnaOptions);
         AppendIdnaToUnicode(out, name, errors, labels);
         (void)IdnaErrorText(errors | ieB1 | ieV6);
       }},
      {"Display",
       [](const std::string& name) {
         TDisplayReasons reasons = 0;
         (void)IdnaToDisplay(name, reasons);
         (void)IdnaToDisplay(Utf8ToUtf16(name), reasons);
         std::string out;
         AppendIdnaToDisplay(out, name, reasons, StrictDisplayOptions);
         (void)DisplayLabelReasons(name, StrictDisplayOptions);
       }},
      {"Display, known names",
       [](const std::string& name) {
         static const TKnownNames known({"example.com", "b\u00FCcher.de", "paypal.com"});
         TDisplayOptions options = StrictDisplayOptions;
         options.KnownNames = &known;
         TDisplayReasons reasons = 0;
         std::string out;
         AppendIdnaToDisplay(out, name, reasons, options);
         (void)known.IsLookAlike(name);
         (void)DisplayLabelReasons(name, options);
       }},
      {"TKnownNames",
       [](const std::string& name) {
         const TKnownNames known({name, "example.com"});
         (void)known.IsLookAlike(name);
       }},
      {"Skeletons",
       [](const std::string& name) {
         (void)RestrictionLevelOf(name);
         (void)Skeleton(name);
         (void)AreConfusable(name, "example.com");
         (void)DisplayReasonText(drIdnaError);
       }},
      {"URL hosts, e-mail",
       [](const std::string& name) {
         bool valid = false;
         (void)UrlHostToAscii(name, valid);
         (void)UrlHostToUnicode(name, valid);
         TIdnaErrors errors = 0;
         (void)EmailToAscii("user@" + name, errors);
         (void)EmailToUnicode("us\u00E9r@" + name, errors);
       }},
      {"IDNA2008",
       [](const std::string& name) {
         TIdna2008Errors errors = 0;
         (void)Idna2008ToAscii(name, errors);
         (void)Idna2008ToUnicode(name, errors, imLookup);
         TIdna2008Options options;
         options.Mode = imLookup;
         options.MapFirst = true;
         options.AllFullStops = true;
         std::string out;
         AppendIdna2008ToAscii(out, name, errors, options);
         AppendIdna2008ToUnicode(out, name, errors, options);
         (void)Idna2008ErrorText(errors | i8Bidi);
       }},
      {"C interface",
       [](const std::string& name) {
         std::vector<char> out(4 * name.size() + 64);
         std::size_t size = out.size();
         TPunyCodeIdnaErrors errors = 0;
         (void)PunyCodeIdnaToAscii(name.data(), name.size(), 0, out.data(), &size, &errors);
         size = out.size();
         (void)PunyCodeIdnaToUnicode(name.data(), name.size(), 0, out.data(), &size, &errors);
         size = out.size();
         (void)PunyCodeDomainToAscii(name.data(), name.size(), out.data(), &size);
         size = out.size();
         (void)PunyCodeDomainToUnicode(name.data(), name.size(), out.data(), &size);
         size = out.size();
         (void)PunyCodeIdnaErrorCodes(errors, out.data(), &size);
         (void)PunyCodeResultName(prNoMemory);
         const std::u32string points = Utf8ToUtf32(name);
         const std::vector<std::uint32_t> units(points.begin(), points.end());
         size = out.size();
         (void)PunyCodeEncode(units.data(), units.size(), out.data(), &size);
         std::vector<std::uint32_t> decoded(name.size() + 1);
         size = decoded.size();
         (void)PunyCodeDecode(name.data(), name.size(), decoded.data(), &size);
         // A column of the name twice, in both offset widths.
         const std::string bytes = name + name;
         const auto half = static_cast<std::int32_t>(name.size());
         const std::int32_t offsets[] = {0, half, 2 * half};
         const std::int64_t largeOffsets[] = {0, half, 2 * half};
         std::int32_t outOffsets[3] = {0, 0, 0};
         std::int64_t largeOutOffsets[3] = {0, 0, 0};
         TPunyCodeIdnaErrors columnErrors[2];
         std::size_t done = 0;
         std::vector<char> column(8 * bytes.size() + 64);
         (void)PunyCodeIdnaToAsciiColumn(2, bytes.data(), offsets, 0, column.data(), column.size(),
                                         outOffsets, columnErrors, &done);
         (void)PunyCodeIdnaToUnicodeColumn(2, bytes.data(), offsets, 0, column.data(),
                                           column.size(), outOffsets, columnErrors, &done);
         (void)PunyCodeDomainToAsciiColumn(2, bytes.data(), offsets, column.data(), column.size(),
                                           outOffsets, &done);
         (void)PunyCodeDomainToUnicodeColumn(2, bytes.data(), offsets, column.data(), column.size(),
                                             outOffsets, &done);
         (void)PunyCodeIdnaToAsciiLargeColumn(2, bytes.data(), largeOffsets, 0, column.data(),
                                              column.size(), largeOutOffsets, columnErrors, &done);
         (void)PunyCodeIdnaToUnicodeLargeColumn(2, bytes.data(), largeOffsets, 0, column.data(),
                                                column.size(), largeOutOffsets, columnErrors,
                                                &done);
         (void)PunyCodeDomainToAsciiLargeColumn(2, bytes.data(), largeOffsets, column.data(),
                                                column.size(), largeOutOffsets, &done);
         (void)PunyCodeDomainToUnicodeLargeColumn(2, bytes.data(), largeOffsets, column.data(),
                                                  column.size(), largeOutOffsets, &done);
       }},
      {"C display, IDNA2008",
       [](const std::string& name) {
         std::vector<char> out(4 * name.size() + 64);
         const char* const trusted[] = {name.c_str(), "example.com"};
         TPunyCodeKnownNames* known = nullptr;
         (void)PunyCodeKnownNamesCreate(trusted, nullptr, 2, &known);
         std::size_t size = out.size();
         TPunyCodeDisplayReasons reasons = 0;
         (void)PunyCodeIdnaToDisplay(name.data(), name.size(), pfDefault | pfStrictDisplay, known,
                                     out.data(), &size, &reasons);
         const auto length = static_cast<std::int32_t>(name.size());
         const std::int32_t offsets[] = {0, length};
         std::int32_t outOffsets[2] = {0, 0};
         std::size_t done = 0;
         (void)PunyCodeIdnaToDisplayColumn(1, name.data(), offsets, pfDefault, known, out.data(),
                                           out.size(), outOffsets, &reasons, &done);
         PunyCodeKnownNamesFree(known);
         size = out.size();
         (void)PunyCodeDisplayReasonText(reasons | pdMixedScripts, out.data(), &size);
         size = out.size();
         (void)PunyCodeSkeleton(name.data(), name.size(), out.data(), &size);
         TPunyCodeIdna2008Errors errors = 0;
         size = out.size();
         (void)PunyCodeIdna2008ToAscii(name.data(), name.size(), pmLookup, pfMapFirst, out.data(),
                                       &size, &errors);
         size = out.size();
         (void)PunyCodeIdna2008ToUnicode(name.data(), name.size(), pmRegistration, 0, out.data(),
                                         &size, &errors);
         size = out.size();
         (void)PunyCodeIdna2008ErrorText(errors | p8Bidi, out.data(), &size);
       }},
  };
}

TEST(Stack, EveryRoutineRunsOnASmallStackWithinTheStatedBound) {
  if (!Measured) GTEST_SKIP() << "frames of another size in this build";
  static_assert(PunycodeStackBound + 4096 < SmallStack, "room to spare on a 16 KiB stack");
  // What the thread itself and the test's own calls take, without the routine.
  const std::vector<std::string> names = Names();
  const std::size_t base = StackUsedBy([] {});
  for (const auto& entry : Routines()) {
    const char* routine = entry.first;
    const auto& call = entry.second;
    std::size_t most = 0;
    for (const std::string& name : names) {
      const std::size_t used = StackUsedBy([&call, &name] { call(name); }) - base;
      most = std::max(most, used);
      EXPECT_LE(used, PunycodeStackBound) << routine << " on " << name.size() << " bytes";
    }
    std::printf("%-20s at most %5zu bytes of stack\n", routine, most);
  }
  std::printf("%-20s %14zu bytes\n", "the thread itself", base);
}

}  // namespace
