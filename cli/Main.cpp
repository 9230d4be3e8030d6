// punycode: converts domain names, labels and Punycode text given as arguments or read
// from standard input, one line at a time, in UTF-8.
#include <poll.h>
#include <punycode/PunyCode.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {
using namespace PunyCode;

enum TMode : std::uint8_t { cmToAscii, cmToUnicode, cmEncode, cmDecode, cmDisplay, cmSkeleton };

// What each line holds, for -a and -u: a domain name, a URL or an e-mail address.
enum TInputKind : std::uint8_t { ikName, ikUrl, ikEmail };

enum TExitStatus : int { esSuccess = 0, esCopied = 1, esUsage = 2 };

constexpr std::size_t IoBlock = std::size_t{1} << 20;
constexpr std::size_t DefaultMaxLine = std::size_t{16} << 20;

struct TSettings {
  TMode Mode = cmToAscii;
  bool ModeGiven = false;
  bool Raw = false;              // -a and -u by RFC 3492 alone, without IDNA processing
  bool IdnaOptionGiven = false;  // --strict or --transitional
  TIdnaOptions Idna;             // the processing of -a and -u
  bool Idna2008 = false;         // -a and -u by IDNA2008 instead (--idna2008, --register)
  TIdna2008Mode Idna2008Mode = imLookup;
  bool Strict = false;  // --strict: -a, -u: a final full stop is the root;
                        // --display: the strict policy
  TInputKind Input = ikName;
  bool Explain = false;        // --display: each kept label's reasons to standard error
  std::string_view KnownFile;  // --display: the known names, one a line
  bool LineBuffered = false;
  std::size_t MaxLine = DefaultMaxLine;
  bool Help = false;
  bool Version = false;
  std::vector<std::string_view> Names;  // "-" among them stands for standard input
};

// ---- Options ----------------------------------------------------------------------------

// One command-line option: its names, its line in --help, and what it sets. Apply returns
// an empty string, or the usage error to report.
struct TOption {
  char Short;             // '\0' when it has none
  std::string_view Long;  // without the leading "--"
  const char* Argument;   // the name of its value in --help, or nullptr when it takes none
  const char* Help;       // '\n' starts a continuation line
  std::string (*Apply)(TSettings& settings, std::string_view value);
};

template <TMode Mode>
std::string SetMode(TSettings& settings, std::string_view) {
  if (settings.ModeGiven && settings.Mode != Mode) {
    return "choose one of -a, -u, -e, -d, --display and --skeleton";
  }
  settings.Mode = Mode;
  settings.ModeGiven = true;
  return {};
}

