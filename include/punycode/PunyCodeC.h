/* PunyCode's C interface: the IDNA conversions, the plain domain conversions, the codec, the
 * display decision and IDNA2008, on caller buffers, for C programs and for every language
 * that calls C (ctypes, cffi, JNI, database and dataframe engines). C99; the same library as the
 * C++ interface of <punycode/PunyCode.h>, and as reentrant: no routine keeps state or throws. Each
 * takes at most the C++ interface's PunycodeStackBound of stack (10 KiB), so runs on a thread of a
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

/* The IDNA options as flags, one per member of PunyCode::TIdnaOptions, plus one for columns,
 * one for the display decision and two for IDNA2008. A flag left out is off: pass pfDefault
 * for the C++ defaults (the URL Standard's). */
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
  /* The display decision: StrictDisplayOptions instead of DefaultDisplayOptions; the flags
   * above but pfEmptyOnError set its IDNA processing. */
  pfStrictDisplay = 1 << 8,
  /* IDNA2008, the settings of TIdna2008Options beyond the mode; the flags above do not apply */
  pfMapFirst = 1 << 9,      /* pmLookup only: the UTS #46 mapping and NFC first */
  pfAllFullStops = 1 << 10, /* U+3002, U+FF0E and U+FF61 separate labels as "." does */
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

/* The display decision of PunyCode::IdnaToDisplay: which form of a name to show people. */

/* Why a label was kept in its "xn--" form: the bits of PunyCode::TDisplayReason, with the
 * same values; 0 when every label is shown in Unicode. */
typedef uint32_t TPunyCodeDisplayReasons;
enum TPunyCodeDisplayReason {
  pdIdnaError = 1 << 0,        /* the name has an IDNA error, so no label is shown in Unicode */
  pdRestricted = 1 << 1,       /* a character whose Identifier_Status is not Allowed */
  pdMixedScripts = 1 << 2,     /* the scripts mix beyond the level asked for */
  pdMixedNumbers = 1 << 3,     /* decimal digits of more than one numbering system */
  pdRepeatedMark = 1 << 4,     /* the same nonspacing mark twice in a row */
  pdManyMarks = 1 << 5,        /* more than four nonspacing marks in a row */
  pdHiddenMark = 1 << 6,       /* a mark its base hides: a dot above i or j */
  pdLatinBesideCjk = 1 << 7,   /* Latin beyond ASCII letters beside Han, kana or Hangul */
  pdWholeScript = 1 << 8,      /* every letter has a Latin look-alike (under a Latin domain) */
  pdDigitLookAlikes = 1 << 9,  /* nothing but digits and characters that look like digits */
  pdPunctuationLike = 1 << 10, /* a character like "/", "." or "-" of no script of the label */
  pdProlongedSound = 1 << 11,  /* U+30FC not after a kana */
  pdDotlessWithMark = 1 << 12, /* a dotless i or j with a mark on it */
  pdForeignMark = 1 << 13,     /* an Arabic or Hebrew mark on a letter of another script */
  pdKnownLookAlike = 1 << 14,  /* looks like one of the known names without being it */
  pdDeviation = 1 << 15        /* pfTransitional: a decoded sharp s, final sigma or joiner */
};

/* Names the caller trusts (PunyCode::TKnownNames): a name that looks like one of them without
 * being it is kept in its "xn--" form (pdKnownLookAlike). Made once, then read by any number
 * of threads at once; the caller frees it. */
typedef struct TPunyCodeKnownNames TPunyCodeKnownNames;

/* Makes *known from count names (UTF-8 or ASCII), names[i] of lengths[i] bytes, or, when
 * lengths is NULL, each read up to its zero byte. Returns prSuccess, prNoMemory or
 * prBadArgument (known NULL, or a name NULL); *known is set only on prSuccess. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeKnownNamesCreate(const char* const* names,
                                                           const size_t* lengths, size_t count,
                                                           TPunyCodeKnownNames** known);
/* Frees what PunyCodeKnownNamesCreate made; NULL is allowed. */
PUNYCODE_C_EXPORT void PunyCodeKnownNamesFree(TPunyCodeKnownNames* known);

