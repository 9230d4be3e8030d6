// URL hosts: IPv4 and IPv6 forms, percent-encoding, the forbidden code points, IDNA failures.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;

struct THostCase {
  std::string_view Host;
  std::string_view Ascii;  // "" where the host fails
};

const THostCase ValidHosts[] = {
    {"example.com", "example.com"},
    {"EXAMPLE.Com", "example.com"},
    {"B\u00FCcher.example", "xn--bcher-kva.example"},
    {"xn--bcher-kva.example", "xn--bcher-kva.example"},
    {"fa\u00DF.de", "xn--fa-hia.de"},  // not transitional
    {"a\u3002b\uFF0Ec", "a.b.c"},      // the other full stops
    {"a_b.example", "a_b.example"},    // no STD3 rules in URLs
    {"09.example", "09.example"},
    {"a.b.c.1e", "a.b.c.1e"},  // "1e" is no number in any radix
    {"example.com.", "example.com."},
    // Percent-encoded bytes are decoded first.
    {"B%C3%BCcher.example", "xn--bcher-kva.example"},
    {"%41%42.com", "ab.com"},
    {"%F0%9F%92%A9.la", "xn--ls8h.la"},
    {"%31%32%37.1", "127.0.0.1"},
    // IPv4: one to four parts, decimal, octal and hexadecimal, the last filling the rest.
    {"127.0.0.1", "127.0.0.1"},
    {"0x7f.1", "127.0.0.1"},
    {"127.1", "127.0.0.1"},
    {"4294967295", "255.255.255.255"},
    {"0300.0250.0.1", "192.168.0.1"},
    {"0XC0.0xa8.0x0.0x1", "192.168.0.1"},
    {"192.168.257", "192.168.1.1"},
    {"127.0.0.1.", "127.0.0.1"},
    {"0x", "0.0.0.0"},
    {"00000000000000000000000000000001", "0.0.0.1"},
    {"\uFF10\uFF58\uFF17\uFF26.1", "127.0.0.1"},  // full-width forms map to ASCII first
    // IPv6: the canonical compressed form.
    {"[::1]", "[::1]"},
    {"[0:0::1]", "[::1]"},
    {"[::]", "[::]"},
    {"[0:0:0:0:0:0:0:0]", "[::]"},
    {"[2001:DB8::]", "[2001:db8::]"},
    {"[1:2:3:4:5:6:7:8]", "[1:2:3:4:5:6:7:8]"},
    {"[1:0:2:3:4:5:6:7]", "[1:0:2:3:4:5:6:7]"},  // one zero piece stays
    {"[1:0:0:2:0:0:0:3]", "[1:0:0:2::3]"},       // the longest run
    {"[1:0:0:0:2:0:0:0]", "[1::2:0:0:0]"},       // the first of two equal runs
    {"[0001:0db8:0000:0000:0000:0000:0000:00ff]", "[1:db8::ff]"},
    {"[::ffff:192.168.0.1]", "[::ffff:c0a8:1]"},
    {"[1:2:3:4:5:6:1.2.3.4]", "[1:2:3:4:5:6:102:304]"},
};

const std::string_view InvalidHosts[] = {
    "",
    // IPv4 that fails, once the host ends in a number.
    "1.2.3.4.5",
    "1.2.3.09",
    "256.0.0.1",
    "192.168.0.256",
    "4294967296",
    "0x100000000",
    "1..2",
    "example.09",
    "example.0x1",
    "99999999999999999999999",
    // IPv6 that fails.
    "[1:2:3:4:5:6:7:8:9]",
    "[::1",
    "[]",
    "[:1]",
    "[1:]",
    "[1::2::3]",
    "[12345::]",
    "[::g]",
    "[1:2:3:4:5:6:7]",
    "[::1.2.3]",
    "[::1.2.3.4.5]",
    "[::192.168.0.01]",
    "[::256.0.0.1]",
    "[1:2:3:4:5:6:7:1.2.3.4]",
    "[::1]x",
    // The forbidden domain code points, as they stand, percent-encoded or mapped to them.
    "a b.example",
    "a/b",
    "a:b",
    "user@example.com",
    "a%b",
    "a%zzb",
    "%2F.example",
    "a%00b",
    "a<b",
    "a#b",
    "a?b",
    "a\\b",
    "a^b",
    "a|b",
    "a\tb",
    "exa\x7Fmple",
    "a\uFF05b",  // full-width percent maps to "%"
    // What IDNA fails.
    "\xFF.example",
    "%FF.example",
    "xn--999999999a.example",
    "xn--a.example",  // decodes to a control character
    "xn--",
    "%C2%AD",  // a soft hyphen alone maps to nothing: an empty host
    "a\u200Cb.example",
    "\u0301a.example",
};

TEST(UrlHost, ValidHostsSerialiseAsTheUrlStandardWritesThem) {
  for (const THostCase& test : ValidHosts) {
    bool valid = false;
    EXPECT_EQ(UrlHostToAscii(test.Host, valid), test.Ascii) << test.Host;
    EXPECT_TRUE(valid) << test.Host;
  }
}

TEST(UrlHost, ValidOutputIsItsOwnHost) {
  for (const THostCase& test : ValidHosts) {
    bool valid = false;
    EXPECT_EQ(UrlHostToAscii(test.Ascii, valid), test.Ascii);
    EXPECT_TRUE(valid) << test.Ascii;
  }
}

TEST(UrlHost, InvalidHostsFailWithAnEmptyResult) {
  for (const std::string_view host : InvalidHosts) {
    bool valid = true;
    EXPECT_EQ(UrlHostToAscii(host, valid), "") << host;
    EXPECT_FALSE(valid) << host;
    valid = true;
    EXPECT_EQ(UrlHostToUnicode(host, valid), "") << host;
    EXPECT_FALSE(valid) << host;
  }
}

TEST(UrlHost, ToUnicodeShowsNamesAndWritesAddressesAsToAscii) {
  const THostCase cases[] = {
      {"xn--bcher-kva.example", "b\u00FCcher.example"},
      {"B%C3%BCcher.EXAMPLE", "b\u00FCcher.example"},
      {"XN--LS8H.la", "\U0001F4A9.la"},
      {"0x7f.1", "127.0.0.1"},
      {"[0:0::1]", "[::1]"},
  };
  for (const THostCase& test : cases) {
    bool valid = false;
    EXPECT_EQ(UrlHostToUnicode(test.Host, valid), test.Ascii) << test.Host;
    EXPECT_TRUE(valid) << test.Host;
  }
}

TEST(UrlHost, LongHostsArePercentDecodedWhole) {
  std::string encoded;
  std::string decoded;
  for (int j = 0; j < 200; ++j) {
    encoded += "%C3%BC";
    decoded += "\u00FC";
  }
  bool valid = false;
  TIdnaErrors errors = 0;
  EXPECT_EQ(UrlHostToAscii(encoded + ".example", valid), IdnaToAscii(decoded + ".example", errors));
  EXPECT_TRUE(valid);
}

}  // namespace