// The argument as it can be shown on one line: control bytes and bytes above 0x7E as \xHH,
// so that neither a terminal nor a log receives raw bytes from it.
std::string Printable(std::string_view argument) {
  std::string shown;
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

// A number of bytes with an optional binary suffix: 4096, 64K, 16M, 1G.
std::string SetMaxLine(TSettings& settings, std::string_view value) {
  const std::string invalid = "invalid size '" + Printable(value) + "' for --max-line";
  std::size_t number = 0;
  std::size_t digits = 0;
  for (; digits < value.size() && value[digits] >= '0' && value[digits] <= '9'; ++digits) {
    if (number > std::size_t{1} << 50) return invalid;
    number = 10 * number + static_cast<std::size_t>(value[digits] - '0');
  }
  const std::string_view suffix = value.substr(digits);
  unsigned shift = 0;
  if (suffix == "K" || suffix == "k") {
    shift = 10;
  } else if (suffix == "M" || suffix == "m") {
    shift = 20;
  } else if (suffix == "G" || suffix == "g") {
    shift = 30;
  } else if (!suffix.empty()) {
    return invalid;
  }
  // The input buffer is this size and more; far beyond any memory is a typing error.
  if (digits == 0 || number == 0 || number > (std::size_t{1} << 50) >> shift) return invalid;
  settings.MaxLine = number << shift;
  return {};
}

std::string SetRaw(TSettings& settings, std::string_view) {
  settings.Raw = true;
  return {};
}

std::string SetStrict(TSettings& settings, std::string_view) {
  settings.Idna.UseStd3AsciiRules = settings.Idna.CheckHyphens = settings.Idna.VerifyDnsLength =
      true;
  settings.IdnaOptionGiven = true;
  settings.Strict = true;
  return {};
}

std::string SetExplain(TSettings& settings, std::string_view) {
  settings.Explain = true;
  return {};
}

std::string SetKnown(TSettings& settings, std::string_view file) {
  settings.KnownFile = file;
  return {};
}

template <TInputKind Kind>
std::string SetInput(TSettings& settings, std::string_view) {
  if (settings.Input != ikName && settings.Input != Kind) return "choose one of --url and --email";
  settings.Input = Kind;
  return {};
}

std::string SetTransitional(TSettings& settings, std::string_view) {
  settings.Idna.Transitional = true;
  settings.IdnaOptionGiven = true;
  return {};
}

template <TIdna2008Mode Mode>
std::string SetIdna2008(TSettings& settings, std::string_view) {
  if (settings.Idna2008 && settings.Idna2008Mode != Mode)
    return "choose one of --idna2008 and --register";
  settings.Idna2008 = true;
  settings.Idna2008Mode = Mode;
  return {};
}

std::string SetLineBuffered(TSettings& settings, std::string_view) {
  settings.LineBuffered = true;
  return {};
}

std::string SetHelp(TSettings& settings, std::string_view) {
  settings.Help = true;
  return {};
}

std::string SetVersion(TSettings& settings, std::string_view) {
  settings.Version = true;
  return {};
}

// Every option, in the order --help lists them.
constexpr TOption Options[] = {
    {'a', "to-ascii", nullptr, "domain names to their ASCII-compatible form\n(the default)",
     SetMode<cmToAscii>},
    {'u', "to-unicode", nullptr, "domain names to their Unicode form", SetMode<cmToUnicode>},
    {'e', "encode", nullptr, "one label to bare Punycode text (no prefix,\nno splitting)",
     SetMode<cmEncode>},
    {'d', "decode", nullptr, "bare Punycode text to one label", SetMode<cmDecode>},
    {'\0', "display", nullptr,
     "domain names as they should be shown to people:\n"
     "Unicode, but each label that may deceive as \"xn--\"",
     SetMode<cmDisplay>},
    {'\0', "skeleton", nullptr, "the skeleton of each text (for comparing only)",
     SetMode<cmSkeleton>},
    {'\0', "strict", nullptr,
     "-a, -u: also ASCII only as letters, digits and \"-\",\n"
     "no \"-\" first, last or 3rd and 4th, DNS lengths;\n"
     "one final full stop is the root, and kept;\n"
     "--display: the strict policy (as careful browsers)",
     SetStrict},
    {'\0', "explain", nullptr,
     "--display: say on standard error why each label\nkept its \"xn--\" form", SetExplain},
    {'\0', "known", "FILE",
     "--display: FILE holds trusted names, one a line;\n"
     "their look-alikes keep their \"xn--\" form",
     SetKnown},
    {'\0', "transitional", nullptr,
     "-a, -u: map the deviations as IDNA2003 did\n(sharp s to ss, joiners dropped, ...)",
     SetTransitional},
    {'\0', "raw", nullptr,
     "-a, -u: RFC 3492 alone, without IDNA processing\n(no mapping, no checks)", SetRaw},
    {'\0', "idna2008", nullptr,
     "-a, -u: IDNA2008 lookup, as a resolver checks a\nname (RFC 5891), without UTS #46 mapping",
     SetIdna2008<imLookup>},
    {'\0', "register", nullptr,
     "-a, -u: IDNA2008 registration, as a registry\nchecks a name: every rule, no mapping",
     SetIdna2008<imRegistration>},
    {'\0', "url", nullptr,
     "-a, -u: each line a URL; only its host is converted,\n"
     "by the URL Standard's host parser",
     SetInput<ikUrl>},
    {'\0', "email", nullptr,
     "-a, -u: each line an e-mail address; the domain after\n"
     "the last \"@\" is converted, the local part kept",
     SetInput<ikEmail>},
    {'\0', "line-buffered", nullptr,
     "write each answer as soon as its line is read\n"
     "(the default when standard input is a terminal)",
     SetLineBuffered},
    {'\0', "max-line", "SIZE",
     "copy lines longer than SIZE bytes unconverted,\n"
     "as they stream (default 16M; suffixes K, M, G)",
     SetMaxLine},
    {'h', "help", nullptr, "this help", SetHelp},
    {'V', "version", nullptr, "the version", SetVersion},
};

constexpr const char* HelpDetails =
    "\n"
    "Text in and out is UTF-8. With NAMEs, converts each and prints one line each;\n"
    "a NAME \"-\" stands for standard input. Without NAMEs, or for \"-\", converts\n"
    "standard input line by line, one output line per input line, keeping each\n"
    "line's ending (\"\\n\", \"\\r\\n\", or none on a last line). \"--\" ends the options,\n"
    "so that a NAME may begin with \"-\"; short options may be grouped (-uV).\n"
    "\n"
    "-a and -u process names as browsers and resolvers do (UTS #46 with IDNA2008's\n"
    "rules): letters are folded to lower case, compatibility forms mapped, the four\n"
    "full stops separate labels, and every label is checked; then, as in URLs, a\n"
    "space, \"/\", \":\", \"@\", \"%\", controls and the like are errors. --raw converts\n"
    "by RFC 3492 alone instead: each label as it stands, and nothing checked.\n"
    "--idna2008 and --register follow IDNA2008 itself: nothing is mapped (write\n"
    "names in lower case and NFC), symbols and punctuation are refused, and\n"
    "--register also applies the rules that registries apply (no \"-\" first or\n"
    "last, the contextual rules such as \"\xC2\xB7\" only between two \"l\").\n"
    "--url converts only the host of each URL (IPv4 and IPv6 addresses written as\n"
    "URLs write them), --email the domain of each address. -e and -d note on\n"
    "standard error a text that starts with \"xn--\", which is no Punycode text.\n"
    "\n"
    "--display prints what -u prints, except that each label failing the checks of\n"
    "UTS #39 (scripts mixed, characters not allowed, mixed digits, hidden marks;\n"
    "with --strict also whole-script look-alikes of Latin names, look-alikes of\n"
    "digits and punctuation, and more) stays in its \"xn--\" form; a name in error\n"
    "is printed in its ASCII form and reported as with -u. With --explain, each\n"
    "kept label is reported too, e.g.:\n"
    "  punycode: line 4: xn--pypal-4ve: mixes scripts\n"
    "\n"
    "A line or NAME that is not valid UTF-8, that -a or -u finds in error, that\n"
    "holds a zero byte (--raw), that -e, -d or --raw -a cannot convert, or that is\n"
    "longer than --max-line is copied to the output unchanged and reported on\n"
    "standard error; names in error label by label, with the codes of the Unicode\n"
    "IDNA data in words, e.g.:\n"
    "  punycode: line 7, byte 3: not valid UTF-8\n"
    "  punycode: line 4: label 2 \"xn--a-\": P4: not valid Punycode\n"
    "  punycode: line 5: \":\" is not allowed in a domain name\n"
    "  punycode: line 5: looks like a URL: use --url\n"
    "  punycode: line 6: host \"1.2.3.09\": not a valid IPv4 address\n"
    "  punycode: line 8: a character that IDNA2008 disallows (--register)\n"
    "  punycode: name 2: bad input\n"
    "  punycode: line 9: longer than 16777216 bytes (see --max-line)\n"
    "Lines, NAMEs and bytes are counted from 1; the byte is the first one of the\n"
    "offending sequence within its line or NAME. A line that memory cannot hold\n"
    "while it is converted is copied too (\"too long to convert\"); the others are\n"
    "still converted.\n"
    "\n"
    "Memory: about 10 MiB, plus at most 80 times the longest line converted; a line\n"
    "longer than --max-line is never held whole. Output is written in large blocks,\n"
    "and at once whenever the input has nothing more to give, so that a program\n"
    "that writes a name and waits always gets its answer.\n"
    "\n"
    "Exit status: 0 when everything was converted, 1 when something was copied\n"
    "unconverted (or input or output failed), 2 for a usage error.\n";

// A group of short options, "-uV" as "-u -V"; one that takes a value takes the rest of the
// group, or else the next argument. j is the group's place in argv, moved past a value.
std::string ParseShortOptions(int argc, char** argv, int& j, TSettings& settings) {
  const std::string_view group = argv[j];
  const auto find = [](char name) -> const TOption* {
    for (const TOption& option : Options)
      if (option.Short != '\0' && option.Short == name) return &option;
    return nullptr;
  };
  // Until an option that takes a value, every letter must be an option.
  for (std::size_t k = 1; k < group.size(); ++k) {
    const TOption* option = find(group[k]);
    if (option == nullptr) return "unknown option '" + Printable(group) + "'";
    if (option->Argument != nullptr) break;
  }
  for (std::size_t k = 1; k < group.size(); ++k) {
    const TOption* found = find(group[k]);
    std::string_view value;
    if (found->Argument != nullptr) {
      if (k + 1 < group.size()) {
        value = group.substr(k + 1);
      } else if (j + 1 < argc) {
        value = argv[++j];
      } else {
        return std::string("option '-") + found->Short + "' needs a " + found->Argument;
      }
      k = group.size();
    }
    if (std::string error = found->Apply(settings, value); !error.empty()) return error;
  }
  return {};
}

// Options may stand anywhere among the NAMEs, as in GNU programs; a value follows its long
// option after "=" or as the next argument, short options may be grouped. Returns an empty
// string, or the usage error.
std::string ParseArguments(int argc, char** argv, TSettings& settings) {
  bool optionsEnded = false;
  for (int j = 1; j < argc; ++j) {
    const std::string_view argument = argv[j];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      settings.Names.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const bool isLong = argument[1] == '-';
    if (!isLong) {
      if (std::string error = ParseShortOptions(argc, argv, j, settings); !error.empty()) {
        return error;
      }
      continue;
    }
    const TOption* found = nullptr;
    std::string_view value;
    bool valueGiven = false;
    const std::string_view name = argument.substr(2);
    for (const TOption& option : Options) {
      if (name == option.Long) {
        found = &option;
        break;
      }
      if (isLong && option.Argument != nullptr && name.size() > option.Long.size() &&
          name.substr(0, option.Long.size()) == option.Long && name[option.Long.size()] == '=') {
        found = &option;
        value = name.substr(option.Long.size() + 1);
        valueGiven = true;
        break;
      }
    }
    if (found == nullptr) return "unknown option '" + Printable(argument) + "'";
    if (found->Argument != nullptr && !valueGiven) {
      if (j + 1 == argc) {
        return "option '--" + std::string(found->Long) + "' needs a " + found->Argument;
      }
      value = argv[++j];
    }
    if (std::string error = found->Apply(settings, value); !error.empty()) return error;
  }
  return {};
}

std::string HelpText() {
  constexpr std::size_t HelpColumn = 24;
  std::string text = "usage: punycode [OPTION]... [NAME]...\n";
  for (const TOption& option : Options) {
    std::string line = "  ";
    line += option.Short != '\0' ? std::string{'-', option.Short, ',', ' '} : "    ";
    line += "--";
    line += option.Long;
    if (option.Argument != nullptr) {
      line += '=';
      line += option.Argument;
    }
    line.resize(std::max(line.size() + 2, HelpColumn), ' ');
    for (const char c : std::string_view(option.Help)) {
      line += c;
      if (c == '\n') line.append(HelpColumn, ' ');
    }
    text += line;
    text += '\n';
  }
  return text + HelpDetails;
}

// ---- Input and output -------------------------------------------------------------------

// Standard input or output may come non-blocking from whoever opened it: "try again" waits
// until the descriptor is ready instead of losing data.
bool WouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

void AwaitReady(int fd, short events) {
  pollfd entry{fd, events, 0};
  while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
  }
}

