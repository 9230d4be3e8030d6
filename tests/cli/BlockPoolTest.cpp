// The parts of punycode --jobs below the command: counting line feeds, cutting a block into
// lines, and the worker pool that gives blocks back in the order they were submitted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Jobs.h"

namespace {

using PunyCodeCli::CountLineFeeds;
using PunyCodeCli::ForEachLine;
using PunyCodeCli::TBlock;
using PunyCodeCli::TBlockPool;

std::size_t Naive(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Every byte value at every place of a word and its tail, among backgrounds that a borrow or
// carry between bytes would disturb.
TEST(CountLineFeeds, EveryByteAtEveryPlace) {
  for (const char background : {'\0', '\n', '\x0B', '\x8A', '\xFF', 'a'}) {
    for (std::size_t length = 1; length <= 19; ++length) {
      for (std::size_t place = 0; place < length; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
          std::string text(length, background);
          text[place] = static_cast<char>(byte);
          ASSERT_EQ(CountLineFeeds(text), Naive(text))
              << "background " << int(background) << ", length " << length << ", place " << place
              << ", byte " << byte;
        }
      }
    }
  }
  EXPECT_EQ(CountLineFeeds(""), 0u);
  EXPECT_EQ(CountLineFeeds(std::string(1000, '\n')), 1000u);
}

TEST(ForEachLine, CutsAsTheStreamReaderDoes) {
  using TLines = std::vector<std::pair<std::string, std::string>>;
  const std::pair<std::string_view, TLines> cases[] = {
      {"", {}},
      {"a", {{"a", ""}}},
      {"a\n", {{"a", "\n"}}},
      {"a\r\n", {{"a", "\r\n"}}},
      {"a\r", {{"a", "\r"}}},  // a carriage return at the very end belongs to the ending
      {"\r", {{"", "\r"}}},
      {"\r\n\n", {{"", "\r\n"}, {"", "\n"}}},
      {"a\rb\n", {{"a\rb", "\n"}}},  // within a line it is text
      {"a\r\r\n", {{"a\r", "\r\n"}}},
      {"x\ny", {{"x", "\n"}, {"y", ""}}},
  };
  for (const auto& [block, want] : cases) {
    TLines got;
    ForEachLine(block, [&](std::string_view text, std::string_view ending) {
      got.emplace_back(text, ending);
    });
    EXPECT_EQ(got, want) << "block \"" << block << "\"";
  }
}

// Blocks of uneven work on four threads come back in submission order, each converted once
// and on a worker, whether the caller waits or polls; a block whose work runs out of memory
// comes back marked.
TEST(BlockPool, GivesBlocksBackInTheOrderSubmitted) {
  constexpr std::size_t Threads = 4;
  constexpr unsigned long long Count = 600;
  std::atomic<int> busy{0};
  std::atomic<int> mostBusy{0};
  TBlockPool pool(Threads, [&](std::size_t worker, TBlock& block) {
    const int now = ++busy;
    int most = mostBusy.load();
    while (now > most && !mostBusy.compare_exchange_weak(most, now)) {
    }
    if (block.FirstLine % 97 == 13) {
      --busy;
      throw std::bad_alloc();
    }
    // Later blocks often finish first.
    std::this_thread::sleep_for(std::chrono::microseconds((block.FirstLine * 7919) % 300));
    block.Output = std::to_string(block.FirstLine) + " on " + std::to_string(worker);
    ASSERT_LT(worker, Threads);
    --busy;
  });
  ASSERT_EQ(pool.Threads(), Threads);
  std::mt19937 random(22);
  unsigned long long next = 0;
  unsigned long long expected = 0;
  const auto check = [&](std::unique_ptr<TBlock> block) {
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->FirstLine, expected);
    EXPECT_EQ(block->OutOfMemory, expected % 97 == 13);
    if (!block->OutOfMemory) {
      EXPECT_EQ(block->Output.substr(0, block->Output.find(' ')), std::to_string(expected));
    }
    ++expected;
    pool.Release(std::move(block));
  };
  while (expected < Count) {
    if (next < Count && pool.InFlight() < 3 * Threads) {
      std::unique_ptr<TBlock> block = pool.Acquire();
      EXPECT_TRUE(block->Input.empty() && block->Output.empty() && !block->OutOfMemory);
      block->FirstLine = next++;
      block->Input = "line\n";
      pool.Submit(std::move(block));
    }
    if (random() % 2 == 0) {
      if (std::unique_ptr<TBlock> done = pool.TakeOldest(/*wait=*/false)) check(std::move(done));
    } else if (next == Count || random() % 4 == 0) {
      check(pool.TakeOldest(/*wait=*/true));
    }
  }
  EXPECT_EQ(pool.InFlight(), 0u);
  EXPECT_EQ(pool.InFlightBytes(), 0u);
  EXPECT_EQ(pool.TakeOldest(/*wait=*/true), nullptr);
  EXPECT_GT(mostBusy.load(), 1) << "the blocks never overlapped";
}

// A pool may end with blocks still at work or waiting: its threads stop, nothing leaks.
TEST(BlockPool, EndsWithBlocksInFlight) {
  TBlockPool pool(3, [](std::size_t, TBlock& block) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    block.Output = block.Input;
  });
  for (int j = 0; j < 20; ++j) {
    std::unique_ptr<TBlock> block = pool.Acquire();
    block->Input = "x\n";
    pool.Submit(std::move(block));
  }
  EXPECT_EQ(pool.InFlightBytes(), 40u);
}

}  // namespace
