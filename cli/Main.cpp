// punycode: converts domain names, labels and Punycode text given as arguments or read
// from standard input, one line at a time, in UTF-8.
#include <PunyCode.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {
using namespace PunyCode;

enum TMode : std::uint8_t { cmToAscii, cmToUnicode, cmEncode, cmDecode };

enum TExitStatus : int { esSuccess = 0, esCopied = 1, esUsage = 2 };

constexpr const char* Usage =
    "usage: punycode [-a | -u | -e | -d] [NAME...]\n"
    "  -a, --to-ascii     domain names to their ASCII-compatible form (the default)\n"
    "  -u, --to-unicode   domain names to their Unicode form\n"
    "  -e, --encode       one label to bare Punycode text (no prefix, no splitting)\n"
    "  -d, --decode       bare Punycode text to one label\n"
    "  -h, --help         usage; -V, --version\n";

constexpr const char* HelpDetails =
    "\n"
    "Text in and out is UTF-8. With NAMEs, converts each and prints one line each;\n"
    "with none, converts standard input line by line, one output line per input line,\n"
    "keeping each line's ending (\"\\n\", \"\\r\\n\", or none on a last line). \"--\" ends\n"
    "the options, so that a NAME may begin with \"-\".\n"
    "\n"
    "A line or NAME that is not valid UTF-8, that holds a zero byte (-a, -u), or that\n"
    "-e or -d cannot convert is copied to the output unchanged and reported on standard\n"
    "error, for example:\n"
    "  punycode: line 7, byte 3: not valid UTF-8\n"
    "  punycode: name 2: bad input\n"
    "Lines, NAMEs and bytes are counted from 1; the byte is the first one of the\n"
    "offending sequence within its line or NAME.\n"
    "\n"
    "Exit status: 0 when everything was converted, 1 when something was copied\n"
    "unconverted (or output failed), 2 for a usage error.\n";

constexpr std::size_t IoBlock = std::size_t{1} << 20;

// Writes everything or reports why not; short writes and interruptions are retried.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Standard output, in large blocks.
class TOutput {
 public:
  TOutput() { FBuffer.reserve(2 * IoBlock); }
  std::string& Buffer() { return FBuffer; }
  // Called after each line: flushing only past a block keeps writes large.
  void LineDone() {
    if (FBuffer.size() >= IoBlock) Flush();
  }
  void Flush() {
    if (!FBuffer.empty() && !FFailed && !WriteAll(STDOUT_FILENO, FBuffer.data(), FBuffer.size())) {
      std::fprintf(stderr, "punycode: cannot write output: %s\n", std::strerror(errno));
      FFailed = true;
    }
    FBuffer.clear();  // keeps its capacity
  }
  bool Failed() const { return FFailed; }

 private:
  std::string FBuffer;
  bool FFailed = false;
};

// Converts one line or NAME at a time into the output buffer. Its working buffers are
// kept from line to line, so that the steady state allocates nothing.
class TConverter {
 public:
  explicit TConverter(TMode mode) : FMode(mode) {}

  // Appends the converted text, or the text itself when it cannot be converted; in that
  // case reports it, as "punycode: <where>: <why>", and returns false.
  bool Convert(std::string& out, std::string_view text, const char* unit,
               unsigned long long number) {
    const std::size_t invalid = FindInvalidUtf8(text);
    if (invalid != std::string_view::npos) {
      Report(unit, number, invalid, "not valid UTF-8");
      out += text;
      return false;
    }
    switch (FMode) {
      case cmToAscii:
      case cmToUnicode: {
        // The domain routines stop at a zero byte; the rest of the line must not be lost.
        const std::size_t zero = text.find('\0');
        if (zero != text.npos) {
          Report(unit, number, zero, "zero byte in a name");
          out += text;
          return false;
        }
        if (FMode == cmToAscii) {
          AppendDomainToAsciiUtf8(out, text);
        } else {
          AppendDomainToUnicodeUtf8(out, text);
        }
        return true;
      }
      case cmEncode:
        return Encode(out, text, unit, number);
      case cmDecode:
        return Decode(out, text, unit, number);
    }
    return true;
  }

 private:
  static void Report(const char* unit, unsigned long long number, std::size_t byte,
                     const char* why) {
    std::fprintf(stderr, "punycode: %s %llu, byte %zu: %s\n", unit, number, byte + 1, why);
  }
  static void Report(const char* unit, unsigned long long number, TPunycodeStatus status) {
    std::fprintf(stderr, "punycode: %s %llu: %s\n", unit, number, PunycodeStatusName(status));
  }

  // Failure report for a text too long for the codec's 32-bit lengths.
  static bool TooLong(std::string& out, std::string_view text, const char* unit,
                      unsigned long long number) {
    Report(unit, number, pcOverflow);
    out += text;
    return false;
  }

  bool Encode(std::string& out, std::string_view text, const char* unit,
              unsigned long long number) {
    if (text.size() > 0xFFFFFFFFu) return TooLong(out, text, unit, number);
    FCodePoints.clear();
    AppendUtf8ToUtf32(FCodePoints, text);  // valid UTF-8 here: nothing is replaced
    const auto length = static_cast<std::uint32_t>(FCodePoints.size());
    std::uint32_t size = 0;
    TPunycodeStatus status = PunycodeEncode(length, FCodePoints.data(), size);
    if (status == pcSuccess) {
      const std::size_t start = out.size();
      out.resize(start + size);
      status = PunycodeEncode(length, FCodePoints.data(), size, out.data() + start);
      if (status == pcSuccess) return true;
      out.resize(start);
    }
    Report(unit, number, status);
    out += text;
    return false;
  }