// Writes everything or returns false with errno set; short writes are continued.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      const int error = errno;
      if (WouldBlock(error)) {
        AwaitReady(fd, POLLOUT);
      } else if (error != EINTR) {
        return false;
      }
      continue;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Up to size bytes: how many were read, 0 at the end of the input, or -1 with errno set.
ssize_t ReadSome(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return got;
    const int error = errno;
    if (WouldBlock(error)) {
      AwaitReady(fd, POLLIN);
    } else if (error != EINTR) {
      return -1;
    }
  }
}

// True when reading fd would not wait.
bool InputPending(int fd) {
  pollfd entry{fd, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&entry, 1, 0)) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

void ReportCannot(const char* what) {
  std::fprintf(stderr, "punycode: cannot %s: %s\n", what, std::strerror(errno));
}

// Standard output, in large blocks. Once a write fails, the failure is reported once and
// nothing more is written.
class TOutput {
 public:
  TOutput() { FBuffer.reserve(2 * IoBlock); }
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;
  // What was converted goes out even when the run ends on an exception.
  ~TOutput() { Flush(); }

  std::string& Buffer() { return FBuffer; }
  bool Failed() const { return FFailed; }
  // True when nothing has gone out yet or the last byte was a line feed.
  bool AtLineStart() const { return FBuffer.empty() ? FLastPut == '\n' : FBuffer.back() == '\n'; }

  // After each line: flushing only past a block keeps writes large.
  void LineDone(bool lineBuffered) {
    if (lineBuffered || FBuffer.size() >= IoBlock) Flush();
  }
  // Text that is copied, not converted: buffered while it fits, else written at once, so
  // that copying a long line needs no memory.
  void Copy(std::string_view text) {
    if (FBuffer.capacity() - FBuffer.size() >= text.size()) {
      FBuffer += text;
    } else {
      Flush();
      Put(text.data(), text.size());
    }
  }
  void Flush() noexcept {
    Put(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    // A long line's room is given back, so that a long-running filter does not keep it.
    if (FBuffer.capacity() > 4 * IoBlock) {
      std::string().swap(FBuffer);
      try {
        FBuffer.reserve(2 * IoBlock);
      } catch (const std::bad_alloc&) {
        // The buffer grows again as it is used.
      }
    }
  }

 private:
  void Put(const char* data, std::size_t size) noexcept {
    if (size == 0 || FFailed) return;
    FLastPut = data[size - 1];
    if (!WriteAll(STDOUT_FILENO, data, size)) {
      ReportCannot("write output");
      FFailed = true;
    }
  }

  std::string FBuffer;
  char FLastPut = '\n';
  bool FFailed = false;
};

// ---- Conversion -------------------------------------------------------------------------

// Why a line or NAME was copied unconverted, and the byte where that lies when it is one.
struct TFailure {
  std::string_view Why;
  std::size_t Byte = std::string_view::npos;
};

// The one place where a line's or NAME's failure is told, as "punycode: <where>: <why>";
// a why of several lines is told a line at a time.
void Report(const char* unit, unsigned long long number, const TFailure& failure) {
  std::string_view why = failure.Why;
  for (;;) {
    const std::size_t stop = std::min(why.find('\n'), why.size());
    const int length = static_cast<int>(stop);
    if (failure.Byte == std::string_view::npos) {
      std::fprintf(stderr, "punycode: %s %llu: %.*s\n", unit, number, length, why.data());
    } else {
      std::fprintf(stderr, "punycode: %s %llu, byte %zu: %.*s\n", unit, number, failure.Byte + 1,
                   length, why.data());
    }
    if (stop == why.size()) return;
    why.remove_prefix(stop + 1);
  }
}

// A part of a valid UTF-8 line as it can be shown between quotes: the C0 and C1 controls
// and DEL as \xHH, so that no terminal acts on them, the invisible formatting characters
// (joiners, direction marks, soft hyphen, ...) as <U+HHHH>, so that the reader sees them,
// and the rest as it is.
std::string Shown(std::string_view text) {
  std::string shown;
  for (std::size_t j = 0; j < text.size();) {
    const auto byte = static_cast<unsigned char>(text[j]);
    char escape[16];
    if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
      ++j;
      continue;
    }
    std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - j);
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      c = c << 6 | (static_cast<unsigned char>(text[j + k]) & 0x3F);
    const bool invisible = (c >= 0x80 && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
                           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
                           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
    if (invisible) {
      std::snprintf(escape, sizeof escape, "<U+%04X>", static_cast<unsigned>(c));
      shown += escape;
    } else {
      shown.append(text.substr(j, length));
    }
    j += length;
  }
  return shown;
}

