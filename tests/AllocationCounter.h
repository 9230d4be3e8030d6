// Every allocation of a test program that links AllocationCounter.cpp, which replaces the
// global allocation functions with ones that count.
#ifndef PUNYCODE_TESTS_ALLOCATIONCOUNTER_H
#define PUNYCODE_TESTS_ALLOCATIONCOUNTER_H

namespace PunyCodeTest {

// How many blocks the program has allocated so far, through any form of operator new.
[[nodiscard]] long Allocations() noexcept;

}  // namespace PunyCodeTest

#endif  // PUNYCODE_TESTS_ALLOCATIONCOUNTER_H
