// A growable array whose first elements live inside the object, so that working on a name
// of ordinary length allocates nothing: TInlineBuffer<T, N> holds N elements inline, and
// routines that take any of them take its base, TGrowable<T>, whose code does not depend on
// N. The inline capacities are chosen together so that the deepest call stays within the
// stack bound that the public header states. Internal to the library.
#ifndef PUNYCODE_SRC_TEXT_INLINEBUFFER_H
#define PUNYCODE_SRC_TEXT_INLINEBUFFER_H

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

namespace PunyCode::Detail {

template <class T>
class TGrowable {
 public:
  TGrowable(const TGrowable&) = delete;
  TGrowable& operator=(const TGrowable&) = delete;

  [[nodiscard]] std::size_t size() const noexcept { return FSize; }
  [[nodiscard]] std::size_t capacity() const noexcept { return FCapacity; }
  [[nodiscard]] bool empty() const noexcept { return FSize == 0; }
  [[nodiscard]] T* data() noexcept { return FData; }
  [[nodiscard]] const T* data() const noexcept { return FData; }
  [[nodiscard]] T* begin() noexcept { return FData; }
  [[nodiscard]] T* end() noexcept { return FData + FSize; }
  [[nodiscard]] const T* begin() const noexcept { return FData; }
  [[nodiscard]] const T* end() const noexcept { return FData + FSize; }
  T& operator[](std::size_t j) noexcept { return FData[j]; }
  T operator[](std::size_t j) const noexcept { return FData[j]; }
  template <class U = T>
  [[nodiscard]] std::basic_string_view<U> View() const noexcept {
    return {FData, FSize};
  }
  template <class U = T>
  [[nodiscard]] std::basic_string_view<U> View(std::size_t from, std::size_t to) const noexcept {
    return {FData + from, to - from};
  }

  void clear() noexcept { FSize = 0; }
  // Room for at least capacity elements; what is there stays.
  void reserve(std::size_t capacity) {
    if (capacity > FCapacity) Grow(capacity);
  }
  // New elements are left unset.
  void resize(std::size_t size) {
    reserve(size);
    FSize = size;
  }
  void push_back(T c) {
    if (FSize == FCapacity) Grow(FSize + 1);
    FData[FSize++] = c;
  }
  void append(std::basic_string_view<T> text) {
    reserve(FSize + text.size());
    std::copy(text.begin(), text.end(), FData + FSize);
    FSize += text.size();
  }
  // Room for size elements, whatever was there lost: scratch for one step.
  [[nodiscard]] T* Reserve(std::size_t size) {
    if (size > FCapacity) {
      FSize = 0;
      Grow(size);
    }
    FSize = size;
    return FData;
  }

 protected:
  TGrowable(T* storage, std::size_t capacity) noexcept : FData(storage), FCapacity(capacity) {}
  ~TGrowable() = default;

 private:
  void Grow(std::size_t atLeast) {
    const std::size_t capacity = std::max(atLeast, 2 * FCapacity);
    std::unique_ptr<T[]> heap(new T[capacity]);
    std::copy(FData, FData + FSize, heap.get());
    FHeap = std::move(heap);
    FData = FHeap.get();
    FCapacity = capacity;
  }

  std::unique_ptr<T[]> FHeap;
  T* FData;
  std::size_t FSize = 0;
  std::size_t FCapacity;
};

template <class T, std::size_t InlineElements>
class TInlineBuffer : public TGrowable<T> {
 public:
  static constexpr std::size_t InlineCapacity = InlineElements;

  // The inline elements are handed to the base before they are constructed, which only
  // keeps their address.
  TInlineBuffer() noexcept : TGrowable<T>(FInline, InlineElements) {}

 private:
  T FInline[InlineElements];
};

// A growable array over room that another owns (the spare room of a larger buffer, which
// must stay put while this lives), or over none: it moves to the heap once it outgrows it.
template <class T>
class TBorrowedBuffer : public TGrowable<T> {
 public:
  TBorrowedBuffer(T* room, std::size_t capacity) noexcept : TGrowable<T>(room, capacity) {}
};

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_TEXT_INLINEBUFFER_H