// A label as a message shows it: whole up to 40 bytes, else its start and "...", cut
// between two characters.
std::string Abridged(std::string_view text) {
  constexpr std::size_t Most = 40;
  if (text.size() <= Most) return Shown(text);
  std::size_t cut = Most;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return Shown(text.substr(0, cut)) + "...";
}

// The URL Standard's forbidden domain code points, which are all ASCII, by byte: this
// looks at every byte of every name.
constexpr std::array<bool, 256> ForbiddenInDomain = [] {
  std::array<bool, 256> forbidden{};
  for (unsigned c = 0; c < 0x20; ++c)
    forbidden[c] = true;
  for (const char c : std::string_view(" #%/:<>?@[\\]^|\x7F"))
    forbidden[static_cast<unsigned char>(c)] = true;
  return forbidden;
}();

bool IsForbiddenInDomain(unsigned char c) {
  return ForbiddenInDomain[c];
}

// Whether eight ASCII bytes are all letters, digits, "-" or ".", as nearly all bytes of a
// converted name are: each range test sets a byte's top bit when it lies in the range.
constexpr bool AllNameBytes(std::uint64_t word) {
  constexpr std::uint64_t Ones = 0x0101010101010101u;
  constexpr std::uint64_t Tops = 0x80 * Ones;
  if ((word & Tops) != 0) return false;
  const auto in = [word](std::uint64_t low, std::uint64_t high) {
    return (word + (0x80 - low) * Ones) & ~(word + (0x7F - high) * Ones) & Tops;
  };
  return (in('a', 'z') | in('0', '9') | in('-', '.')) == Tops;
}

std::size_t FindForbiddenInDomain(std::string_view text) {
  std::size_t j = 0;
  for (std::uint64_t word; j + 8 <= text.size(); j += 8) {
    std::memcpy(&word, text.data() + j, 8);
    if (!AllNameBytes(word)) break;
  }
  for (; j < text.size(); ++j)
    if (IsForbiddenInDomain(static_cast<unsigned char>(text[j]))) return j;
  return text.npos;
}

// "a space is not allowed in <where>", and so on for the other forbidden characters.
std::string NotAllowed(char c, std::string_view where) {
  std::string what;
  if (c == ' ') {
    what = "a space";
  } else if (c == '\t') {
    what = "a tab";
  } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
    char escape[32];
    std::snprintf(escape, sizeof escape, "a control character (\\x%02X)",
                  static_cast<unsigned char>(c));
    what = escape;
  } else {
    what = std::string{'"', c, '"'};
  }
  return what + " is not allowed in " + std::string(where);
}

// One line per label in error, 'label 2 "xn--a": P4: not valid Punycode', labels counted
// from 1 within text, then the errors of the whole name. A name of many labels in error
// gets the first few and a count, so that one line cannot flood the terminal.
void DescribeLabels(std::string& message, std::string_view text, TIdnaErrors errors,
                    const std::vector<TIdnaLabelError>& labels) {
  constexpr std::size_t MostLabels = 8;
  TIdnaErrors told = 0;
  for (std::size_t j = 0; j < labels.size(); ++j) {
    const TIdnaLabelError& label = labels[j];
    told |= label.Errors;
    if (j >= MostLabels) continue;
    if (!message.empty()) message += '\n';
    message += "label " + std::to_string(label.Index + 1) + " \"" +
               Abridged(text.substr(label.Offset, label.Length)) +
               "\": " + IdnaErrorText(label.Errors);
  }
  if (labels.size() > MostLabels) {
    message += "\nand " + std::to_string(labels.size() - MostLabels) + " more labels in error";
  }
  if (const TIdnaErrors rest = errors & ~told; rest != 0) {
    if (!message.empty()) message += '\n';
    message += IdnaErrorText(rest);
  }
}

// Where a URL's host lies: after "scheme://" and any user information up to the last "@",
// before a port, path, query or fragment. A line without a scheme starts with its host, so
// that "b\u00FCcher.example/path" is taken as people mean it.
struct THostSpan {
  bool Found = false;  // false: a scheme without "//", such as "mailto:"
  bool File = false;   // the file scheme, whose host may be empty
  std::size_t Start = 0;
  std::size_t Size = 0;
};

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

