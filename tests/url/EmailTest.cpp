// E-mail addresses: the domain after the last "@" converted, the local part kept and judged.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <punycode/PunyCode.h>

namespace {

using namespace PunyCode;

struct TEmailCase {
  std::string_view Address;
  std::string_view Ascii;
  TIdnaErrors Errors;
};

const TEmailCase Addresses[] = {
    {"user@b\u00FCcher.example", "user@xn--bcher-kva.example", 0},
    {"User.Name+tag@B\u00FCcher.EXAMPLE", "User.Name+tag@xn--bcher-kva.example", 0},
    {"!#$%&'*+-/=?^_`{|}~@example.com", "!#$%&'*+-/=?^_`{|}~@example.com", 0},
    // Quoted local parts may hold "@", spaces and escaped quotes.
    {"\"a@b\"@b\u00FCcher.example", "\"a@b\"@xn--bcher-kva.example", 0},
    {"\"a b\"@example.com", "\"a b\"@example.com", 0},
    {"\"a\\\"b\"@example.com", "\"a\\\"b\"@example.com", 0},
    {"\"\"@example.com", "\"\"@example.com", 0},
    // The domain is after the last "@"; what stands before it is not a local part.
    {"a@b@b\u00FCcher.example", "a@b@xn--bcher-kva.example", ieLocalPart},
    {"@example.com", "@example.com", ieLocalPart},
    {"a..b@example.com", "a..b@example.com", ieLocalPart},
    {".a@example.com", ".a@example.com", ieLocalPart},
    {"a.@example.com", "a.@example.com", ieLocalPart},
    {"a b@example.com", "a b@example.com", ieLocalPart},
    {"\"a\"b\"@example.com", "\"a\"b\"@example.com", ieLocalPart},
    {"\"a\\\"@example.com", "\"a\\\"@example.com", ieLocalPart},
    {"\"unclosed@example.com", "\"unclosed@example.com", ieLocalPart},
    {"a\xFF@example.com", "a\xFF@example.com", ieLocalPart},
    {"nobody", "nobody", ieLocalPart},
    // A local part beyond ASCII needs SMTPUTF8, and is converted all the same.
    {"j\u00F6rg@b\u00FCcher.example", "j\u00F6rg@xn--bcher-kva.example", ieSmtpUtf8},
    {"\"j\u00F6rg h\"@example.com", "\"j\u00F6rg h\"@example.com", ieSmtpUtf8},
    // The domain is a host name, as a mail system looks it up.
    {"user@[192.0.2.1]", "user@[192.0.2.1]", 0},
    {"user@[IPv6:2001:db8::1]", "user@[IPv6:2001:db8::1]", 0},
    {"user@a_b.example", "user@a_b.example", ieU1},
    {"user@-a.example", "user@-a.example", ieV3},
    {"user@xn--999999999a.example", "user@xn--999999999a.example", ieP4},
    {"user@", "user@", ieA4_1 | ieA4_2},  // an empty domain
    {"user@example..com", "user@example..com", ieA4_2},
    {"@", "@", ieLocalPart | ieA4_1 | ieA4_2},
};

TEST(Email, TheDomainIsConvertedAndTheLocalPartKept) {
  for (const TEmailCase& test : Addresses) {
    TIdnaErrors errors = ieB1;
    EXPECT_EQ(EmailToAscii(test.Address, errors), test.Ascii) << test.Address;
    EXPECT_EQ(IdnaErrorText(errors), IdnaErrorText(test.Errors)) << test.Address;
  }
}

TEST(Email, ToUnicodeDecodesTheDomainOnly) {
  const TEmailCase cases[] = {
      {"user@xn--bcher-kva.example", "user@b\u00FCcher.example", 0},
      {"xn--bcher-kva@XN--BCHER-KVA.example", "xn--bcher-kva@b\u00FCcher.example", 0},
      {"j\u00F6rg@xn--bcher-kva.example", "j\u00F6rg@b\u00FCcher.example", ieSmtpUtf8},
      {"a@b@xn--999999999a.example", "a@b@xn--999999999a.example", ieLocalPart | ieP4},
  };
  for (const TEmailCase& test : cases) {
    TIdnaErrors errors = 0;
    EXPECT_EQ(EmailToUnicode(test.Address, errors), test.Ascii) << test.Address;
    EXPECT_EQ(IdnaErrorText(errors), IdnaErrorText(test.Errors)) << test.Address;
  }
}

TEST(Email, ALocalPartOfUpTo64BytesIsAccepted) {
  TIdnaErrors errors = 0;
  (void)EmailToAscii(std::string(64, 'a') + "@example.com", errors);
  EXPECT_EQ(errors, 0u);
  (void)EmailToAscii(std::string(65, 'a') + "@example.com", errors);
  EXPECT_EQ(errors, TIdnaErrors{ieLocalPart});
}

}  // namespace
