/* The C interface from a C99 program: each routine's results, the buffer convention with
 * canaries past every bounded buffer, columns with errors and resumption, and any bytes in. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <punycode/PunyCodeC.h>

static int failures = 0;
static const char* currentCase = "";

#define CHECK(condition)                                                                        \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      fprintf(stderr, "%s:%d: failed: %s (%s)\n", __FILE__, __LINE__, #condition, currentCase); \
      ++failures;                                                                               \
    }                                                                                           \
  } while (0)

#define CANARY 'x'

static int AllCanary(const char* text, size_t from, size_t to) {
  size_t i;
  for (i = from; i < to; ++i) {
    if (text[i] != CANARY) return 0;
  }
  return 1;
}

typedef TPunyCodeResult (*TIdnaRoutine)(const char*, size_t, TPunyCodeFlags, char*, size_t*,
                                        TPunyCodeIdnaErrors*);

struct TNameCase {
  const char* Why;
  int ToUnicode;
  const char* Name;
  TPunyCodeFlags Flags;
  const char* Expected;
  TPunyCodeResult Result;
  const char* Codes;
};

static const struct TNameCase NameCases[] = {
    {"mapped and encoded", 0,
     "B\xC3\xBC"
     "cher.Example",
     pfDefault, "xn--bcher-kva.example", prSuccess, ""},
    {"decoded", 1, "xn--bcher-kva.example", pfDefault,
     "b\xC3\xBC"
     "cher.example",
     prSuccess, ""},
    {"a pile of poo outside the BMP", 0, "\xF0\x9F\x92\xA9.la", pfDefault, "xn--ls8h.la", prSuccess,
     ""},
    {"an ill-formed byte is disallowed and cannot be encoded; the name is still processed", 0,
     "a\xFF.de", pfDefault, "a\xEF\xBF\xBD.de", prNameError, "V7 A3"},
    {"hyphens only when asked", 0, "-a.de", pfDefault, "-a.de", prSuccess, ""},
    {"hyphens checked", 0, "-a.de", pfStrict, "-a.de", prNameError, "V3"},
    {"transitional maps sharp s", 0,
     "stra\xC3\x9F"
     "e.de",
     pfDefault | pfTransitional, "strasse.de", prSuccess, ""},
    {"an xn-- label that decodes to ASCII", 1, "xn--a-.de", pfDefault, "a.de", prNameError, "P4"},
    {"an empty name", 0, "", pfDefault, "", prSuccess, ""},
};

static void TestNames(void) {
  size_t i;
  for (i = 0; i < sizeof NameCases / sizeof NameCases[0]; ++i) {
    const struct TNameCase* c = &NameCases[i];
    TIdnaRoutine routine = c->ToUnicode ? PunyCodeIdnaToUnicode : PunyCodeIdnaToAscii;
    const size_t expected = strlen(c->Expected);
    char output[128];
    char codes[64];
    size_t length = 0;
    size_t codesLength = sizeof codes;
    TPunyCodeIdnaErrors errors = 0xFFFFFFFFu;
    TPunyCodeResult result;
    currentCase = c->Why;

    /* Measuring, then converting into a buffer of exactly that size. */
    result = routine(c->Name, strlen(c->Name), c->Flags, NULL, &length, &errors);
    CHECK(result == c->Result);
    CHECK(length == expected);
    memset(output, CANARY, sizeof output);
    result = routine(c->Name, strlen(c->Name), c->Flags, output, &length, &errors);
    CHECK(result == c->Result);
    CHECK(length == expected && memcmp(output, c->Expected, expected) == 0);
    CHECK(AllCanary(output, expected, sizeof output));
    CHECK((errors == 0) == (c->Result == prSuccess));
    CHECK(PunyCodeIdnaErrorCodes(errors, codes, &codesLength) == prSuccess);
    CHECK(codesLength == strlen(c->Codes) && memcmp(codes, c->Codes, codesLength) == 0);

    /* One byte short: nothing written at the capacity, the needed length reported. */
    if (expected > 0) {
      length = expected - 1;
      memset(output, CANARY, sizeof output);
      CHECK(routine(c->Name, strlen(c->Name), c->Flags, output, &length, NULL) == prBigOutput);
      CHECK(length == expected);
      CHECK(AllCanary(output, expected - 1, sizeof output));
    }
  }
}