THostSpan FindUrlHost(std::string_view url) {
  THostSpan span;
  std::size_t start = 0;
  std::size_t j = 0;
  while (j < url.size() &&
         (IsAsciiAlpha(url[j]) || (j > 0 && ((url[j] >= '0' && url[j] <= '9') || url[j] == '+' ||
                                             url[j] == '-' || url[j] == '.')))) {
    ++j;
  }
  // "example.com:8080" is a host and a port, not a scheme.
  const bool scheme = j > 0 && j < url.size() && url[j] == ':' &&
                      !(j + 1 < url.size() && url[j + 1] >= '0' && url[j + 1] <= '9');
  if (scheme) {
    std::string name(url.substr(0, j));
    for (char& c : name)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    span.File = name == "file";
    start = j + 1;
    const auto slash = [&](std::size_t at) {
      return at < url.size() && (url[at] == '/' || url[at] == '\\');
    };
    // The special schemes but file take any number of slashes, none included, before the
    // host, as the URL Standard reads them; the others need "//".
    const bool special =
        name == "http" || name == "https" || name == "ws" || name == "wss" || name == "ftp";
    if (special) {
      while (slash(start))
        ++start;
    } else {
      if (!slash(start) || !slash(start + 1)) return span;
      start += 2;
    }
  }
  std::size_t end = start;
  while (end < url.size() && std::string_view("/?#\\").find(url[end]) == std::string_view::npos)
    ++end;
  const std::size_t at = url.substr(start, end - start).rfind('@');
  if (at != std::string_view::npos) start += at + 1;
  std::size_t stop = start;
  if (stop < end && url[stop] == '[') {
    while (stop < end && url[stop] != ']')
      ++stop;
    if (stop < end) ++stop;
  } else {
    while (stop < end && url[stop] != ':')
      ++stop;
  }
  span.Found = true;
  span.Start = start;
  span.Size = stop - start;
  return span;
}

// A hint for a line that is no domain name but holds one.
std::string_view LooksLike(std::string_view text) {
  if (text.find("://") != text.npos) return "looks like a URL: use --url";
  if (text.find('@') != text.npos) return "looks like an e-mail address: use --email";
  return {};
}

bool StartsWithAcePrefix(std::string_view text) {
  if (text.size() < AcePrefix.size()) return false;
  for (std::size_t j = 0; j < AcePrefix.size(); ++j) {
    const char c = text[j];
    if ((c >= 'A' && c <= 'Z' ? c + 0x20 : c) != AcePrefix[j]) return false;
  }
  return true;
}

constexpr TFailure OutOfMemory{"too long to convert"};

// Converts one line or NAME at a time, by mode. Its working buffer is kept from line to
// line, so that the steady state allocates nothing.
class TConverter {
 public:
  TConverter(const TSettings& settings, const TKnownNames* known)
      : FMode(settings.Mode),
        FRaw(settings.Raw),
        FStrict(settings.Strict),
        FInput(settings.Input),
        FIdna(settings.Idna),
        FIdna2008(settings.Idna2008),
        FIdna2008Options{settings.Idna2008Mode, /*MapFirst=*/false, /*AllFullStops=*/false},
        FMaxLine(settings.MaxLine),
        FExplain(settings.Explain) {
    std::snprintf(FTooLongText, sizeof FTooLongText, "longer than %zu bytes (see --max-line)",
                  FMaxLine);
    // --display keeps IDNA processing as browsers do it; --transitional still applies.
    FDisplay = settings.Strict ? StrictDisplayOptions : DefaultDisplayOptions;
    FDisplay.Idna.Transitional = settings.Idna.Transitional;
    FDisplay.KnownNames = known;
  }

  // After a converted line under --explain: each kept label and its reasons, one a line.
  std::string_view Explanation() const { return FExplanation; }
  // After a line that --display converted but found in error: reported, yet not copied.
  bool TakeDisplayError() {
    const bool failed = FFailed;
    FFailed = false;
    return failed;
  }

  // Appends the converted text to out and returns true; or leaves out as it was, returns
  // false, and Failure() says why.
  bool Convert(std::string& out, std::string_view text) {
    FNote.clear();
    if (text.size() > FMaxLine) return Fail(TooLong());
    const std::size_t start = out.size();
    bool converted = false;
    try {
      converted = ConvertByMode(out, text);
    } catch (const std::bad_alloc&) {
      converted = Fail(OutOfMemory);
    }
    if (!converted) out.resize(start);
    // After a long line, its room is given back.
    if (FCodePoints.capacity() > IoBlock) std::u32string().swap(FCodePoints);
    return converted;
  }

  const TFailure& Failure() const { return FFailure; }
  // What the last conversion that succeeded has to say all the same, or "".
  std::string_view Note() const { return FNote; }
  TFailure TooLong() const { return {FTooLongText}; }

 private:
  bool Fail(TFailure failure) {
    FFailure = failure;
    return false;
  }

  bool ConvertByMode(std::string& out, std::string_view text) {
    FExplanation.clear();
    const std::size_t invalid = FindInvalidUtf8(text);
    if (invalid != std::string_view::npos) return Fail({"not valid UTF-8", invalid});
    switch (FMode) {
      case cmDisplay:
        return Display(out, text);
      case cmSkeleton:
        out += Skeleton(text);
        return true;
      case cmToAscii:
      case cmToUnicode: {
        if (FInput == ikUrl) return ConvertUrl(out, text);
        if (FInput == ikEmail) return ConvertEmail(out, text);
        if (!FRaw) return Process(out, text);
        // The domain routines stop at a zero byte; the rest of the line must not be lost.
        const std::size_t zero = text.find('\0');
        if (zero != text.npos) return Fail({"zero byte in a name", zero});
        if (FMode == cmToUnicode) {
          AppendDomainToUnicodeUtf8(out, text);
          return true;
        }
        // From valid UTF-8 without zero bytes, the only label copied unconverted is one whose
        // encoding overflows, which -e reports too.
        AppendDomainToAsciiUtf8(out, text, FCopied);
        if (!FCopied.empty()) return Fail({PunycodeStatusName(pcOverflow)});
        return true;
      }
      case cmEncode:
      case cmDecode:
        if (StartsWithAcePrefix(text)) {
          FNote =
              "note: \"xn--\" marks an encoded label and is not part of Punycode text "
              "(-u converts whole labels)";
        }
        return FMode == cmEncode ? Encode(out, text) : Decode(out, text);
    }
    return true;
  }

  // IDNA2008 instead (--idna2008, --register): a name in error is reported in words.
  bool Process2008(std::string& out, std::string_view text) {
    TIdna2008Errors errors = 0;
    if (FMode == cmToAscii) {
      AppendIdna2008ToAscii(out, text, errors, FIdna2008Options);
    } else {
      AppendIdna2008ToUnicode(out, text, errors, FIdna2008Options);
    }
    if (errors == 0) return true;
    FMessage = Idna2008ErrorText(errors);
    if (const std::string_view hint = LooksLike(text); !hint.empty()) {
      FMessage += '\n';
      FMessage += hint;
    }
    return Fail({FMessage});
  }

