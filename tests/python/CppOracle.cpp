// The C++ routines as a program, for the Python tests to compare with: the form ("ascii" or
// "unicode") and the C interface's flag bits as arguments; on stdin records "<length>\n<bytes>",
// on stdout "<error bits> <length>\n<bytes>" for each.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include <punycode/PunyCode.h>
#include <punycode/PunyCodeC.h>

int main(int argc, char** argv) {
  using namespace PunyCode;
  if (argc != 3) {
    std::cerr << "usage: PunyCodeCppOracle ascii|unicode FLAGS\n";
    return 2;
  }
  const bool toAscii = std::string(argv[1]) == "ascii";
  const auto flags = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const TIdnaOptions options{.CheckHyphens = (flags & pfCheckHyphens) != 0,
                             .CheckBidi = (flags & pfCheckBidi) != 0,
                             .CheckJoiners = (flags & pfCheckJoiners) != 0,
                             .UseStd3AsciiRules = (flags & pfStd3Rules) != 0,
                             .Transitional = (flags & pfTransitional) != 0,
                             .VerifyDnsLength = (flags & pfVerifyDnsLength) != 0,
                             .IgnoreInvalidPunycode = (flags & pfIgnoreInvalidPunycode) != 0};
  std::size_t length = 0;
  while (std::cin >> length) {
    std::cin.get();
    std::string name(length, '\0');
    std::cin.read(name.data(), static_cast<std::streamsize>(length));
    TIdnaErrors errors = 0;
    const std::string result =
        toAscii ? IdnaToAscii(name, errors, options) : IdnaToUnicode(name, errors, options);
    std::cout << errors << ' ' << result.size() << '\n' << result;
  }
  return std::cout.good() ? 0 : 1;
}
