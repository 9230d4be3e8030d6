/* The C interface from a C99 program: each routine's results, the buffer convention with
 * canaries past every bounded buffer, columns with errors and resumption, the display decision
 * with known names, IDNA2008, and any bytes in. */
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

struct TDisplayCase {
  const char* Why;
  const char* Name;
  TPunyCodeFlags Flags;
  int Known;
  const char* Expected;
  TPunyCodeDisplayReasons Reasons;
};

static const struct TDisplayCase DisplayCases[] = {
    {"one script is shown",
     "b\xC3\xBC"
     "cher.de",
     pfDefault, 0,
     "b\xC3\xBC"
     "cher.de",
     0},
    {"an xn-- label of one script is shown too", "xn--bcher-kva.de", pfDefault, 0,
     "b\xC3\xBC"
     "cher.de",
     0},
    {"Cyrillic in a Latin label", "p\xD0\xB0ypal.com", pfDefault, 0, "xn--pypal-4ve.com",
     pdMixedScripts},
    {"and a known name's look-alike", "p\xD0\xB0ypal.com", pfDefault, 1, "xn--pypal-4ve.com",
     pdMixedScripts | pdKnownLookAlike},
    {"the known name itself", "paypal.com", pfDefault, 1, "paypal.com", 0},
    {"whole-script Cyrillic passes by default", "\xD0\xB0\xD1\x80\xD1\x80\xD3\x8F\xD0\xB5.com",
     pfDefault, 0, "\xD0\xB0\xD1\x80\xD1\x80\xD3\x8F\xD0\xB5.com", 0},
    {"but not strictly", "\xD0\xB0\xD1\x80\xD1\x80\xD3\x8F\xD0\xB5.com",
     pfDefault | pfStrictDisplay, 0, "xn--80ak6aa92e.com", pdWholeScript},
    {"a name in error is shown in its ASCII form",
     "a\xE2\x80\x8C"
     "b.de",
     pfDefault, 0, "xn--ab-j1t.de", pdIdnaError},
};