  // One final full stop of the four is the root of a fully qualified name: checked without
  // it, written as "." after the rest.
  static std::size_t RootLength(std::string_view text) {
    for (const std::string_view stop : {".", "\u3002", "\uFF0E", "\uFF61"}) {
      if (text.size() > stop.size() && text.substr(text.size() - stop.size()) == stop) {
        return stop.size();
      }
    }
    return 0;
  }

  // IDNA processing, then the URL Standard's forbidden domain code points; a name in error
  // is reported label by label in words.
  bool Process(std::string& out, std::string_view text) {
    if (FIdna2008) return Process2008(out, text);
    const std::size_t root = FStrict ? RootLength(text) : 0;
    const std::string_view name = text.substr(0, text.size() - root);
    const std::size_t start = out.size();
    TIdnaErrors errors = 0;
    if (FMode == cmToAscii) {
      AppendIdnaToAscii(out, name, errors, FLabels, FIdna);
    } else {
      AppendIdnaToUnicode(out, name, errors, FLabels, FIdna);
    }
    FMessage.clear();
    if (errors != 0) {
      DescribeLabels(FMessage, name, errors, FLabels);
    } else if (const std::size_t forbidden =
                   FindForbiddenInDomain(std::string_view(out).substr(start));
               forbidden != std::string_view::npos) {
      FMessage = NotAllowed(out[start + forbidden], "a domain name");
    } else {
      if (root > 0) out += '.';
      return true;
    }
    if (const std::string_view hint = LooksLike(text); !hint.empty()) {
      FMessage += '\n';
      FMessage += hint;
    }
    return Fail({FMessage});
  }

  // Only the host is converted; every other byte stays.
  bool ConvertUrl(std::string& out, std::string_view text) {
    const THostSpan span = FindUrlHost(text);
    if (!span.Found || (span.Size == 0 && !span.File)) return Fail({"no host in this URL"});
    const std::string_view host = text.substr(span.Start, span.Size);
    out.append(text.substr(0, span.Start));
    if (!host.empty()) {
      bool valid = false;
      out += FMode == cmToAscii ? UrlHostToAscii(host, valid) : UrlHostToUnicode(host, valid);
      if (!valid) return Fail({DescribeHost(host)});
    }
    out.append(text.substr(span.Start + span.Size));
    return true;
  }

  // Why the host parser failed a host, found again on this path of failures only.
  const std::string& DescribeHost(std::string_view host) {
    FMessage = "host \"" + Abridged(host) + "\": ";
    if (host.front() == '[') {
      FMessage += "not a valid IPv6 address";
      return FMessage;
    }
    if (host.find('%') != host.npos) {
      FMessage += "not a valid host once percent-decoded";
      return FMessage;
    }
    TIdnaErrors errors = 0;
    const std::string ascii = IdnaToAscii(host, errors, FLabels);
    if (errors != 0) {
      FMessage.clear();
      DescribeLabels(FMessage, host, errors, FLabels);
    } else if (const std::size_t forbidden = FindForbiddenInDomain(ascii);
               forbidden != std::string::npos) {
      FMessage += NotAllowed(ascii[forbidden], "a host");
    } else if (ascii.empty()) {
      FMessage += "empty once mapped";
    } else {
      FMessage += "not a valid IPv4 address";
    }
    return FMessage;
  }

  // The domain after the last "@" is converted, the local part kept; one that needs
  // SMTPUTF8 is converted and noted.
  bool ConvertEmail(std::string& out, std::string_view text) {
    TIdnaErrors errors = 0;
    out += FMode == cmToAscii ? EmailToAscii(text, errors) : EmailToUnicode(text, errors);
    if ((errors & ~TIdnaErrors{ieSmtpUtf8}) == 0) {
      if (errors != 0) FNote = "note: " + IdnaErrorText(errors);
      return true;
    }
    FMessage.clear();
    if ((errors & ieLocalPart) != 0) FMessage = IdnaErrorText(ieLocalPart);
    const std::size_t at = text.rfind('@');
    const TIdnaErrors domainErrors = errors & ~TIdnaErrors{ieLocalPart | ieSmtpUtf8};
    if (domainErrors != 0 && at != text.npos) {
      // The domain's labels, found again on this path of failures only.
      const std::string_view domain = text.substr(at + 1);
      TIdnaErrors again = 0;
      if (FMode == cmToAscii) {
        (void)IdnaToAscii(domain, again, FLabels, StrictIdnaOptions);
      } else {
        (void)IdnaToUnicode(domain, again, FLabels, StrictIdnaOptions);
      }
      DescribeLabels(FMessage, domain, domainErrors, FLabels);
    }
    return Fail({FMessage});
  }

  // The display form; a name in error goes out in its ASCII form and is reported as -u
  // reports it.
  bool Display(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    TDisplayReasons reasons = 0;
    AppendIdnaToDisplay(out, text, reasons, FDisplay);
    if ((reasons & drIdnaError) != 0) {
      TIdnaErrors errors = 0;
      (void)IdnaToUnicode(text, errors, FLabels, FDisplay.Idna);
      FMessage.clear();
      DescribeLabels(FMessage, text, errors, FLabels);
      FFailure = {FMessage};
      FFailed = true;
      return true;
    }
    if (FExplain && reasons != 0) Explain(std::string_view(out).substr(start), text);
    return true;
  }

  void Explain(std::string_view shown, std::string_view text) {
    const std::vector<TDisplayReasons> labels = DisplayLabelReasons(text, FDisplay);
    std::size_t begin = 0;
    for (const TDisplayReasons reasons : labels) {
      std::size_t end = shown.find('.', begin);
      if (end == std::string_view::npos) end = shown.size();
      if (reasons != 0) {
        FExplanation.append(shown.substr(begin, end - begin));
        FExplanation += ": ";
        FExplanation += DisplayReasonText(reasons);
        FExplanation += '\n';
      }
      begin = end + 1;
      if (begin > shown.size()) break;
    }
  }

  // A label that cannot have the memory of its linear path is reported as one that memory
  // cannot hold, never left to a quadratic loop.
  static TFailure StatusFailure(TPunycodeStatus status) {
    return status == pcNoMemory ? OutOfMemory : TFailure{PunycodeStatusName(status)};
  }

