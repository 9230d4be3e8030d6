// The host parser allocates no more than IDNA's own result on hosts of up to 253 bytes:
// every allocation of this test program is counted.
#include <gtest/gtest.h>

#include <string>

#include <punycode/PunyCode.h>
#include "AllocationCounter.h"

namespace {

using namespace PunyCode;

struct THost {
  std::string Host;
  std::string Decoded;  // the same name without percent-encoding, or "" for an address
};

TEST(UrlAllocation, HostsOfUpTo253BytesAllocateOnlyTheirResult) {
  std::string encoded;
  std::string decoded;
  while (encoded.size() + 8 <= 253) {
    encoded += "%C3%BC.a";
    decoded += "\u00FC.a";
  }
  const THost hosts[] = {
      {"www.example.com", "www.example.com"},
      {"B\u00FCcher.Example", "B\u00FCcher.Example"},
      {"B%C3%BCcher.example", "B\u00FCcher.example"},
      {encoded, decoded},
      {"a b.example", "a b.example"},
      {"0x7f.1", ""},
      {"4294967295", ""},
      {"1.2.3.4.5", ""},
      {"[::1]", ""},
      {"[2001:db8:85a3:8d3:1319:8a2e:370:7348]", ""},
      {"[::ffff:192.168.0.1]", ""},
  };
  for (const THost& host : hosts) {
    ASSERT_LE(host.Host.size(), 253u);
    // A name costs what IDNA's result costs, an address one block at most.
    long allowed = 1;
    if (!host.Decoded.empty()) {
      TIdnaErrors errors = 0;
      const long before = PunyCodeTest::Allocations();
      (void)IdnaToAscii(host.Decoded, errors);
      allowed = PunyCodeTest::Allocations() - before;
    }
    bool valid = false;
    const long before = PunyCodeTest::Allocations();
    (void)UrlHostToAscii(host.Host, valid);
    EXPECT_LE(PunyCodeTest::Allocations() - before, allowed) << host.Host;
  }
}

}  // namespace