static void TestDomainAndCodec(void) {
  currentCase = "domain and codec";
  static const uint32_t poo[] = {0x1F4A9};
  static const uint32_t surrogate[] = {0x61, 0xD800};
  static const uint32_t tooLarge[] = {0x110000};
  char output[64];
  uint32_t points[8];
  size_t length = sizeof output;

  CHECK(PunyCodeDomainToAscii("\xF0\x9F\x92\xA9.la", 7, output, &length) == prSuccess);
  CHECK(length == 11 && memcmp(output, "xn--ls8h.la", 11) == 0);
  length = sizeof output;
  CHECK(PunyCodeDomainToUnicode("XN--LS8H.la", 11, output, &length) == prSuccess);
  CHECK(length == 7 && memcmp(output, "\xF0\x9F\x92\xA9.la", 7) == 0);
  /* The plain layer maps nothing: capitals stay. */
  length = sizeof output;
  CHECK(PunyCodeDomainToAscii("ABC.de", 6, output, &length) == prSuccess);
  CHECK(length == 6 && memcmp(output, "ABC.de", 6) == 0);
  length = 3;
  memset(output, CANARY, sizeof output);
  CHECK(PunyCodeDomainToAscii("\xF0\x9F\x92\xA9.la", 7, output, &length) == prBigOutput);
  CHECK(length == 11 && AllCanary(output, 3, sizeof output));

  length = 0;
  CHECK(PunyCodeEncode(poo, 1, NULL, &length) == prSuccess && length == 4);
  memset(output, CANARY, sizeof output);
  CHECK(PunyCodeEncode(poo, 1, output, &length) == prSuccess);
  CHECK(length == 4 && memcmp(output, "ls8h", 4) == 0 && AllCanary(output, 4, sizeof output));
  length = 3;
  CHECK(PunyCodeEncode(poo, 1, output, &length) == prBigOutput && length == 4);
  length = sizeof output;
  CHECK(PunyCodeEncode(surrogate, 2, output, &length) == prBadInput);
  CHECK(length == sizeof output);
  CHECK(PunyCodeEncode(tooLarge, 1, output, &length) == prBadInput);

  length = 8;
  points[1] = 0xDEADBEEF;
  CHECK(PunyCodeDecode("ls8h", 4, points, &length) == prSuccess);
  CHECK(length == 1 && points[0] == 0x1F4A9 && points[1] == 0xDEADBEEF);
  length = 0;
  CHECK(PunyCodeDecode("bcher-kva", 9, points, &length) == prBigOutput && length == 6);
  length = 8;
  CHECK(PunyCodeDecode("a-?", 3, points, &length) == prBadInput && length == 8);
  CHECK(PunyCodeDecode("99999999999a", 12, points, &length) == prOverflow);
}

static void TestArguments(void) {
  char output[8];
  size_t length = sizeof output;
  size_t done = 99;
  int32_t offsets[3] = {0, 2, 1};
  int32_t outputOffsets[3] = {0, 0, 0};

  CHECK(PunyCodeIdnaToAscii(NULL, 1, pfDefault, output, &length, NULL) == prBadArgument);
  CHECK(PunyCodeIdnaToAscii(NULL, 0, pfDefault, output, &length, NULL) == prSuccess);
  CHECK(PunyCodeIdnaToAscii("a", 1, pfDefault, output, NULL, NULL) == prBadArgument);
  CHECK(PunyCodeIdnaToAscii("a", 1, pfEmptyOnError, output, &length, NULL) == prBadArgument);
  CHECK(PunyCodeIdnaToAscii("a", 1, 1u << 30, output, &length, NULL) == prBadArgument);
  CHECK(PunyCodeEncode(NULL, 1, output, &length) == prBadArgument);
  /* Offsets that decrease: refused before anything is written. */
  CHECK(PunyCodeIdnaToAsciiColumn(2, "ab", offsets, pfDefault, output, sizeof output, outputOffsets,
                                  NULL, &done) == prBadArgument);
  CHECK(done == 0 && outputOffsets[1] == 0);
  CHECK(PunyCodeIdnaToAsciiColumn(0, NULL, NULL, pfDefault, NULL, 0, NULL, NULL, &done) ==
        prSuccess);
  CHECK(PunyCodeIdnaToAsciiColumn(0, NULL, NULL, pfDefault, NULL, 0, NULL, NULL, NULL) ==
        prBadArgument);

  CHECK(strcmp(PunyCodeResultName(prSuccess), "success") == 0);
  CHECK(strcmp(PunyCodeResultName(prNameError), "name error") == 0);
  CHECK(strcmp(PunyCodeResultName(prBadArgument), "bad argument") == 0);
  CHECK(strcmp(PunyCodeResultName(-1), "unknown result") == 0);
}

/* Three names, the middle one in error; the column starts at offset 3 of its bytes. */
static const char ColumnBytes[] =
    "---B\xC3\xBC"
    "cher.de"
    "a\xFF"
    "xn--ls8h.la";
static const int32_t ColumnOffsets[] = {3, 13, 15, 26};