  bool Encode(std::string& out, std::string_view text) {
    FCodePoints.clear();
    AppendUtf8ToUtf32(FCodePoints, text);  // valid UTF-8 here: nothing is replaced
    // The codec's lengths are 32-bit.
    if (FCodePoints.size() > 0xFFFFFFFFu) return Fail({PunycodeStatusName(pcOverflow)});
    const auto length = static_cast<std::uint32_t>(FCodePoints.size());
    std::uint32_t size = 0;
    TPunycodeStatus status = PunycodeEncode(length, FCodePoints.data(), size);
    if (status == pcSuccess) {
      const std::size_t start = out.size();
      out.resize(start + size);
      status = PunycodeEncode(length, FCodePoints.data(), size, out.data() + start);
    }
    return status == pcSuccess || Fail(StatusFailure(status));
  }

  bool Decode(std::string& out, std::string_view text) {
    if (text.size() > 0xFFFFFFFFu) return Fail({PunycodeStatusName(pcOverflow)});
    // Every code point takes at least one char of text: one call validates and decodes.
    FCodePoints.resize(text.size());
    auto count = static_cast<std::uint32_t>(text.size());
    const TPunycodeStatus status = PunycodeDecode(count, text.data(), count, FCodePoints.data());
    if (status != pcSuccess) return Fail(StatusFailure(status));
    AppendUtf32ToUtf8(out, std::u32string_view(FCodePoints.data(), count));
    return true;
  }

  TMode FMode;
  bool FRaw;
  bool FStrict;
  TInputKind FInput;
  TIdnaOptions FIdna;
  bool FIdna2008;
  TIdna2008Options FIdna2008Options;
  std::size_t FMaxLine;
  bool FExplain;
  TDisplayOptions FDisplay;
  std::string FExplanation;
  bool FFailed = false;
  char FTooLongText[64];
  std::string FMessage;  // the failure's text when a name is in error
  std::string FNote;
  std::vector<TIdnaLabelError> FLabels;
  TFailure FFailure;
  std::u32string FCodePoints;
  std::vector<TCopiedLabel> FCopied;  // reused, so that a line allocates nothing
};

// Lines and NAMEs through the converter into the output; keeps the count of lines and
// whether everything was converted.
class TFilter {
 public:
  TFilter(const TSettings& settings, const TKnownNames* known)
      : FConverter(settings, known),
        FLineBuffered(settings.LineBuffered),
        FMaxLine(settings.MaxLine) {}

  TOutput& Output() { return FOutput; }
  std::size_t MaxLine() const { return FMaxLine; }
  bool Succeeded() const { return FAllConverted && !FOutput.Failed(); }
  TFailure TooLong() const { return FConverter.TooLong(); }

  // One line or NAME, then the ending it goes out with; what cannot be converted is
  // reported and copied unchanged.
  void Convert(const char* unit, unsigned long long number, std::string_view text,
               std::string_view ending) {
    if (!FConverter.Convert(FOutput.Buffer(), text)) {
      Fail(unit, number, FConverter.Failure());
      FOutput.Copy(text);
    } else if (FConverter.TakeDisplayError()) {
      Fail(unit, number, FConverter.Failure());
    } else {
      if (!FConverter.Note().empty()) Report(unit, number, {FConverter.Note()});
      for (std::string_view rest = FConverter.Explanation(); !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        std::fprintf(stderr, "punycode: %s %llu: %.*s\n", unit, number,
                     static_cast<int>(line.size()), line.data());
        rest.remove_prefix(std::min(rest.size(), end + 1));
      }
    }
    FOutput.Copy(ending);
    FOutput.LineDone(FLineBuffered);
  }
  void ConvertName(unsigned long long number, std::string_view name) {
    // Standard input may end without a line feed; a NAME after it still gets its own line.
    if (!FOutput.AtLineStart()) FOutput.Copy("\n");
    Convert("name", number, name, "\n");
  }
  void ConvertLine(std::string_view line, std::string_view ending) {
    Convert("line", ++FLineNumber, line, ending);
  }
  // A line that the reader copies as it streams, without holding it whole.
  void StreamLine(const TFailure& failure) { Fail("line", ++FLineNumber, failure); }
  void StreamLineDone() { FOutput.LineDone(FLineBuffered); }
  void InputFailed() { FAllConverted = false; }

 private:
  void Fail(const char* unit, unsigned long long number, const TFailure& failure) {
    Report(unit, number, failure);
    FAllConverted = false;
  }

  TConverter FConverter;
  TOutput FOutput;
  bool FLineBuffered;
  std::size_t FMaxLine;
  unsigned long long FLineNumber = 0;
  bool FAllConverted = true;
};

// Standard input's bytes, in one block that grows to hold the longest line it must hold
// whole, and no further. realloc, not a vector: a large block grows without copying the
// line, and when memory runs out the line is copied through instead of the run ending.
class TInputBuffer {
 public:
  TInputBuffer() = default;
  TInputBuffer(const TInputBuffer&) = delete;
  TInputBuffer& operator=(const TInputBuffer&) = delete;
  ~TInputBuffer() { std::free(FData); }

  char* Data() const { return FData; }
  std::size_t Capacity() const { return FCapacity; }
  // Sets the capacity, keeping the first min(capacity, old capacity) bytes; false (and the
  // buffer as it was) when memory cannot be had.
  bool Resize(std::size_t capacity) noexcept {
    void* block = std::realloc(FData, capacity);
    if (block == nullptr) return false;
    FData = static_cast<char*>(block);
    FCapacity = capacity;
    return true;
  }

 private:
  char* FData = nullptr;
  std::size_t FCapacity = 0;
};