static void TestDisplay(void) {
  static const char* const trusted[] = {"paypal.com", "example.com"};
  static const size_t trustedLengths[] = {10, 11};
  TPunyCodeKnownNames* known = NULL;
  TPunyCodeKnownNames* zeroTerminated = NULL;
  size_t i;
  currentCase = "known names";
  CHECK(PunyCodeKnownNamesCreate(trusted, trustedLengths, 2, &known) == prSuccess);
  CHECK(PunyCodeKnownNamesCreate(trusted, NULL, 2, &zeroTerminated) == prSuccess);
  CHECK(PunyCodeKnownNamesCreate(trusted, NULL, 2, NULL) == prBadArgument);
  CHECK(known != NULL && zeroTerminated != NULL);
  for (i = 0; i < sizeof DisplayCases / sizeof DisplayCases[0]; ++i) {
    const struct TDisplayCase* c = &DisplayCases[i];
    const TPunyCodeKnownNames* names = c->Known ? (i % 2 ? known : zeroTerminated) : NULL;
    const size_t expected = strlen(c->Expected);
    char output[64];
    size_t length = 0;
    TPunyCodeDisplayReasons reasons = 0xFFFFFFFFu;
    currentCase = c->Why;
    CHECK(PunyCodeIdnaToDisplay(c->Name, strlen(c->Name), c->Flags, names, NULL, &length,
                                &reasons) == prSuccess);
    CHECK(length == expected && reasons == c->Reasons);
    memset(output, CANARY, sizeof output);
    CHECK(PunyCodeIdnaToDisplay(c->Name, strlen(c->Name), c->Flags, names, output, &length,
                                &reasons) == prSuccess);
    CHECK(length == expected && memcmp(output, c->Expected, expected) == 0);
    CHECK(AllCanary(output, expected, sizeof output));
    length = expected - 1;
    CHECK(PunyCodeIdnaToDisplay(c->Name, strlen(c->Name), c->Flags, names, output, &length, NULL) ==
          prBigOutput);
    CHECK(length == expected && AllCanary(output, expected, sizeof output));
  }
  currentCase = "display arguments and words";
  {
    char output[128];
    size_t length = sizeof output;
    CHECK(PunyCodeIdnaToDisplay("a", 1, pfEmptyOnError, NULL, output, &length, NULL) ==
          prBadArgument);
    CHECK(PunyCodeIdnaToDisplay("a", 1, pfMapFirst, NULL, output, &length, NULL) == prBadArgument);
    CHECK(PunyCodeDisplayReasonText(pdMixedScripts | pdKnownLookAlike, output, &length) ==
          prSuccess);
    CHECK(length == 38 && memcmp(output, "mixes scripts, looks like a known name", 38) == 0);
  }
  currentCase = "display column";
  {
    static const char bytes[] =
        "p\xD0\xB0ypal.compaypal.comb\xC3\xBC"
        "cher.de";
    static const int32_t offsets[] = {0, 11, 21, 31};
    static const char expected[] =
        "xn--pypal-4ve.compaypal.comb\xC3\xBC"
        "cher.de";
    char output[64];
    int32_t outputOffsets[4] = {0, -1, -1, -1};
    TPunyCodeDisplayReasons reasons[3];
    size_t done = 0;
    memset(output, CANARY, sizeof output);
    CHECK(PunyCodeIdnaToDisplayColumn(3, bytes, offsets, pfDefault, known, output, sizeof output,
                                      outputOffsets, reasons, &done) == prSuccess);
    CHECK(done == 3 && outputOffsets[1] == 17 && outputOffsets[3] == 37);
    CHECK(memcmp(output, expected, 37) == 0 && AllCanary(output, 37, sizeof output));
    CHECK(reasons[0] == (pdMixedScripts | pdKnownLookAlike) && reasons[1] == 0 && reasons[2] == 0);
    /* Reasons are no errors: no empty result for them. */
    outputOffsets[0] = 0;
    CHECK(PunyCodeIdnaToDisplayColumn(3, bytes, offsets, pfDefault | pfEmptyOnError, known, output,
                                      sizeof output, outputOffsets, reasons,
                                      &done) == prBadArgument);
  }
  PunyCodeKnownNamesFree(known);
  PunyCodeKnownNamesFree(zeroTerminated);
  PunyCodeKnownNamesFree(NULL);

  currentCase = "skeleton";
  {
    char a[32];
    char b[32];
    size_t aLength = sizeof a;
    size_t bLength = 0;
    CHECK(PunyCodeSkeleton("paypal", 6, a, &aLength) == prSuccess);
    CHECK(PunyCodeSkeleton("p\xD0\xB0ypal", 7, NULL, &bLength) == prSuccess);
    CHECK(PunyCodeSkeleton("p\xD0\xB0ypal", 7, b, &bLength) == prSuccess);
    CHECK(aLength == 6 && bLength == 6 && memcmp(a, b, 6) == 0);
    CHECK(PunyCodeSkeleton(NULL, 1, a, &aLength) == prBadArgument);
  }
}

struct TIdna2008Case {
  const char* Why;
  int ToUnicode;
  const char* Name;
  TPunyCodeIdna2008Mode Mode;
  TPunyCodeFlags Flags;
  const char* Expected;
  TPunyCodeIdna2008Errors Errors;
};

