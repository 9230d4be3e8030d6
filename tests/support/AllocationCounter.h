// Every allocation of a test program that links AllocationCounter.cpp, which replaces the
// global allocation functions with ones that count.
#ifndef PUNYCODE_TESTS_ALLOCATIONCOUNTER_H
#define PUNYCODE_TESTS_ALLOCATIONCOUNTER_H

#include <cstddef>

namespace PunyCodeTest {

// How many blocks the program has allocated so far, through any form of operator new.
[[nodiscard]] long Allocations() noexcept;

// While refuse is true, every nothrow operator new returns nullptr, as when memory runs
// out, and is not counted as an allocation: the codec asks for its scratch memory so.
void RefuseNothrow(bool refuse) noexcept;
// How many nothrow requests were refused so far.
[[nodiscard]] long Refusals() noexcept;

// While refuse is true, every operator new fails, as when memory runs out: the throwing forms
// throw std::bad_alloc, the nothrow ones return nullptr. Keep the scope to the call under test.
void RefuseAll(bool refuse) noexcept;

// The largest block asked for through a nothrow operator new since the last call of
// ResetLargestNothrow (0 when none was).
[[nodiscard]] std::size_t LargestNothrow() noexcept;
void ResetLargestNothrow() noexcept;

}  // namespace PunyCodeTest

#endif  // PUNYCODE_TESTS_ALLOCATIONCOUNTER_H
