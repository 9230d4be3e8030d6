// punycode --jobs: the worker threads and the processor count.
#include "Jobs.h"

#include <sched.h>

#include <new>
#include <system_error>
#include <utility>

namespace PunyCodeCli {

TBlockPool::TBlockPool(std::size_t threads, TWork work) : FWork(std::move(work)) {
  FThreads.reserve(threads);
  for (std::size_t worker = 0; worker < threads; ++worker) {
    try {
      FThreads.emplace_back([this, worker] { Serve(worker); });
    } catch (const std::system_error&) {
      // Fewer threads than asked still convert everything.
      break;
    }
  }
}

TBlockPool::~TBlockPool() {
  {
    const std::lock_guard<std::mutex> lock(FMutex);
    FStopping = true;
  }
  FWorkReady.notify_all();
  for (std::thread& thread : FThreads)
    thread.join();
}

std::unique_ptr<TBlock> TBlockPool::Acquire() {
  if (FSpare.empty()) return std::make_unique<TBlock>();
  std::unique_ptr<TBlock> block = std::move(FSpare.back());
  FSpare.pop_back();
  return block;
}

void TBlockPool::Submit(std::unique_ptr<TBlock> block) {
  auto entry = std::make_unique<TEntry>();
  entry->Block = std::move(block);
  const std::size_t bytes = entry->Block->Input.size();
  {
    const std::lock_guard<std::mutex> lock(FMutex);
    FInFlight.push_back(std::move(entry));
    FInFlightBytes += bytes;
  }
  FWorkReady.notify_one();
}

std::unique_ptr<TBlock> TBlockPool::TakeOldest(bool wait) {
  std::unique_lock<std::mutex> lock(FMutex);
  if (FInFlight.empty()) return nullptr;
  if (wait) {
    FBlockDone.wait(lock, [this] { return FInFlight.front()->Done; });
  } else if (!FInFlight.front()->Done) {
    return nullptr;
  }
  std::unique_ptr<TBlock> block = std::move(FInFlight.front()->Block);
  FInFlight.pop_front();
  --FNextToStart;  // the oldest had been started, being done
  FInFlightBytes -= block->Input.size();
  return block;
}

void TBlockPool::Release(std::unique_ptr<TBlock> block) {
  // A block that held a long line gives its room back.
  constexpr std::size_t KeptCapacity = std::size_t{4} << 20;
  if (block->Input.capacity() > KeptCapacity || block->Output.capacity() > KeptCapacity) return;
  block->Input.clear();
  block->Output.clear();
  block->Reports.clear();
  block->Failed = false;
  block->OutOfMemory = false;
  FSpare.push_back(std::move(block));
}

void TBlockPool::Serve(std::size_t worker) {
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    FWorkReady.wait(lock, [this] { return FStopping || FNextToStart < FInFlight.size(); });
    if (FStopping) return;
    TEntry& entry = *FInFlight[FNextToStart++];
    lock.unlock();
    try {
      FWork(worker, *entry.Block);
    } catch (const std::bad_alloc&) {
      // The submitting thread converts this block again, line by line.
      entry.Block->OutOfMemory = true;
    }
    lock.lock();
    entry.Done = true;
    // Only the submitting thread waits, and only for the oldest block.
    if (&entry == FInFlight.front().get()) FBlockDone.notify_one();
  }
}

std::size_t AvailableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<std::size_t>(count);
  }
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1;
}

}  // namespace PunyCodeCli