static void TestColumns(void) {
  static const char expected[] =
      "xn--bcher-kva.de"
      "a\xEF\xBF\xBD"
      "xn--ls8h.la";
  char output[64];
  int32_t outputOffsets[4];
  TPunyCodeIdnaErrors errors[3];
  size_t done = 0;
  size_t first;

  memset(output, CANARY, sizeof output);
  outputOffsets[0] = 0;
  CHECK(PunyCodeIdnaToAsciiColumn(3, ColumnBytes, ColumnOffsets, pfDefault, output, sizeof output,
                                  outputOffsets, errors, &done) == prNameError);
  CHECK(done == 3);
  CHECK(outputOffsets[1] == 16 && outputOffsets[2] == 20 && outputOffsets[3] == 31);
  CHECK(memcmp(output, expected, 31) == 0 && AllCanary(output, 31, sizeof output));
  CHECK(errors[0] == 0 && errors[1] == (peV7 | peA3) && errors[2] == 0);

  /* Empty for the item in error. */
  outputOffsets[0] = 0;
  CHECK(PunyCodeIdnaToAsciiColumn(3, ColumnBytes, ColumnOffsets, pfDefault | pfEmptyOnError, output,
                                  sizeof output, outputOffsets, errors, &done) == prNameError);
  CHECK(outputOffsets[1] == 16 && outputOffsets[2] == 16 && outputOffsets[3] == 27);
  CHECK(memcmp(output + 16, "xn--ls8h.la", 11) == 0);

  /* A buffer that holds the first result only: stop there, then resume where it stopped. */
  memset(output, CANARY, sizeof output);
  outputOffsets[0] = 0;
  CHECK(PunyCodeIdnaToAsciiColumn(3, ColumnBytes, ColumnOffsets, pfDefault, output, 18,
                                  outputOffsets, errors, &done) == prBigOutput);
  CHECK(done == 1 && outputOffsets[1] == 16 && AllCanary(output, 16, sizeof output));
  first = done;
  CHECK(PunyCodeIdnaToAsciiColumn(3 - first, ColumnBytes, ColumnOffsets + first, pfDefault, output,
                                  sizeof output, outputOffsets + first, errors + first,
                                  &done) == prNameError);
  CHECK(done == 2 && outputOffsets[3] == 31 && memcmp(output, expected, 31) == 0);

  /* Back to Unicode, and the plain layer. */
  {
    static const char ascii[] = "xn--bcher-kva.dexn--ls8h.la";
    static const int32_t asciiOffsets[] = {0, 16, 27};
    char back[64];
    int32_t backOffsets[3] = {0, -1, -1};
    CHECK(PunyCodeIdnaToUnicodeColumn(2, ascii, asciiOffsets, pfDefault, back, sizeof back,
                                      backOffsets, NULL, &done) == prSuccess);
    CHECK(done == 2 && backOffsets[1] == 10 && backOffsets[2] == 17);
    CHECK(memcmp(back,
                 "b\xC3\xBC"
                 "cher.de"
                 "\xF0\x9F\x92\xA9.la",
                 17) == 0);
    backOffsets[0] = 0;
    CHECK(PunyCodeDomainToUnicodeColumn(2, ascii, asciiOffsets, back, sizeof back, backOffsets,
                                        &done) == prSuccess);
    CHECK(done == 2 && backOffsets[2] == 17);
    backOffsets[0] = 0;
    CHECK(PunyCodeDomainToAsciiColumn(2, ascii, asciiOffsets, back, sizeof back, backOffsets,
                                      &done) == prSuccess);
    CHECK(backOffsets[2] == 27 && memcmp(back, ascii, 27) == 0);
  }
}

/* Any bytes into every routine: no crash (the sanitizer build watches), a known result. */
static void TestAnyBytes(void) {
  unsigned seed = 12345;
  int round;
  for (round = 0; round < 20000; ++round) {
    char name[24];
    char output[256];
    uint32_t points[64];
    size_t length;
    size_t i;
    const size_t nameLength = (size_t)(round % 24);
    TPunyCodeResult result;
    for (i = 0; i < nameLength; ++i) {
      seed = seed * 1103515245u + 12345u;
      /* Mostly ASCII letters, dots and "xn--" pieces, so that the deep paths are reached. */
      if ((seed >> 16) % 4 == 0) {
        name[i] = (char)(seed >> 8);
      } else {
        name[i] = "xn--a.b\xC3\xA9z9"[(seed >> 20) % 12];
      }
    }
    length = sizeof output;
    result = PunyCodeIdnaToAscii(name, nameLength, (TPunyCodeFlags)(round & 0x7F), output, &length,
                                 NULL);
    CHECK(result == prSuccess || result == prNameError);
    length = sizeof output;
    result = PunyCodeIdnaToUnicode(name, nameLength, pfDefault, output, &length, NULL);
    CHECK(result == prSuccess || result == prNameError);
    length = sizeof output;
    CHECK(PunyCodeDomainToUnicode(name, nameLength, output, &length) == prSuccess);
    length = 64;
    result = PunyCodeDecode(name, nameLength, points, &length);
    CHECK(result == prSuccess || result == prBadInput || result == prOverflow ||
          result == prBigOutput);
  }
}

int main(void) {
  TestNames();
  TestDomainAndCodec();
  TestArguments();
  TestColumns();
  TestAnyBytes();
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