static const struct TIdna2008Case Idna2008Cases[] = {
    {"registered as written", 0,
     "b\xC3\xBC"
     "cher.de",
     pmRegistration, 0, "xn--bcher-kva.de", 0},
    {"no capitals in registration", 0,
     "B\xC3\xBC"
     "cher.de",
     pmRegistration, 0, "xn--Bcher-kva.de", p8UpperCase},
    {"lookup maps first on request", 0,
     "B\xC3\xBC"
     "cher.de",
     pmLookup, pfMapFirst, "xn--bcher-kva.de", 0},
    {"lookup folds ASCII", 0, "ABC.de", pmLookup, 0, "abc.de", 0},
    {"symbols are disallowed", 0, "\xF0\x9F\x92\xA9.la", pmLookup, 0, "xn--ls8h.la", p8Disallowed},
    {"hyphens at the edge in registration", 0, "-a.de", pmRegistration, 0, "-a.de", p8HyphenEdge},
    {"other full stops on request", 0,
     "a\xE3\x80\x82"
     "de",
     pmRegistration, pfAllFullStops, "a.de", 0},
    {"decoded", 1, "xn--bcher-kva.de", pmRegistration, 0,
     "b\xC3\xBC"
     "cher.de",
     0},
    {"an xn-- label that decodes to ASCII is kept", 1, "xn--a-.de", pmLookup, 0, "xn--a-.de",
     p8Punycode},
};

static void TestIdna2008(void) {
  size_t i;
  for (i = 0; i < sizeof Idna2008Cases / sizeof Idna2008Cases[0]; ++i) {
    const struct TIdna2008Case* c = &Idna2008Cases[i];
    const size_t expected = strlen(c->Expected);
    const TPunyCodeResult ok = c->Errors == 0 ? prSuccess : prNameError;
    char output[64];
    size_t length = 0;
    TPunyCodeIdna2008Errors errors = 0xFFFFFFFFu;
    TPunyCodeResult (*routine)(const char*, size_t, TPunyCodeIdna2008Mode, TPunyCodeFlags, char*,
                               size_t*, TPunyCodeIdna2008Errors*) =
        c->ToUnicode ? PunyCodeIdna2008ToUnicode : PunyCodeIdna2008ToAscii;
    currentCase = c->Why;
    CHECK(routine(c->Name, strlen(c->Name), c->Mode, c->Flags, NULL, &length, &errors) == ok);
    CHECK(length == expected && errors == c->Errors);
    memset(output, CANARY, sizeof output);
    CHECK(routine(c->Name, strlen(c->Name), c->Mode, c->Flags, output, &length, &errors) == ok);
    CHECK(length == expected && memcmp(output, c->Expected, expected) == 0);
    CHECK(AllCanary(output, expected, sizeof output));
    length = expected - 1;
    CHECK(routine(c->Name, strlen(c->Name), c->Mode, c->Flags, output, &length, NULL) ==
          prBigOutput);
    CHECK(length == expected && AllCanary(output, expected, sizeof output));
  }
  currentCase = "IDNA2008 arguments and words";
  {
    char output[128];
    size_t length = sizeof output;
    CHECK(PunyCodeIdna2008ToAscii("a", 1, (TPunyCodeIdna2008Mode)2, 0, output, &length, NULL) ==
          prBadArgument);
    CHECK(PunyCodeIdna2008ToAscii("a", 1, pmLookup, pfDefault, output, &length, NULL) ==
          prBadArgument);
    CHECK(PunyCodeIdna2008ToUnicode(NULL, 1, pmLookup, 0, output, &length, NULL) == prBadArgument);
    CHECK(PunyCodeIdna2008ErrorText(p8Disallowed, output, &length) == prSuccess);
    CHECK(length == 35 && memcmp(output, "a character that IDNA2008 disallows", 35) == 0);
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
    length = sizeof output;
    CHECK(PunyCodeIdnaToDisplay(name, nameLength, (TPunyCodeFlags)(round & 0x17F), NULL, output,
                                &length, NULL) == prSuccess);
    length = sizeof output;
    result = PunyCodeIdna2008ToUnicode(name, nameLength, (TPunyCodeIdna2008Mode)(round & 1),
                                       (TPunyCodeFlags)(round & 0x600), output, &length, NULL);
    CHECK(result == prSuccess || result == prNameError);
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
  TestDisplay();
  TestIdna2008();
  TestAnyBytes();
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