  bool Decode(std::string& out, std::string_view text, const char* unit,
              unsigned long long number) {
    if (text.size() > 0xFFFFFFFFu) return TooLong(out, text, unit, number);
    // Every code point takes at least one char of text: one call validates and decodes.
    FCodePoints.resize(text.size());
    auto count = static_cast<std::uint32_t>(text.size());
    const TPunycodeStatus status = PunycodeDecode(count, text.data(), count, FCodePoints.data());
    if (status != pcSuccess) {
      Report(unit, number, status);
      out += text;
      return false;
    }
    AppendUtf32ToUtf8(out, std::u32string_view(FCodePoints.data(), count));
    return true;
  }

  TMode FMode;
  std::u32string FCodePoints;
};

// Standard input, line by line, in large blocks. Each line goes out with the ending it
// came with; a carriage return is part of the ending when it stands before the line feed
// or at the very end of the input.
bool ConvertStream(TConverter& converter, TOutput& output) {
  std::vector<char> buffer(IoBlock);
  std::size_t begin = 0;
  std::size_t end = 0;
  bool allConverted = true;
  bool atEnd = false;
  unsigned long long lineNumber = 0;
  auto emit = [&](std::string_view line, std::string_view ending) {
    std::string& out = output.Buffer();
    if (!converter.Convert(out, line, "line", ++lineNumber)) allConverted = false;
    out += ending;
    output.LineDone();
  };
  // Once output fails there is no point in reading on.
  while (!output.Failed()) {
    const char* data = buffer.data();
    const void* found = std::memchr(data + begin, '\n', end - begin);
    if (found != nullptr) {
      const std::size_t feed = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      std::size_t stop = feed;
      if (stop > begin && data[stop - 1] == '\r') --stop;
      emit(std::string_view(data + begin, stop - begin),
           std::string_view(data + stop, feed + 1 - stop));
      begin = feed + 1;
      continue;
    }
    if (atEnd) {
      if (begin < end) {
        std::size_t stop = end;
        if (data[stop - 1] == '\r') --stop;
        emit(std::string_view(data + begin, stop - begin),
             std::string_view(data + stop, end - stop));
      }
      break;
    }
    // Keep the partial line, and make room for at least one more block.
    std::memmove(buffer.data(), data + begin, end - begin);
    end -= begin;
    begin = 0;
    if (buffer.size() - end < IoBlock / 2) buffer.resize(buffer.size() * 2);
    const ssize_t got = ::read(STDIN_FILENO, buffer.data() + end, buffer.size() - end);
    if (got < 0) {
      if (errno == EINTR) continue;
      // What was read still goes out; the input simply ends here.
      std::fprintf(stderr, "punycode: cannot read input: %s\n", std::strerror(errno));
      allConverted = false;
      atEnd = true;
      continue;
    }
    if (got == 0) atEnd = true;
    end += static_cast<std::size_t>(got);
  }
  output.Flush();
  return allConverted;
}

// The argument as it can be shown on one line: control bytes as \xHH.
std::string Printable(std::string_view argument) {
  std::string shown;
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

int UsageError(std::string_view what) {
  std::fprintf(stderr, "punycode: %.*s (try 'punycode --help')\n", static_cast<int>(what.size()),
               what.data());
  return esUsage;
}

}  // namespace

int main(int argc, char** argv) {
  TMode mode = cmToAscii;
  bool modeGiven = false;
  bool help = false;
  bool version = false;
  std::vector<std::string_view> names;
  bool optionsEnded = false;
  for (int j = 1; j < argc; ++j) {
    const std::string_view argument = argv[j];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      names.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    TMode chosen;
    if (argument == "-a" || argument == "--to-ascii") {
      chosen = cmToAscii;
    } else if (argument == "-u" || argument == "--to-unicode") {
      chosen = cmToUnicode;
    } else if (argument == "-e" || argument == "--encode") {
      chosen = cmEncode;
    } else if (argument == "-d" || argument == "--decode") {
      chosen = cmDecode;
    } else if (argument == "-h" || argument == "--help") {
      help = true;
      continue;
    } else if (argument == "-V" || argument == "--version") {
      version = true;
      continue;
    } else {
      return UsageError("unknown option '" + Printable(argument) + "'");
    }
    if (modeGiven && chosen != mode) {
      return UsageError("choose one of -a, -u, -e and -d");
    }
    mode = chosen;
    modeGiven = true;
  }
  if (help) {
    std::fputs(Usage, stdout);
    std::fputs(HelpDetails, stdout);
    return std::fflush(stdout) == 0 ? esSuccess : esCopied;
  }
  if (version) {
    std::fputs("punycode " PUNYCODE_VERSION_STRING "\n", stdout);
    return std::fflush(stdout) == 0 ? esSuccess : esCopied;
  }

  TConverter converter(mode);
  TOutput output;
  bool allConverted = true;
  if (names.empty()) {
    allConverted = ConvertStream(converter, output);
  } else {
    unsigned long long number = 0;
    for (const std::string_view name : names) {
      if (!converter.Convert(output.Buffer(), name, "name", ++number)) allConverted = false;
      output.Buffer() += '\n';
      output.LineDone();
    }
    output.Flush();
  }
  return allConverted && !output.Failed() ? esSuccess : esCopied;
}
