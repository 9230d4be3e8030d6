// The C++ routines as a program, for the Python tests to compare with: the form ("ascii",
// "unicode", "display", "idna2008-ascii" or "idna2008-unicode"), the C interface's flag bits
// and, for the IDNA2008 forms, the mode ("registration" or "lookup") as arguments; on stdin
// records "<length>\n<bytes>", on stdout "<error or reason bits> <length>\n<bytes>" for each.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include <punycode/PunyCode.h>
#include <punycode/PunyCodeC.h>

int main(int argc, char** argv) {
  using namespace PunyCode;
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: PunyCodeCppOracle ascii|unicode|display|idna2008-ascii|idna2008-unicode"
                 " FLAGS [registration|lookup]\n";
    return 2;
  }
  const std::string form = argv[1];
  const auto flags = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const TIdnaOptions options{.CheckHyphens = (flags & pfCheckHyphens) != 0,
                             .CheckBidi = (flags & pfCheckBidi) != 0,
                             .CheckJoiners = (flags & pfCheckJoiners) != 0,
                             .UseStd3AsciiRules = (flags & pfStd3Rules) != 0,
                             .Transitional = (flags & pfTransitional) != 0,
                             .VerifyDnsLength = (flags & pfVerifyDnsLength) != 0,
                             .IgnoreInvalidPunycode = (flags & pfIgnoreInvalidPunycode) != 0};
  TDisplayOptions display =
      (flags & pfStrictDisplay) != 0 ? StrictDisplayOptions : DefaultDisplayOptions;
  display.Idna = options;
  const TIdna2008Options idna2008{
      .Mode = argc == 4 && std::string(argv[3]) == "lookup" ? imLookup : imRegistration,
      .MapFirst = (flags & pfMapFirst) != 0,
      .AllFullStops = (flags & pfAllFullStops) != 0};
  std::size_t length = 0;
  while (std::cin >> length) {
    std::cin.get();
    std::string name(length, '\0');
    std::cin.read(name.data(), static_cast<std::streamsize>(length));
    std::uint32_t bits = 0;
    std::string result;
    if (form == "ascii") {
      result = IdnaToAscii(name, bits, options);
    } else if (form == "unicode") {
      result = IdnaToUnicode(name, bits, options);
    } else if (form == "display") {
      result = IdnaToDisplay(name, bits, display);
    } else if (form == "idna2008-ascii") {
      result = Idna2008ToAscii(name, bits, idna2008);
    } else {
      result = Idna2008ToUnicode(name, bits, idna2008);
    }
    std::cout << bits << ' ' << result.size() << '\n' << result;
  }
  return std::cout.good() ? 0 : 1;
}
