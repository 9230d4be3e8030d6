/* PunyCode's C interface: the IDNA conversions, the plain domain conversions and the codec,
 * on caller buffers, for C programs and for every language that calls C (ctypes, cffi, JNI,
 * database and dataframe engines). C99; the same library as the C++ interface of
 * <punycode/PunyCode.h>, and as reentrant: no routine keeps state or throws. Each takes at
 * most the C++ interface's PunycodeStackBound of stack (10 KiB), so runs on a thread of a
 * 16 KiB stack.
 *
 * Include it as <punycode/PunyCodeC.h>. Its name differs from PunyCode.h by more than letter
 * case so that the two can live in one folder on file systems that ignore case.
 *
 * Every routine that writes text follows one convention. The text is UTF-8 (ASCII for the
 * ASCII forms), not zero-terminated, and its length is in bytes:
 * - *outputLength holds on entry the capacity of output; output == NULL selects measuring
 *   mode, which writes nothing and ignores the capacity;
 * - on prSuccess and prNameError it receives the length produced (or, when measuring, the
 *   length that would be); on prBigOutput the length that was needed, so that one retry with
 *   a buffer that large succeeds; on any other status it is left alone;
 * - nothing is ever written at or past the capacity. */
#ifndef PUNYCODE_PUNYCODEC_H
#define PUNYCODE_PUNYCODEC_H

#include <stddef.h>
#include <stdint.h>

#include <punycode/PunyCodeVersion.h>

#if defined(_WIN32) && defined(PUNYCODE_SHARED)
#ifdef PUNYCODE_BUILDING
#define PUNYCODE_C_EXPORT __declspec(dllexport)
#else
#define PUNYCODE_C_EXPORT __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define PUNYCODE_C_EXPORT __attribute__((visibility("default")))
#else
#define PUNYCODE_C_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The result of every routine here. The first four have the values of the C++ codec's. */
typedef enum TPunyCodeResult {
  prSuccess = 0,    /* done; the length was stored */
  prBadInput = 1,   /* the input is not valid Punycode, or a code point that is no scalar value */
  prBigOutput = 2,  /* the output buffer is too small; the length needed was stored */
  prOverflow = 3,   /* a length or a decoded value is too large for the codec */
  prNameError = 4,  /* the name has IDNA errors (its error bits say which); converted anyway */
  prNoMemory = 5,   /* memory ran out; nothing useful was written */
  prBadArgument = 6 /* a required pointer is NULL, an unknown flag is set, or offsets decrease */
} TPunyCodeResult;

/* A short lower-case name of a result: "success", "bad input", "big output", "overflow",
 * "name error", "no memory", "bad argument"; "unknown result" for any other value. */
PUNYCODE_C_EXPORT const char* PunyCodeResultName(int result);

/* The errors of one IDNA conversion: the bits of PunyCode::TIdnaError, one per status code
 * of the Unicode conformance data, with the same values; 0 when there is none. */
typedef uint32_t TPunyCodeIdnaErrors;
enum TPunyCodeIdnaError {
  peB1 = 1 << 0,    /* Bidi: the first character is not L, R or AL */
  peB2 = 1 << 1,    /* Bidi: a right-to-left label holds a character of another class */
  peB3 = 1 << 2,    /* Bidi: a right-to-left label ends badly */
  peB4 = 1 << 3,    /* Bidi: a right-to-left label holds both European and Arabic digits */
  peB5 = 1 << 4,    /* Bidi: a left-to-right label holds a character of another class */
  peB6 = 1 << 5,    /* Bidi: a left-to-right label ends badly */
  peC1 = 1 << 6,    /* a ZERO WIDTH NON-JOINER out of context */
  peC2 = 1 << 7,    /* a ZERO WIDTH JOINER out of context */
  peP1 = 1 << 8,    /* mapping: not raised since Unicode 16 */
  peP4 = 1 << 9,    /* an "xn--" label that is not ASCII, does not decode, or decodes to ASCII */
  peV1 = 1 << 10,   /* a label not in NFC */
  peV2 = 1 << 11,   /* "--" in the 3rd and 4th places (pfCheckHyphens) */
  peV3 = 1 << 12,   /* "-" first or last (pfCheckHyphens) */
  peV4 = 1 << 13,   /* a decoded label that starts with "xn--" */
  peV5 = 1 << 14,   /* a label that holds a full stop */
  peV6 = 1 << 15,   /* a label that starts with a combining mark */
  peV7 = 1 << 16,   /* a disallowed character, an ill-formed sequence */
  peV8 = 1 << 17,   /* not raised: the joiner rules report C1 and C2 */
  peU1 = 1 << 18,   /* ASCII other than letters, digits and "-" (pfStd3Rules) */
  peA3 = 1 << 19,   /* a label that Punycode cannot encode */
  peA4_1 = 1 << 20, /* a name empty or longer than 253 (pfVerifyDnsLength) */
  peA4_2 = 1 << 21, /* a label empty or longer than 63 (pfVerifyDnsLength) */
  peX4_2 = 1 << 22  /* to Unicode: an empty label, other than a last one after a full stop */
};