/* The name as it should be shown (UTF-8), by the convention above: PunyCode::IdnaToDisplay
 * with the policy that flags select (the IDNA flags, pfStrictDisplay) and the known names
 * (or NULL). The result is always for showing, so the call returns prSuccess also when labels
 * were kept in "xn--" form; *reasons (when reasons is not NULL) receives why, in every call
 * that does not return prBadArgument or prNoMemory. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdnaToDisplay(const char* name, size_t nameLength,
                                                        TPunyCodeFlags flags,
                                                        const TPunyCodeKnownNames* known,
                                                        char* output, size_t* outputLength,
                                                        TPunyCodeDisplayReasons* reasons);

/* The display decision on columns, as the IDNA column forms, reasons in place of errors: a
 * result is never empty for its reasons, and the call returns prSuccess when all is done.
 * flags: those of PunyCodeIdnaToDisplay. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdnaToDisplayColumn(
    size_t count, const char* bytes, const int32_t* offsets, TPunyCodeFlags flags,
    const TPunyCodeKnownNames* known, char* outputBytes, size_t outputCapacity,
    int32_t* outputOffsets, TPunyCodeDisplayReasons* reasons, size_t* done);
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdnaToDisplayLargeColumn(
    size_t count, const char* bytes, const int64_t* offsets, TPunyCodeFlags flags,
    const TPunyCodeKnownNames* known, char* outputBytes, size_t outputCapacity,
    int64_t* outputOffsets, TPunyCodeDisplayReasons* reasons, size_t* done);

/* The reasons in words, as PunyCode::DisplayReasonText ("mixes scripts, ..."; nothing for 0),
 * by the convention above, for people, not for parsing. Returns prSuccess or prBigOutput. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeDisplayReasonText(TPunyCodeDisplayReasons reasons,
                                                            char* output, size_t* outputLength);

/* The skeleton of textLength bytes of UTF-8 (PunyCode::Skeleton; an ill-formed sequence counts
 * as U+FFFD), by the convention above: two texts are confusable when their skeletons agree.
 * For comparing, never for showing. Returns prSuccess or prBigOutput. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeSkeleton(const char* text, size_t textLength,
                                                   char* output, size_t* outputLength);

/* IDNA2008 (PunyCode::Idna2008ToAscii and Idna2008ToUnicode), beside the UTS #46 routines. */

/* Which protocol to follow, with the values of PunyCode::TIdna2008Mode. */
typedef enum TPunyCodeIdna2008Mode {
  pmRegistration = 0, /* what a registry accepts: labels as they are, every rule applied */
  pmLookup = 1        /* what a resolver looks up: ASCII folded, some rules left to registries */
} TPunyCodeIdna2008Mode;

/* The errors of one IDNA2008 conversion: the bits of PunyCode::TIdna2008Error, with the same
 * values; 0 when there is none. PunyCode::Idna2008ErrorText says them in words. */
typedef uint32_t TPunyCodeIdna2008Errors;
enum TPunyCodeIdna2008Error {
  p8Disallowed = 1 << 0,   /* a DISALLOWED code point (also an ill-formed UTF-8 sequence) */
  p8Unassigned = 1 << 1,   /* a code point unassigned in Unicode 17.0.0 */
  p8UpperCase = 1 << 2,    /* an ASCII capital (registration), or one in a U-label (lookup) */
  p8NotNfc = 1 << 3,       /* a label not in Normalization Form C */
  p8HyphenPair = 1 << 4,   /* "--" in the 3rd and 4th places, other than an A-label's "xn--" */
  p8HyphenEdge = 1 << 5,   /* "-" first or last (registration) */
  p8LeadingMark = 1 << 6,  /* a label that starts with a combining mark */
  p8ContextJ = 1 << 7,     /* a ZERO WIDTH JOINER or NON-JOINER out of its context */
  p8ContextO = 1 << 8,     /* a CONTEXTO character out of its context (registration) */
  p8Bidi = 1 << 9,         /* a label of a name with right-to-left text breaks the Bidi rule */
  p8Punycode = 1 << 10,    /* an "xn--" label that does not decode, or decodes to ASCII only */
  p8ALabel = 1 << 11,      /* an "xn--" label that its U-label does not encode back to */
  p8EmptyLabel = 1 << 12,  /* an empty label other than the root */
  p8LabelLength = 1 << 13, /* a label longer than 63 octets in ASCII form */
  p8NameLength = 1 << 14   /* a name empty or longer than 253 octets in ASCII form */
};

/* IDNA2008 to ASCII: nameLength bytes of UTF-8 read whole; flags: pfMapFirst, pfAllFullStops.
 * *errors (when errors is not NULL) receives the error bits in every call that does not
 * return prBadArgument (also for an unknown mode) or prNoMemory; the converted name is the
 * result also when it has errors, which return prNameError, as the IDNA forms do. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdna2008ToAscii(const char* name, size_t nameLength,
                                                          TPunyCodeIdna2008Mode mode,
                                                          TPunyCodeFlags flags, char* output,
                                                          size_t* outputLength,
                                                          TPunyCodeIdna2008Errors* errors);
/* IDNA2008 to Unicode (UTF-8): each valid A-label decoded; otherwise as above. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdna2008ToUnicode(const char* name, size_t nameLength,
                                                            TPunyCodeIdna2008Mode mode,
                                                            TPunyCodeFlags flags, char* output,
                                                            size_t* outputLength,
                                                            TPunyCodeIdna2008Errors* errors);

/* The errors in words, as PunyCode::Idna2008ErrorText ("a character that IDNA2008 disallows;
 * ..."; nothing for 0), by the convention above. Returns prSuccess or prBigOutput. */
PUNYCODE_C_EXPORT TPunyCodeResult PunyCodeIdna2008ErrorText(TPunyCodeIdna2008Errors errors,
                                                            char* output, size_t* outputLength);

#ifdef __cplusplus
}
#endif

#endif /* PUNYCODE_PUNYCODEC_H */