// Standard input, line by line. Each line goes out with the ending it came with; a carriage
// return is part of the ending when it stands before the line feed or at the very end of
// the input. Every byte is searched for a line feed once and moved at most once (held
// lines move to the front of the buffer only when a line has ended before them), so the
// time is linear however the input arrives. A line found longer than the limit is
// reported and copied through as it comes, and so is one that memory cannot hold.
void ConvertStream(TFilter& filter, TInputBuffer& buffer) {
  constexpr std::size_t MinRead = IoBlock / 2;
  // A line at the limit, its "\r\n", and one more read.
  const std::size_t mostHeld = std::max(2 * IoBlock, filter.MaxLine() + 2 + IoBlock);
  if (buffer.Capacity() == 0 && !buffer.Resize(2 * IoBlock)) throw std::bad_alloc();
  TOutput& output = filter.Output();
  std::size_t begin = 0;    // the first byte not yet converted or copied
  std::size_t scanned = 0;  // no line feed in [begin, scanned)
  std::size_t end = 0;
  bool copying = false;  // within a line that goes out as it comes
  bool atEnd = false;
  // Once output fails there is no point in reading on.
  while (!output.Failed()) {
    char* data = buffer.Data();
    if (copying) {
      const void* found = std::memchr(data + begin, '\n', end - begin);
      const std::size_t stop =
          found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) + 1
                           : end;
      output.Copy(std::string_view(data + begin, stop - begin));
      begin = scanned = stop;
      if (found != nullptr) {
        copying = false;
        filter.StreamLineDone();
        continue;
      }
    } else {
      const void* found = std::memchr(data + scanned, '\n', end - scanned);
      if (found != nullptr) {
        const auto feed = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        std::size_t stop = feed;
        if (stop > begin && data[stop - 1] == '\r') --stop;
        filter.ConvertLine(std::string_view(data + begin, stop - begin),
                           std::string_view(data + stop, feed + 1 - stop));
        begin = scanned = feed + 1;
        continue;
      }
      scanned = end;
      // Longer than the limit whatever ending follows.
      if (end - begin > filter.MaxLine() + 1) {
        filter.StreamLine(filter.TooLong());
        copying = true;
        continue;
      }
    }
    if (atEnd) {
      if (!copying && begin < end) {
        std::size_t stop = end;
        if (data[stop - 1] == '\r') --stop;
        filter.ConvertLine(std::string_view(data + begin, stop - begin),
                           std::string_view(data + stop, end - stop));
      }
      break;
    }
    if (buffer.Capacity() - end < MinRead) {
      if (begin > 0) {
        std::memmove(data, data + begin, end - begin);
        end -= begin;
        scanned -= begin;
        begin = 0;
        // A long line's room is given back once it has gone.
        if (buffer.Capacity() > 4 * IoBlock && end < IoBlock) (void)buffer.Resize(2 * IoBlock);
      }
      if (buffer.Capacity() - end < MinRead) {
        const std::size_t wanted =
            std::min(mostHeld, std::max(end + MinRead, buffer.Capacity() + buffer.Capacity() / 2));
        if (wanted - end < MinRead || !buffer.Resize(wanted)) {
          filter.StreamLine(OutOfMemory);
          copying = true;
          continue;
        }
      }
      data = buffer.Data();
    }
    // Whatever has been converted goes out before the read can wait, so that a program
    // that writes a line and waits for the answer gets it.
    if (!output.Buffer().empty() && !InputPending(STDIN_FILENO)) output.Flush();
    const ssize_t got = ReadSome(STDIN_FILENO, data + end, buffer.Capacity() - end);
    if (got < 0) {
      // What was read still goes out; the input simply ends here.
      ReportCannot("read input");
      filter.InputFailed();
      atEnd = true;
      continue;
    }
    if (got == 0) atEnd = true;
    end += static_cast<std::size_t>(got);
  }
  output.Flush();
}

int UsageError(std::string_view what) {
  std::fprintf(stderr, "punycode: %.*s (try 'punycode --help')\n", static_cast<int>(what.size()),
               what.data());
  return esUsage;
}

// --help and --version: written whole, or the failure said.
int Print(std::string_view text) {
  if (WriteAll(STDOUT_FILENO, text.data(), text.size())) return esSuccess;
  ReportCannot("write output");
  return esCopied;
}

int Run(int argc, char** argv) {
  TSettings settings;
  if (const std::string error = ParseArguments(argc, argv, settings); !error.empty()) {
    return UsageError(error);
  }
  if (settings.Help) return Print(HelpText());
  if ((settings.IdnaOptionGiven || settings.Raw) &&
      (settings.Mode == cmEncode || settings.Mode == cmDecode || settings.Mode == cmSkeleton)) {
    return UsageError("--strict, --transitional and --raw go with -a, -u and --display");
  }
  if (settings.Mode == cmDisplay && settings.Raw) {
    return UsageError("--display needs IDNA processing, which --raw leaves out");
  }
  if ((settings.Explain || !settings.KnownFile.empty()) && settings.Mode != cmDisplay) {
    return UsageError("--explain and --known go with --display");
  }
  if (settings.Idna2008 && settings.Mode != cmToAscii && settings.Mode != cmToUnicode) {
    return UsageError("--idna2008 and --register go with -a and -u");
  }
  if (settings.Idna2008 && (settings.IdnaOptionGiven || settings.Raw || settings.Input != ikName)) {
    return UsageError(
        "--idna2008 and --register leave out --strict, --transitional, --raw, --url and "
        "--email");
  }
  if (settings.IdnaOptionGiven && settings.Raw) {
    return UsageError("--strict and --transitional choose IDNA processing, which --raw leaves out");
  }
  if (settings.Input != ikName) {
    if (settings.Mode == cmEncode || settings.Mode == cmDecode) {
      return UsageError("--url and --email go with -a and -u");
    }
    if (settings.IdnaOptionGiven || settings.Raw) {
      return UsageError(
          "--url and --email have rules of their own: no --strict, --transitional "
          "or --raw");
    }
  }
  if (settings.Version) return Print("punycode " PUNYCODE_VERSION_STRING "\n");
  // A person typing names wants each answer at once.
  if (::isatty(STDIN_FILENO)) settings.LineBuffered = true;

  std::unique_ptr<TKnownNames> known;
  if (!settings.KnownFile.empty()) {
    const std::string path(settings.KnownFile);
    std::ifstream file(path);
    std::vector<std::string> names;
    std::string line;
    while (file && std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) names.push_back(line);
    }
    if (!file.eof()) {
      std::fprintf(stderr, "punycode: cannot read '%s'\n", Printable(path).c_str());
      return esUsage;
    }
    known = std::make_unique<TKnownNames>(names);
  }
  TFilter filter(settings, known.get());
  TInputBuffer input;
  if (settings.Names.empty()) {
    ConvertStream(filter, input);
  } else {
    unsigned long long number = 0;
    for (const std::string_view name : settings.Names) {
      ++number;
      if (filter.Output().Failed()) break;
      if (name == "-") {
        ConvertStream(filter, input);
      } else {
        filter.ConvertName(number, name);
      }
    }
    filter.Output().Flush();
  }
  return filter.Succeeded() ? esSuccess : esCopied;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Only the fixed buffers can end here; the lines converted so far have gone out.
    std::fputs("punycode: out of memory\n", stderr);
    return esCopied;
  }
}