/* The IDNA options as flags, one per member of PunyCode::TIdnaOptions, plus one for columns.
 * A flag left out is off: pass pfDefault for the C++ defaults (the URL Standard's). */
typedef uint32_t TPunyCodeFlags;
enum TPunyCodeFlag {
  pfCheckHyphens = 1 << 0,          /* no "-" first or last, nor in the 3rd and 4th places */
  pfCheckBidi = 1 << 1,             /* the Bidi rule, in names that hold right-to-left text */
  pfCheckJoiners = 1 << 2,          /* ZWNJ and ZWJ only where their context allows them */
  pfStd3Rules = 1 << 3,             /* ASCII only as letters, digits and "-" */
  pfTransitional = 1 << 4,          /* map the deviations (sharp s to "ss", ...) */
  pfVerifyDnsLength = 1 << 5,       /* to ASCII only: labels of 1 to 63, names up to 253 */
  pfIgnoreInvalidPunycode = 1 << 6, /* an "xn--" label that does not decode is no error */
  pfEmptyOnError = 1 << 7,          /* columns only: an item in error gets an empty result */
  pfDefault = pfCheckBidi | pfCheckJoiners,
  /* PunyCode::StrictIdnaOptions: what a resolver or a registry checks */
  pfStrict = pfCheckHyphens | pfCheckBidi | pfCheckJoiners | pfStd3Rules | pfVerifyDnsLength
};

/* The codes of errors in the conformance data's spelling and order, one space apart
 * ("B1 V6"; nothing for 0), by the convention above. Returns prSuccess or prBigOutput. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdnaErrorCodes(TPunyCodeIdnaErrors errors, char* output,
                                                         size_t* outputLength);

/* IDNA to ASCII (UTS #46 ToASCII): nameLength bytes of UTF-8 read whole (a zero byte is a
 * character, an ill-formed sequence an error). *errors (when errors is not NULL) receives
 * the error bits in every call that does not return prBadArgument or prNoMemory. The
 * processed name is the result also when it has errors, which return prNameError; a buffer
 * too small returns prBigOutput even then. flags: TPunyCodeFlag values but pfEmptyOnError. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdnaToAscii(const char* name, size_t nameLength,
                                                      TPunyCodeFlags flags, char* output,
                                                      size_t* outputLength,
                                                      TPunyCodeIdnaErrors* errors);

/* IDNA to Unicode (UTS #46 ToUnicode), the result in UTF-8; otherwise as above. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdnaToUnicode(const char* name, size_t nameLength,
                                                        TPunyCodeFlags flags, char* output,
                                                        size_t* outputLength,
                                                        TPunyCodeIdnaErrors* errors);

/* The plain conversions of PunyCode::DomainToAsciiUtf8 and DomainToUnicodeUtf8: split at
 * "." only, each label that is not ASCII encoded (or each valid "xn--" label decoded), no
 * mapping or checks; the name is read up to its first zero byte, or nameLength bytes. They
 * never fail on any bytes: prSuccess or prBigOutput. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeDomainToAscii(const char* name, size_t nameLength,
                                                        char* output, size_t* outputLength);
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeDomainToUnicode(const char* name, size_t nameLength,
                                                          char* output, size_t* outputLength);

/* The codec of RFC 3492 on Unicode code points. Encodes inputLength code points to Punycode
 * text (ASCII, no prefix) by the convention above, lengths in chars. Returns prBadInput for a
 * value that is no Unicode scalar value (a surrogate or above 0x10FFFF), prOverflow when a
 * 32-bit counter of the codec would pass its limit. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeEncode(const uint32_t* input, size_t inputLength,
                                                 char* output, size_t* outputLength);

/* Decodes inputLength chars of Punycode text into code points: *outputLength counts code
 * points (the capacity of output in code points on entry). Returns prBadInput for text that
 * is not Punycode or decodes to a surrogate, prOverflow for a value above 0x10FFFF. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeDecode(const char* input, size_t inputLength,
                                                 uint32_t* output, size_t* outputLength);

/* Columns: many names in one call, in the shape Apache Arrow gives a column of strings (and
 * database and dataframe engines hand over). Item i of a column of count items is the bytes
 * bytes[offsets[i]] to bytes[offsets[i + 1] - 1]; offsets has count + 1 entries, which never
 * decrease; offsets[0] need not be 0.
 *
 * The results go to outputBytes (capacity outputCapacity bytes) as a column of their own:
 * outputOffsets (count + 1 entries) is read at [0] on entry, where the first result starts
 * (normally 0), and item i's result is written at outputOffsets[i] and ends where
 * outputOffsets[i + 1] says. *done (required) receives how many items were converted. When
 * the next result does not fit, the call stops there and returns prBigOutput; to resume,
 * call again with a larger buffer (realloc keeps what was written) and the three arrays
 * advanced by *done: input offsets + done, outputOffsets + done, errors + done.
 *
 * errors (count entries, or NULL) receives each item's error bits; an item in error takes
 * the processed name as its result, or an empty result with pfEmptyOnError (and the caller
 * marks it null from errors, as Arrow's validity bitmap would). Returns prSuccess, or
 * prNameError when every item of the call was converted and at least one has errors;
 * prBadArgument, before anything is written, for offsets that decrease or a missing array;
 * prNoMemory with *done saying how far it came. Offsets are 32-bit, as Arrow's "string"
 * type (the LargeColumn forms below take "large_string"'s 64-bit ones): a result column that
 * would pass 2^31 - 1 bytes stops with prBigOutput as a full buffer does. */
