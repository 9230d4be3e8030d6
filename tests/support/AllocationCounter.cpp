// The global allocation functions, counting, for the tests that hold a routine to allocate
// nothing.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> Count{0};
std::atomic<bool> Refusing{false};
std::atomic<bool> RefusingAll{false};
std::atomic<long> RefusalCount{0};
std::atomic<std::size_t> Largest{0};

void* Allocate(std::size_t size) noexcept {
  if (RefusingAll) return nullptr;
  ++Count;
  return std::malloc(size > 0 ? size : 1);
}

void* AllocateNothrow(std::size_t size) noexcept {
  if (Refusing) {
    ++RefusalCount;
    return nullptr;
  }
  if (size > Largest) Largest = size;
  return Allocate(size);
}

// Out of line, so that the compiler does not pair this free with a new it can see.
[[gnu::noinline]] void Release(void* p) noexcept {
  std::free(p);
}

}  // namespace

long PunyCodeTest::Allocations() noexcept {
  return Count;
}

void PunyCodeTest::RefuseNothrow(bool refuse) noexcept {
  Refusing = refuse;
}

void PunyCodeTest::RefuseAll(bool refuse) noexcept {
  RefusingAll = refuse;
}

long PunyCodeTest::Refusals() noexcept {
  return RefusalCount;
}

std::size_t PunyCodeTest::LargestNothrow() noexcept {
  return Largest;
}

void PunyCodeTest::ResetLargestNothrow() noexcept {
  Largest = 0;
}

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNothrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNothrow(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
