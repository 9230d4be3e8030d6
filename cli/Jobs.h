// punycode --jobs: blocks of whole lines converted on worker threads and handed back in the
// order they were given, so that the output and the reports keep the input's order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace PunyCodeCli {

// Whole lines with their endings in; their conversions and failures out.
struct TBlock {
  std::string Input;  // the last line lacks its line feed only at the end of the input
  unsigned long long FirstLine = 0;
  std::string Output;
  std::string Reports;       // the lines for standard error
  bool Failed = false;       // one of them tells of a line in error
  bool OutOfMemory = false;  // Output and Reports are then incomplete
};

// Calls line(text, ending) for each line of a block, cut as the sequential reader cuts
// them: a carriage return is part of the ending before the line feed, and at the very end.
template <class TLineFunction>
void ForEachLine(std::string_view block, TLineFunction&& line) {
  std::size_t begin = 0;
  while (begin < block.size()) {
    const void* found = std::memchr(block.data() + begin, '\n', block.size() - begin);
    const std::size_t end =
        found != nullptr
            ? static_cast<std::size_t>(static_cast<const char*>(found) - block.data()) + 1
            : block.size();
    std::size_t stop = found != nullptr ? end - 1 : end;
    if (stop > begin && block[stop - 1] == '\r') --stop;
    line(block.substr(begin, stop - begin), block.substr(stop, end - stop));
    begin = end;
  }
}

// The number of line feeds in text, eight bytes at a time: the thread that hands out the
// blocks counts their lines, and must not become the slowest.
[[nodiscard]] inline std::size_t CountLineFeeds(std::string_view text) {
  constexpr std::uint64_t Ones = 0x0101010101010101u;
  constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Fu;
  std::size_t count = 0;
  std::size_t j = 0;
  for (; j + 8 <= text.size(); j += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + j, 8);
    word ^= Ones * '\n';
    // The top bit of each byte that is now zero, exactly (no carry crosses a byte), moved
    // to the bottom and summed into the top byte by the multiplication: without POPCNT,
    // which the command does not assume, a popcount is a call.
    const std::uint64_t zero = ~(((word & Low7) + Low7) | word | Low7);
    count += static_cast<std::size_t>(((zero >> 7) * Ones) >> 56);
  }
  for (; j < text.size(); ++j)
    count += text[j] == '\n' ? 1 : 0;
  return count;
}

// Worker threads over a queue of blocks. Work(worker, block) runs on worker thread number
// worker (from 0), one block at a time per thread; it must not throw but std::bad_alloc.
class TBlockPool {
 public:
  using TWork = std::function<void(std::size_t worker, TBlock& block)>;

  // Starts up to threads workers; fewer when the system gives no more (Threads() says).
  TBlockPool(std::size_t threads, TWork work);
  TBlockPool(const TBlockPool&) = delete;
  TBlockPool& operator=(const TBlockPool&) = delete;
  ~TBlockPool();

  [[nodiscard]] std::size_t Threads() const { return FThreads.size(); }
  // An empty block, one given back earlier when there is one, so that buffers are reused.
  [[nodiscard]] std::unique_ptr<TBlock> Acquire();
  void Submit(std::unique_ptr<TBlock> block);
  // Blocks submitted and not yet taken back, and the bytes of their input.
  [[nodiscard]] std::size_t InFlight() const { return FInFlight.size(); }
  [[nodiscard]] std::size_t InFlightBytes() const { return FInFlightBytes; }
  // The oldest block submitted, once it is converted; waits when wait, else gives nullptr
  // when it is not converted yet. Only the thread that submits may call it.
  [[nodiscard]] std::unique_ptr<TBlock> TakeOldest(bool wait);
  void Release(std::unique_ptr<TBlock> block);

 private:
  struct TEntry {
    std::unique_ptr<TBlock> Block;
    bool Done = false;
  };
  void Serve(std::size_t worker);

  TWork FWork;
  std::vector<std::thread> FThreads;
  std::mutex FMutex;
  std::condition_variable FWorkReady;
  std::condition_variable FBlockDone;
  // In input order; entries are owned here until taken back, so their addresses stay put.
  std::deque<std::unique_ptr<TEntry>> FInFlight;
  std::size_t FNextToStart = 0;  // index in FInFlight of the first block no worker has taken
  std::size_t FInFlightBytes = 0;
  std::vector<std::unique_ptr<TBlock>> FSpare;
  bool FStopping = false;
};

// The number of processors this process may run on, for --jobs 0; at least 1.
[[nodiscard]] std::size_t AvailableProcessors();

}  // namespace PunyCodeCli