PUNYCODE_C_EXPORT TPunyCodeResult
PunyCodeIdnaToAsciiColumn(size_t count, const char* bytes, const int32_t* offsets,
                          TPunyCodeFlags flags, char* outputBytes, size_t outputCapacity,
                          int32_t* outputOffsets, TPunyCodeIdnaErrors* errors, size_t* done);
PUNYCODE_C_EXPORT TPunyCodeResult
PunyCodeIdnaToUnicodeColumn(size_t count, const char* bytes, const int32_t* offsets,
                            TPunyCodeFlags flags, char* outputBytes, size_t outputCapacity,
                            int32_t* outputOffsets, TPunyCodeIdnaErrors* errors, size_t* done);

/* The plain domain conversions on columns, as above; they never have errors. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeDomainToAsciiColumn(size_t count, const char* bytes,
                                                              const int32_t* offsets,
                                                              char* outputBytes,
                                                              size_t outputCapacity,
                                                              int32_t* outputOffsets, size_t* done);
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeDomainToUnicodeColumn(
    size_t count, const char* bytes, const int32_t* offsets, char* outputBytes,
    size_t outputCapacity, int32_t* outputOffsets, size_t* done);

/* The four column forms on Arrow "large_string" columns: 64-bit offsets, otherwise the same. */
PUNYCODE_C_EXPORT TPunyCodeResult
PunyCodeIdnaToAsciiLargeColumn(size_t count, const char* bytes, const int64_t* offsets,
                               TPunyCodeFlags flags, char* outputBytes, size_t outputCapacity,
                               int64_t* outputOffsets, TPunyCodeIdnaErrors* errors, size_t* done);
PUNYCODE_C_EXPORT TPunyCodeResult
PunyCodeIdnaToUnicodeLargeColumn(size_t count, const char* bytes, const int64_t* offsets,
                                 TPunyCodeFlags flags, char* outputBytes, size_t outputCapacity,
                                 int64_t* outputOffsets, TPunyCodeIdnaErrors* errors, size_t* done);
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeDomainToAsciiLargeColumn(
    size_t count, const char* bytes, const int64_t* offsets, char* outputBytes,
    size_t outputCapacity, int64_t* outputOffsets, size_t* done);
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeDomainToUnicodeLargeColumn(
    size_t count, const char* bytes, const int64_t* offsets, char* outputBytes,
    size_t outputCapacity, int64_t* outputOffsets, size_t* done);

#ifdef __cplusplus
}
#endif

#endif /* PUNYCODE_PUNYCODEC_H */
