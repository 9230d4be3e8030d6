// The C column form against the C++ routine called name by name, on the names of a file (one
// a line, UTF-8): nanoseconds per name, the best of several interleaved runs, as JSON.
//   PunyCodeBatchBench NAMES_FILE [RUNS]
// bench/python_bench.py runs it on the names it times the Python module on.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <punycode/PunyCode.h>
#include <punycode/PunyCodeC.h>

namespace {

using TClock = std::chrono::steady_clock;

template <typename TRun>
double NanosecondsPerName(std::size_t count, TRun run) {
  const auto start = TClock::now();
  run();
  const std::chrono::duration<double, std::nano> spent = TClock::now() - start;
  return spent.count() / static_cast<double>(count);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace PunyCode;
  if (argc < 2) {
    std::fprintf(stderr, "usage: PunyCodeBatchBench NAMES_FILE [RUNS]\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::vector<std::string> names;
  std::string bytes;
  std::vector<std::int32_t> offsets{0};
  for (std::string line; std::getline(file, line);) {
    bytes += line;
    offsets.push_back(static_cast<std::int32_t>(bytes.size()));
    names.push_back(std::move(line));
  }
  if (names.empty()) {
    std::fprintf(stderr, "PunyCodeBatchBench: no names in %s\n", argv[1]);
    return 1;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::vector<char> output(bytes.size() * 4 + 64);
  std::vector<std::int32_t> outputOffsets(names.size() + 1);
  std::vector<TPunyCodeIdnaErrors> errors(names.size());
  std::uint64_t sink = 0;  // keeps every result alive to the optimiser

  double byName = 1e300, byNameAppend = 1e300, column = 1e300;
  for (int run = 0; run < runs; ++run) {
    byName = std::min(byName, NanosecondsPerName(names.size(), [&] {
                        for (const std::string& name : names) {
                          TIdnaErrors found = 0;
                          sink += IdnaToAscii(name, found).size() + found;
                        }
                      }));
    byNameAppend = std::min(byNameAppend, NanosecondsPerName(names.size(), [&] {
                              std::string result;
                              for (const std::string& name : names) {
                                TIdnaErrors found = 0;
                                result.clear();
                                AppendIdnaToAscii(result, name, found);
                                sink += result.size() + found;
                              }
                            }));
    column = std::min(column, NanosecondsPerName(names.size(), [&] {
                        std::size_t done = 0;
                        outputOffsets[0] = 0;
                        const TPunyCodeResult result = PunyCodeIdnaToAsciiColumn(
                            names.size(), bytes.data(), offsets.data(), pfDefault, output.data(),
                            output.size(), outputOffsets.data(), errors.data(), &done);
                        sink += done + static_cast<std::uint64_t>(result);
                      }));
  }
  std::printf(
      "{\"names\": %zu, \"cpp_by_name_ns\": %.2f, \"cpp_append_by_name_ns\": %.2f, "
      "\"c_column_ns\": %.2f, \"sink\": %llu}\n",
      names.size(), byName, byNameAppend, column, static_cast<unsigned long long>(sink % 10));
  return 0;
}
