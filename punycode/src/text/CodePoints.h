// A growable array of code points whose first InlineCapacity elements live inside the object,
// so that processing a name of ordinary length allocates nothing of its own. Internal.
#ifndef PUNYCODE_SRC_IDNA_CODEPOINTS_H
#define PUNYCODE_SRC_IDNA_CODEPOINTS_H

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

namespace PunyCode::Detail {

class TCodePoints {
 public:
  // A DNS name holds at most 253 octets, and mapping makes at most 6 code points of one
  // (U+FDFA, 3 octets, maps to 18).
  static constexpr std::size_t InlineCapacity = 1536;

  TCodePoints() = default;
  TCodePoints(const TCodePoints&) = delete;
  TCodePoints& operator=(const TCodePoints&) = delete;

  [[nodiscard]] std::size_t size() const noexcept { return FSize; }
  [[nodiscard]] bool empty() const noexcept { return FSize == 0; }
  [[nodiscard]] char32_t* data() noexcept { return FData; }
  [[nodiscard]] const char32_t* data() const noexcept { return FData; }
  [[nodiscard]] char32_t* begin() noexcept { return FData; }
  [[nodiscard]] char32_t* end() noexcept { return FData + FSize; }
  [[nodiscard]] const char32_t* begin() const noexcept { return FData; }
  [[nodiscard]] const char32_t* end() const noexcept { return FData + FSize; }
  char32_t& operator[](std::size_t j) noexcept { return FData[j]; }
  char32_t operator[](std::size_t j) const noexcept { return FData[j]; }
  [[nodiscard]] std::u32string_view View() const noexcept { return {FData, FSize}; }
  [[nodiscard]] std::u32string_view View(std::size_t from, std::size_t to) const noexcept {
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
  void push_back(char32_t c) {
    if (FSize == FCapacity) Grow(FSize + 1);
    FData[FSize++] = c;
  }
  void append(std::u32string_view text) {
    reserve(FSize + text.size());
    std::copy(text.begin(), text.end(), FData + FSize);
    FSize += text.size();
  }

 private:
  void Grow(std::size_t atLeast) {
    const std::size_t capacity = std::max(atLeast, 2 * FCapacity);
    std::unique_ptr<char32_t[]> heap(new char32_t[capacity]);
    std::copy(FData, FData + FSize, heap.get());
    FHeap = std::move(heap);
    FData = FHeap.get();
    FCapacity = capacity;
  }

  char32_t FInline[InlineCapacity];
  std::unique_ptr<char32_t[]> FHeap;
  char32_t* FData = FInline;
  std::size_t FSize = 0;
  std::size_t FCapacity = InlineCapacity;
};

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_IDNA_CODEPOINTS_H
