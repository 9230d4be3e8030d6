// The library's own conversion rate, for comparison with the punycode command's.
//   PunyCodeThroughput generate COUNT       COUNT generated names, one a line, on stdout
//   PunyCodeThroughput measure -a|-u FILE   converts FILE's lines in memory; prints MB/s
// Both use a fixed seed and the command's reading rules, so the two rates are comparable.
#include <punycode/PunyCode.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Scripts that real names are written in, astral ones among them.
struct TScript {
  char32_t First;
  char32_t Last;
};
constexpr TScript Scripts[] = {
    {U'a', U'z'},     {0x00E0, 0x00FF}, {0x0430, 0x044F}, {0x0627, 0x064A},   {0x0905, 0x0939},
    {0x3041, 0x3096}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0x1F300, 0x1F64F}, {0x20000, 0x2A6DF},
};

int Generate(unsigned long count) {
  std::mt19937 random(20261218);
  std::string out;
  for (unsigned long j = 0; j < count; ++j) {
    const unsigned labels = 1 + random() % 3;
    for (unsigned l = 0; l < labels; ++l) {
      // About a third of the labels are plain ASCII.
      const TScript& script = Scripts[random() % 3 == 0 ? 0 : random() % std::size(Scripts)];
      const unsigned length = 3 + random() % 12;
      for (unsigned k = 0; k < length; ++k) {
        // Mostly the script's letters, with some ASCII mixed in, as in "bücher".
        if (random() % 4 == 0) {
          AppendUtf8(out, U'a' + random() % 26);
        } else {
          AppendUtf8(out, script.First + random() % (script.Last - script.First + 1));
        }
      }
      out += '.';
    }
    out += (j % 2 == 0) ? "com\n" : "org\n";
    if (out.size() > (1u << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int Measure(bool toAscii, bool raw, const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    std::fprintf(stderr, "PunyCodeThroughput: cannot read %s\n", path);
    return 1;
  }
  std::vector<std::string_view> lines;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t feed = text.find('\n', begin);
    if (feed == text.npos) feed = text.size();
    std::size_t stop = feed;
    if (stop > begin && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.data() + begin, stop - begin);
    begin = feed + 1;
  }
  std::string out;
  out.reserve(2u << 20);
  std::size_t produced = 0;
  // Repeat until the run is long enough to time, and keep the fastest pass.
  double best = 1e30;
  const auto started = std::chrono::steady_clock::now();
  for (int pass = 0;
       pass < 3 || std::chrono::steady_clock::now() - started < std::chrono::seconds(1); ++pass) {
    const auto begin = std::chrono::steady_clock::now();
    produced = 0;
    for (const std::string_view line : lines) {
      // What the command does with a line: IDNA processing, or with --raw the plain routines.
      PunyCode::TIdnaErrors errors = 0;
      if (raw && toAscii) {
        PunyCode::AppendDomainToAsciiUtf8(out, line);
      } else if (raw) {
        PunyCode::AppendDomainToUnicodeUtf8(out, line);
      } else if (toAscii) {
        PunyCode::AppendIdnaToAscii(out, line, errors);
      } else {
        PunyCode::AppendIdnaToUnicode(out, line, errors);
      }
      out += '\n';
      if (out.size() >= (1u << 20)) {
        produced += out.size();
        out.clear();
      }
    }
    produced += out.size();
    out.clear();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (seconds < best) best = seconds;
  }
  std::printf("%.1f\n", static_cast<double>(text.size()) / best / 1e6);
  std::fprintf(stderr, "library: %zu lines, %zu bytes in, %zu bytes out, %.3f s a pass\n",
               lines.size(), text.size(), produced, best);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "generate") == 0) {
    return Generate(std::strtoul(argv[2], nullptr, 10));
  }
  const bool raw = argc == 5 && std::strcmp(argv[2], "--raw") == 0;
  if ((argc == 4 || raw) && std::strcmp(argv[1], "measure") == 0) {
    const char* mode = argv[raw ? 3 : 2];
    if (std::strcmp(mode, "-a") == 0 || std::strcmp(mode, "-u") == 0) {
      return Measure(mode[1] == 'a', raw, argv[raw ? 4 : 3]);
    }
  }
  std::fputs("usage: PunyCodeThroughput generate COUNT | measure [--raw] -a|-u FILE\n", stderr);
  return 2;
}
