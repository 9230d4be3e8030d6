// The one block of scratch memory that the long paths take, asked for without exceptions so
// that a refusal leads to the in-place loops instead. Internal to the library.
#ifndef PUNYCODE_SRC_CODEC_SCRATCH_H
#define PUNYCODE_SRC_CODEC_SCRATCH_H

#include <cstddef>
#include <memory>
#include <new>

namespace PunyCode::Detail {

struct TScratchDelete {
  void operator()(void* block) const noexcept { ::operator delete(block); }
};

// Empty when the memory cannot be had.
using TScratchBlock = std::unique_ptr<void, TScratchDelete>;

inline TScratchBlock AllocateScratch(std::size_t bytes) noexcept {
  return TScratchBlock(::operator new(bytes, std::nothrow));
}

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_CODEC_SCRATCH_H
