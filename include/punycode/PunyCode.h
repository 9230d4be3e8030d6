// PunyCode: the Punycode codec of RFC 3492 and the conversion of internationalised
// domain names between their Unicode form and their ASCII-compatible ("xn--") form.
//
// Every routine here is reentrant: none keeps state between calls or touches
// anything but its arguments and memory of its own that it frees before it returns, so
// all may be called from any thread at any time.
//
// Every routine takes at most PunycodeStackBound bytes of stack (a build for sanitizers or
// without optimisation takes more), so that each runs on a thread of a 16 KiB stack with
// room to spare; names of up to 253 bytes are worked on in that room, longer ones on the heap.
//
// The routines that return or append text throw std::bad_alloc when memory runs out, also
// when a label longer than PunycodeFallbackLimit cannot have the codec's scratch memory
// (the codec's routines return pcNoMemory instead); nothing else is ever thrown.
//
// The header is C++17, so that its users need not build as C++20 (the std::u8string_view
// overloads appear only in C++20); tests/package compiles a C++17 user to hold it to that.
// Include it as <punycode/PunyCode.h>. The installed package also answers to <PunyCode.h>,
// the spelling of release 1.0, for existing users; that goes with release 2.0.
#ifndef PUNYCODE_PUNYCODE_H
#define PUNYCODE_PUNYCODE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// This header's release: PUNYCODE_VERSION_MAJOR, _MINOR and _PATCH, and
// PUNYCODE_VERSION_STRING ("major.minor.patch").
#include <punycode/PunyCodeVersion.h>

// The codec's status type.
#include <punycode/PunyCodeStatus.h>

// Marks the routines that a shared build of the library exports; everything else in it
// is hidden. PUNYCODE_SHARED is defined for users of a shared build, PUNYCODE_BUILDING
// while the library itself is compiled.
#if defined(_WIN32) && defined(PUNYCODE_SHARED)
#ifdef PUNYCODE_BUILDING
#define PUNYCODE_EXPORT __declspec(dllexport)
#else
#define PUNYCODE_EXPORT __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define PUNYCODE_EXPORT __attribute__((visibility("default")))
#else
#define PUNYCODE_EXPORT
#endif

namespace PunyCode {

// The most stack, in bytes, that any routine of this header takes; see above.
inline constexpr std::size_t PunycodeStackBound = 10240;

// The codec: Punycode (RFC 3492) text of one label, to and from 16-bit units or code points,
// on the caller's buffers, with a measuring mode. TPunycodeStatus, its result (pcSuccess,
// pcBadInput, pcBigOutput, pcOverflow, pcNoMemory), is explained where PunyCodeStatus.h
// declares it, with PunycodeFallbackLimit.

// A short lower-case name of a status: "success", "bad input", "big output", "overflow",
// "no memory"; "unknown status" for any other value.
[[nodiscard]] PUNYCODE_EXPORT const char* PunycodeStatusName(TPunycodeStatus status) noexcept;

// The case-flag arrays hold one byte per code point: non-zero for upper case, 0 for lower.

// Encodes inputLength 16-bit units (each one code point, surrogates included) into
// Punycode text.
// outputLength: on entry the capacity of output in chars (read only when output is
// given); on pcSuccess the number of chars produced; unchanged on failure.
// output == nullptr selects measuring mode: nothing is written, only the length is
// reported, and caseFlags is not read. The text is not zero-terminated.
// caseFlags (optional, inputLength bytes): sets the case of basic letters and of the last
// digit of each delta, as RFC 3492 section 3.5 annotates mixed case.
// Returns pcSuccess, pcBigOutput or pcOverflow. On failure output holds the start of the
// text as far as it was written before the failing test: after pcBigOutput, all of it that
// fits, the basic code points only while a char of room remains for the delimiter. Nothing
// is ever written at or past the capacity, nor past the text on success.
// Memory: none for inputs of up to 64 units, nor for longer ones with at most 16 distinct
// values from 0x80 on; any other input takes one block of scratch memory of at most 20
// bytes per unit (about 8 past 65,536 units), freed before the call returns, so that the
// time grows as n log n. Without that memory an input of up to PunycodeFallbackLimit units
// still succeeds, with the same results, in time proportional to the length times the
// number of distinct values; a longer one returns pcNoMemory before anything is written.
[[nodiscard]] PUNYCODE_EXPORT TPunycodeStatus
PunycodeEncode(std::uint32_t inputLength, const char16_t* input, std::uint32_t& outputLength,
               char* output = nullptr, const std::uint8_t* caseFlags = nullptr) noexcept;

// Decodes inputLength chars of Punycode text into 16-bit units.
// outputLength: on entry the capacity of output in units (read only when output is
// given); on pcSuccess the number of code points produced; unchanged on failure.
// output == nullptr selects measuring mode: only the count is reported.
// caseFlags (optional): receives one flag per output position, in measuring mode too, so
// it must have room for every position the text decodes to (at most inputLength).
// Returns pcBadInput for text that is not Punycode, pcOverflow when a counter would pass
// 32 bits or a decoded value exceeds 0xFFFF (it is never truncated), pcBigOutput when
// output is too small. On failure the buffers keep what the call wrote before it stopped,
// which is unspecified. Nothing is ever written at or past the capacity of output or the
// inputLength positions of caseFlags, nor past the decoded length on success.
// Memory: none in measuring mode without caseFlags, nor for texts of up to 4,096 chars;
// otherwise one block of scratch memory of at most 9 bytes per char of text, freed before
// the call returns, so that the time grows as n log n. Without that memory a text of up to
// PunycodeFallbackLimit chars still succeeds, with the same results, in time proportional
// to the square of the length; a longer one returns pcNoMemory.
[[nodiscard]] PUNYCODE_EXPORT TPunycodeStatus
PunycodeDecode(std::uint32_t inputLength, const char* input, std::uint32_t& outputLength,
               char16_t* output = nullptr, std::uint8_t* caseFlags = nullptr) noexcept;

// PunycodeEncode and PunycodeDecode on Unicode code points (UTF-32) instead of 16-bit units,
// so that a character outside the Basic Multilingual Plane is one code point, as resolvers
// and browsers count it. Only Unicode scalar values are accepted: the encoder returns
// pcBadInput, before it writes anything, for an input value above 0x10FFFF or in the
// surrogate range 0xD800-0xDFFF; the decoder returns pcOverflow for a value above
// 0x10FFFF and pcBadInput for a surrogate value. Otherwise exactly as the 16-bit routines,
// scratch memory included.
[[nodiscard]] PUNYCODE_EXPORT TPunycodeStatus
PunycodeEncode(std::uint32_t inputLength, const char32_t* input, std::uint32_t& outputLength,
               char* output = nullptr, const std::uint8_t* caseFlags = nullptr) noexcept;
// Its measuring mode takes a typed null: PunycodeDecode(n, text, count, (char32_t*)nullptr).
[[nodiscard]] PUNYCODE_EXPORT TPunycodeStatus
PunycodeDecode(std::uint32_t inputLength, const char* input, std::uint32_t& outputLength,
               char32_t* output, std::uint8_t* caseFlags = nullptr) noexcept;

// A bare nullptr keeps meaning the 16-bit routines, as it did before the char32_t
// overloads existed, instead of becoming ambiguous.
[[nodiscard]] inline TPunycodeStatus PunycodeEncode(
    std::uint32_t inputLength, std::nullptr_t, std::uint32_t& outputLength, char* output = nullptr,
    const std::uint8_t* caseFlags = nullptr) noexcept {
  return PunycodeEncode(inputLength, static_cast<const char16_t*>(nullptr), outputLength, output,
                        caseFlags);
}
[[nodiscard]] inline TPunycodeStatus PunycodeDecode(std::uint32_t inputLength, const char* input,
                                                    std::uint32_t& outputLength, std::nullptr_t,
                                                    std::uint8_t* caseFlags = nullptr) noexcept {
  return PunycodeDecode(inputLength, input, outputLength, static_cast<char16_t*>(nullptr),
                        caseFlags);
}

// UTF conversions: between UTF-8, UTF-16 and code points, each ill-formed sequence or value
// that is not a scalar value becoming U+FFFD, and the search for ill-formed UTF-8.

// UTF-16 to UTF-8. A valid surrogate pair becomes one 4-byte sequence; a lone surrogate
// becomes U+FFFD. Zero units are converted like any other.
[[nodiscard]] PUNYCODE_EXPORT std::string Utf16ToUtf8(std::u16string_view source);

// UTF-8 to UTF-16. Each maximal ill-formed subsequence becomes one U+FFFD (the Unicode
// Standard's recommended practice, chapter 3.9). Zero bytes are converted like any other.
[[nodiscard]] PUNYCODE_EXPORT std::u16string Utf8ToUtf16(std::string_view source);

// UTF-8 to Unicode code points (UTF-32). Each maximal ill-formed subsequence becomes one
// U+FFFD, as in Utf8ToUtf16. Zero bytes are converted like any other.
[[nodiscard]] PUNYCODE_EXPORT std::u32string Utf8ToUtf32(std::string_view source);

// Unicode code points to UTF-8. A value that is not a Unicode scalar value (a surrogate,
// 0xD800-0xDFFF, or a value above 0x10FFFF) becomes U+FFFD. Zero values are converted too.
[[nodiscard]] PUNYCODE_EXPORT std::string Utf32ToUtf8(std::u32string_view source);

// Utf8ToUtf32 and Utf32ToUtf8, appending the converted text to result instead of returning
// it, so that a caller converting many texts can reuse one buffer. The length is measured
// first: result grows at most once per call, and not at all while its capacity suffices.
PUNYCODE_EXPORT void AppendUtf8ToUtf32(std::u32string& result, std::string_view source);
PUNYCODE_EXPORT void AppendUtf32ToUtf8(std::string& result, std::u32string_view source);

// The offset in bytes (from 0) of the first maximal ill-formed subsequence of source, or
// std::string_view::npos when all of source is valid UTF-8. Zero bytes are valid.
[[nodiscard]] PUNYCODE_EXPORT std::size_t FindInvalidUtf8(std::string_view source) noexcept;

// The plain domain layer: names split at U+002E, each label converted by RFC 3492 alone or
// copied, with no mapping, normalisation or checks; these routines never fail.

// The ACE prefix that marks an encoded label; written in lower case, recognised in any case.
inline constexpr std::string_view AcePrefix = "xn--";

// Converts a domain name (UTF-16, read up to its first zero unit) to its
// ASCII-compatible form. The name is split at U+002E only; each label holding a unit at
// or above 0x80 becomes "xn--" + its Punycode text, every other label is copied, as is a
// label whose encoding would overflow (narrowed to UTF-8). No mapping, normalisation,
// case folding or length limit is applied. Never fails.
[[nodiscard]] PUNYCODE_EXPORT std::string DomainToAscii(std::u16string_view source);

// Converts a domain name (read up to its first zero char) to its Unicode form (UTF-16).
// A label is decoded only when it starts with "xn--" in any letter case, its remainder is
// valid Punycode whose values fit 16 bits, and encoding the result again gives the label
// back (ASCII letters compared without regard to case); so two ASCII names decode to the
// same Unicode name only when they differ in the case of their letters alone. Every other
// label is copied, widened from UTF-8 with each ill-formed sequence replaced by U+FFFD.
// Never fails.
[[nodiscard]] PUNYCODE_EXPORT std::u16string DomainToUnicode(std::string_view source);

// DomainToAscii for names in UTF-8 (read up to the first zero char), on the code-point
// codec: "\xF0\x9F\x92\xA9.la" (U+1F4A9) becomes "xn--ls8h.la", as resolvers and browsers
// write it, where DomainToAscii would encode the two surrogate units. Splitting (U+002E
// only) and the prefix are the same; a label that is not valid UTF-8, or whose encoding
// would overflow, is copied byte for byte. Never fails.
[[nodiscard]] PUNYCODE_EXPORT std::string DomainToAsciiUtf8(std::string_view source);

// DomainToUnicode with the result in UTF-8, on the code-point codec: a label is decoded
// only when it starts with "xn--" in any letter case, its remainder is valid Punycode of
// Unicode scalar values (none above 0x10FFFF, no surrogates), and encoding the result
// again gives the label back (ASCII letters compared without regard to case). Every other
// label is copied byte for byte, without U+FFFD replacement. Never fails.
[[nodiscard]] PUNYCODE_EXPORT std::string DomainToUnicodeUtf8(std::string_view source);

// DomainToAsciiUtf8 and DomainToUnicodeUtf8, appending the converted name to result instead
// of returning it, so that a caller converting many names can reuse one buffer.
PUNYCODE_EXPORT void AppendDomainToAsciiUtf8(std::string& result, std::string_view source);
PUNYCODE_EXPORT void AppendDomainToUnicodeUtf8(std::string& result, std::string_view source);

// Why the UTF-8 domain routines copied a label unconverted.
enum TCopyReason : std::uint8_t {
  crIllFormed,    // ASCII direction: the label holds non-ASCII bytes that are not valid UTF-8
  crOverflow,     // ASCII direction: the label's encoding would overflow the codec's counts
  crNotPunycode,  // Unicode direction: an "xn--" label that is not Punycode this library
                  // would write (not valid, not scalar values, or not encoding back to itself)
};

// A label that the UTF-8 domain routines copied unconverted: where it stands in the source
// and why. Labels that need no conversion (ASCII ones, and ones without the prefix in the
// Unicode direction) are not listed.
struct TCopiedLabel {
  std::size_t Index;   // the label's number in the name, from 0
  std::size_t Offset;  // its first byte's offset in the source, in bytes
  std::size_t Length;  // its length in bytes
  TCopyReason Reason;
};

// AppendDomainToAsciiUtf8 and AppendDomainToUnicodeUtf8, also listing in copied, in order,
// every label they copied unconverted (copied is cleared first; it allocates only when a
// label is listed). The result is the same as theirs.
PUNYCODE_EXPORT void AppendDomainToAsciiUtf8(std::string& result, std::string_view source,
                                             std::vector<TCopiedLabel>& copied);
PUNYCODE_EXPORT void AppendDomainToUnicodeUtf8(std::string& result, std::string_view source,
                                               std::vector<TCopiedLabel>& copied);

// IDNA processing as browsers and resolvers do it: UTS #46 (Unicode IDNA Compatibility
// Processing, Unicode 17.0.0) with the Bidi rule of RFC 5893 and the joiner rules of
// RFC 5892, beside the plain domain layer, which applies none of it. Names are mapped
// (case folded, compatibility forms replaced, ignorable characters removed), put into NFC,
// split at U+002E (the ideographic and full-width full stops map to it), and each label is
// decoded from "xn--" form where it has it and checked.

// Processing options. The defaults are the URL Standard's, which browsers follow.
struct TIdnaOptions {
  bool CheckHyphens = false;           // no "-" first or last, nor in the 3rd and 4th places
  bool CheckBidi = true;               // the Bidi rule, in names that hold right-to-left text
  bool CheckJoiners = true;            // ZWNJ and ZWJ only where their context allows them
  bool UseStd3AsciiRules = false;      // ASCII only as letters, digits and "-"
  bool Transitional = false;           // map the deviations (ß to ss, ...), as IDNA2003 did
  bool VerifyDnsLength = false;        // ToASCII only: labels of 1 to 63, names up to 253 chars
  bool IgnoreInvalidPunycode = false;  // an "xn--" label that does not decode is no error
};

// What a program that wants a host name and nothing else checks beyond the defaults: only
// letters, digits and "-" in ASCII, hyphens not first, last or in the 3rd and 4th places, and
// the DNS lengths. It still accepts what IDNA2008 refuses; registries use Idna2008ToAscii.
inline constexpr TIdnaOptions StrictIdnaOptions{
    /*CheckHyphens=*/true,          /*CheckBidi=*/true,
    /*CheckJoiners=*/true,          /*UseStd3AsciiRules=*/true,
    /*Transitional=*/false,         /*VerifyDnsLength=*/true,
    /*IgnoreInvalidPunycode=*/false};

// The errors of one conversion, one bit per status code of the Unicode conformance data
// (IdnaTestV2.txt); 0 when there is none.
using TIdnaErrors = std::uint32_t;

// The bits, in the order in which the conformance data lists the codes.
enum TIdnaError : std::uint32_t {
  ieB1 = 1u << 0,     // Bidi: the first character is not L, R or AL
  ieB2 = 1u << 1,     // Bidi: a right-to-left label holds a character of another class
  ieB3 = 1u << 2,     // Bidi: a right-to-left label ends badly
  ieB4 = 1u << 3,     // Bidi: a right-to-left label holds both European and Arabic digits
  ieB5 = 1u << 4,     // Bidi: a left-to-right label holds a character of another class
  ieB6 = 1u << 5,     // Bidi: a left-to-right label ends badly
  ieC1 = 1u << 6,     // a ZERO WIDTH NON-JOINER out of context
  ieC2 = 1u << 7,     // a ZERO WIDTH JOINER out of context
  ieP1 = 1u << 8,     // mapping: not raised since Unicode 16 (disallowed characters give V7)
  ieP4 = 1u << 9,     // an "xn--" label that is not ASCII, does not decode, or decodes to ASCII
  ieV1 = 1u << 10,    // a label not in NFC
  ieV2 = 1u << 11,    // "--" in the 3rd and 4th places (CheckHyphens)
  ieV3 = 1u << 12,    // "-" first or last (CheckHyphens)
  ieV4 = 1u << 13,    // a decoded label that starts with "xn--"
  ieV5 = 1u << 14,    // a label that holds a full stop
  ieV6 = 1u << 15,    // a label that starts with a combining mark
  ieV7 = 1u << 16,    // a disallowed character (also an ill-formed sequence or lone surrogate)
  ieV8 = 1u << 17,    // not raised: the joiner rules report C1 and C2
  ieU1 = 1u << 18,    // ASCII other than letters, digits and "-" (UseStd3AsciiRules)
  ieA3 = 1u << 19,    // a label that Punycode cannot encode
  ieA4_1 = 1u << 20,  // a name empty or longer than 253 (VerifyDnsLength)
  ieA4_2 = 1u << 21,  // a label empty or longer than 63 (VerifyDnsLength)
  ieX4_2 = 1u << 22,  // ToUnicode: an empty label, other than a last one after a full stop
  // Beyond the conformance data: e-mail addresses (EmailToAscii, EmailToUnicode).
  ieLocalPart = 1u << 23,  // no "@", or a local part empty, over 64 bytes, not UTF-8, or
                           // neither a dot-atom nor a quoted string (RFC 5321 4.1.2)
  ieSmtpUtf8 = 1u << 24,   // a local part that is not ASCII: the address needs SMTPUTF8
                           // (RFC 6531) and is converted all the same
};

// ToASCII: the name in ASCII-compatible form, each label that is not ASCII as "xn--" and its
// Punycode text. name is UTF-8 and read whole (a zero byte is a character); an ill-formed
// sequence is an error (V7). The result is always the processed name, also when errors is
// not 0; errors says whether it may be used. Every call assigns errors.
[[nodiscard]] PUNYCODE_EXPORT std::string IdnaToAscii(std::string_view name, TIdnaErrors& errors,
                                                      const TIdnaOptions& options = {});

// ToUnicode: the name in Unicode form (UTF-8), each valid "xn--" label decoded; otherwise as
// IdnaToAscii.
[[nodiscard]] PUNYCODE_EXPORT std::string IdnaToUnicode(std::string_view name, TIdnaErrors& errors,
                                                        const TIdnaOptions& options = {});

// IdnaToAscii and IdnaToUnicode, appending the result to result instead of returning it, so
// that a caller converting many names can reuse one buffer. result is never cleared; errors
// is assigned.
PUNYCODE_EXPORT void AppendIdnaToAscii(std::string& result, std::string_view name,
                                       TIdnaErrors& errors, const TIdnaOptions& options = {});
PUNYCODE_EXPORT void AppendIdnaToUnicode(std::string& result, std::string_view name,
                                         TIdnaErrors& errors, const TIdnaOptions& options = {});

// IdnaToAscii and IdnaToUnicode on UTF-16: a surrogate pair is one code point, a lone
// surrogate an error (V7).
[[nodiscard]] PUNYCODE_EXPORT std::string IdnaToAscii(std::u16string_view name, TIdnaErrors& errors,
                                                      const TIdnaOptions& options = {});
[[nodiscard]] PUNYCODE_EXPORT std::u16string IdnaToUnicode(std::u16string_view name,
                                                           TIdnaErrors& errors,
                                                           const TIdnaOptions& options = {});

// The codes of errors in the conformance data's spelling and order, one space apart:
// "B1 V6"; "" for 0. Bits that name no code of the data, the e-mail bits among them, are
// left out.
[[nodiscard]] PUNYCODE_EXPORT std::string IdnaErrorCodes(TIdnaErrors errors);

// Errors in words: each code with a short sentence, in the order of IdnaErrorCodes, "; "
// apart: "B1: ...; V6: a label must not start with a combining mark"; "" for 0. The e-mail
// bits are "LOCAL" and "SMTPUTF8"; bits that name nothing are left out.
[[nodiscard]] PUNYCODE_EXPORT std::string IdnaErrorText(TIdnaErrors errors);

// One label in error, as the conversions below report it.
struct TIdnaLabelError {
  std::size_t Index = 0;   // the label's place in the name, from 0
  std::size_t Offset = 0;  // its first byte in the input name
  std::size_t Length = 0;  // its length in bytes in the input name, full stops left out
  TIdnaErrors Errors = 0;  // its own errors (A4_1, on the whole name, belongs to none)
};

// IdnaToAscii and IdnaToUnicode on UTF-8 that also tell, in the same conversion, each label
// in error, in order, in labels (cleared first; empty when errors is 0). A reused vector soon
// allocates no more.
[[nodiscard]] PUNYCODE_EXPORT std::string IdnaToAscii(std::string_view name, TIdnaErrors& errors,
                                                      std::vector<TIdnaLabelError>& labels,
                                                      const TIdnaOptions& options = {});
[[nodiscard]] PUNYCODE_EXPORT std::string IdnaToUnicode(std::string_view name, TIdnaErrors& errors,
                                                        std::vector<TIdnaLabelError>& labels,
                                                        const TIdnaOptions& options = {});
PUNYCODE_EXPORT void AppendIdnaToAscii(std::string& result, std::string_view name,
                                       TIdnaErrors& errors, std::vector<TIdnaLabelError>& labels,
                                       const TIdnaOptions& options = {});
PUNYCODE_EXPORT void AppendIdnaToUnicode(std::string& result, std::string_view name,
                                         TIdnaErrors& errors, std::vector<TIdnaLabelError>& labels,
                                         const TIdnaOptions& options = {});

// The display decision: which form of a name to show people. Label by label, the Unicode
// form that IdnaToUnicode gives is shown only when it passes the checks of UTS #39 (Unicode
// Security Mechanisms, 17.0.0) that the options select; any other label is shown in its
// "xn--" form, so that a look-alike of a trusted name never reaches the screen in disguise.

// How freely a label mixes scripts (UTS #39 section 5.2), from the most to the least
// restrictive.
enum TRestrictionLevel : std::uint8_t {
  rlAscii,                  // ASCII only
  rlSingleScript,           // one script, Common and Inherited characters aside
  rlHighlyRestrictive,      // or Latin with Han and kana, Han and Bopomofo, or Han and Hangul
  rlModeratelyRestrictive,  // or Latin with one other recommended script but Cyrillic, Greek
  rlMinimallyRestrictive,   // any scripts, all characters of Identifier_Status Allowed
  rlUnrestricted,           // any characters
};

// The restriction level of one label (UTF-8), from the resolved script sets of its characters
// (Script_Extensions, with Han, kana, Hangul and Bopomofo augmented as section 5.1 says). A
// label that is not ASCII and holds a character that is not Allowed (an ill-formed sequence
// counts as U+FFFD) is rlUnrestricted.
[[nodiscard]] PUNYCODE_EXPORT TRestrictionLevel RestrictionLevelOf(std::string_view label);

// The skeleton of a text (UTF-8; each ill-formed sequence counts as U+FFFD), UTS #39 section
// 4: NFD, without Default_Ignorable_Code_Point characters, each code point replaced by its
// prototype from confusables.txt, NFD again. Two texts are confusable when their skeletons
// agree. A skeleton is for comparing, never for showing.
[[nodiscard]] PUNYCODE_EXPORT std::string Skeleton(std::string_view text);
[[nodiscard]] PUNYCODE_EXPORT bool AreConfusable(std::string_view a, std::string_view b);

// Why a label was kept in its ASCII form: one bit per reason; 0 when every label is shown.
using TDisplayReasons = std::uint32_t;

enum TDisplayReason : std::uint32_t {
  drIdnaError = 1u << 0,         // the name has an IDNA error, so no label is shown in Unicode
  drRestricted = 1u << 1,        // a character whose Identifier_Status is not Allowed
  drMixedScripts = 1u << 2,      // the scripts mix beyond the level asked for
  drMixedNumbers = 1u << 3,      // decimal digits of more than one numbering system
  drRepeatedMark = 1u << 4,      // the same nonspacing mark twice in a row
  drManyMarks = 1u << 5,         // more than four nonspacing marks in a row
  drHiddenMark = 1u << 6,        // a mark its base hides: a dot above i or j
  drLatinBesideCjk = 1u << 7,    // Latin beyond ASCII letters beside Han, kana or Hangul
  drWholeScript = 1u << 8,       // every letter has a Latin look-alike (under a Latin domain)
  drDigitLookAlikes = 1u << 9,   // nothing but digits and characters that look like digits
  drPunctuationLike = 1u << 10,  // a character like "/", "." or "-" of no script of the label
  drProlongedSound = 1u << 11,   // U+30FC not after a kana
  drDotlessWithMark = 1u << 12,  // a dotless i or j with a mark on it
  drForeignMark = 1u << 13,      // an Arabic or Hebrew mark on a letter of another script
  drKnownLookAlike = 1u << 14,   // looks like one of the known names without being it
  drDeviation = 1u << 15,        // Idna.Transitional: a decoded sharp s, final sigma or joiner,
                                 // which leads to another name once typed again
};

namespace Detail {
struct TKnownNamesDoor;
}  // namespace Detail

// Names the caller knows people trust (the most visited sites, its own domains); built once,
// then shared read-only by any number of threads. Each name is taken as IdnaToUnicode gives
// it (a name with an IDNA error is left out), one final full stop dropped; a look-up costs
// time in proportion to the length of the name looked up, whatever the number of names.
class TKnownNames {
 public:
  // names: UTF-8 or ASCII forms.
  PUNYCODE_EXPORT explicit TKnownNames(const std::vector<std::string>& names);

  // The number of names kept.
  [[nodiscard]] std::size_t size() const noexcept { return FNames.size(); }

  // True when name (UTF-8 or ASCII, in IdnaToUnicode's form) has the skeleton of a known name
  // but is none of the known names with that skeleton.
  [[nodiscard]] PUNYCODE_EXPORT bool IsLookAlike(std::string_view name) const;

 private:
  friend struct Detail::TKnownNamesDoor;  // the display decision's look-up by hash
  std::vector<std::string> FNames;        // the Unicode forms
  std::vector<std::string> FSkeletons;    // and their skeletons
  std::vector<std::uint64_t> FHashes;     // and their hashes
  std::vector<std::uint32_t> FSlots;      // open addressing on the hash: index + 1, 0 when free
  std::size_t FLongest = 0;
};

// What the display decision checks. Each switch turns one check on.
struct TDisplayOptions {
  TRestrictionLevel Level = rlModeratelyRestrictive;  // the least restrictive level shown
  const TKnownNames* KnownNames = nullptr;            // none unless the caller gives some
  bool CheckIdentifierStatus = true;                  // every character Allowed
  bool CheckMixedNumbers = true;                      // one numbering system
  bool CheckMarks = true;                             // repeated, many or hidden marks
  bool AsciiLatinBesideCjk = false;                   // Latin beside Han, kana, Hangul: ASCII
  bool CheckWholeScript = false;                      // no whole-script look-alike of Latin
  bool CheckDigitLookAlikes = false;                  // no label of digit look-alikes only
  bool CheckLookAlikeCharacters = false;  // punctuation look-alikes, U+30FC, dotless i and j
                                          // with a mark, Arabic and Hebrew marks elsewhere
  TIdnaOptions Idna = {};                 // the IDNA processing of the name
};

// The default: every character Allowed, at most moderately restrictive, one numbering
// system, marks that can be seen.
inline constexpr TDisplayOptions DefaultDisplayOptions{};
// What the most careful browser does: highly restrictive with Latin beside Han, kana and
// Hangul as ASCII letters only, and every check above on.
inline constexpr TDisplayOptions StrictDisplayOptions{/*Level=*/rlHighlyRestrictive,
                                                      /*KnownNames=*/nullptr,
                                                      /*CheckIdentifierStatus=*/true,
                                                      /*CheckMixedNumbers=*/true,
                                                      /*CheckMarks=*/true,
                                                      /*AsciiLatinBesideCjk=*/true,
                                                      /*CheckWholeScript=*/true,
                                                      /*CheckDigitLookAlikes=*/true,
                                                      /*CheckLookAlikeCharacters=*/true,
                                                      /*Idna=*/{}};

// The name as it should be shown (UTF-8): ToUnicode's result, except that every label that
// fails the checks is shown in its "xn--" form. A name with an IDNA error (or with a label
// that Punycode cannot encode) is shown as given when it is ASCII, else as its ToASCII result
// when that is all ASCII, else as given. reasons is assigned on every call: the union of the
// reasons of the labels kept in ASCII form, or drIdnaError alone.
[[nodiscard]] PUNYCODE_EXPORT std::string IdnaToDisplay(
    std::string_view name, TDisplayReasons& reasons,
    const TDisplayOptions& options = DefaultDisplayOptions);
// IdnaToDisplay, appending to result, which is never cleared; nothing else is allocated for
// names of up to 253 bytes.
PUNYCODE_EXPORT void AppendIdnaToDisplay(std::string& result, std::string_view name,
                                         TDisplayReasons& reasons,
                                         const TDisplayOptions& options = DefaultDisplayOptions);
// IdnaToDisplay on UTF-16; a lone surrogate is an IDNA error.
[[nodiscard]] PUNYCODE_EXPORT std::u16string IdnaToDisplay(
    std::u16string_view name, TDisplayReasons& reasons,
    const TDisplayOptions& options = DefaultDisplayOptions);

// The reasons of each label of name in turn, as IdnaToDisplay decides them: one entry per
// label of ToUnicode's result, 0 for a label shown in Unicode. A name with an IDNA error gives
// one entry, drIdnaError.
[[nodiscard]] PUNYCODE_EXPORT std::vector<TDisplayReasons> DisplayLabelReasons(
    std::string_view name, const TDisplayOptions& options = DefaultDisplayOptions);

// The reasons in words, as a short list ("mixes scripts, mixes numbering systems"): for
// people, not for parsing. "" for 0; bits that name no reason are left out.
[[nodiscard]] PUNYCODE_EXPORT std::string DisplayReasonText(TDisplayReasons reasons);

// IDNA2008 as RFC 5891 defines it, beside the UTS #46 processing above: the derived property
// of RFC 5892 (Unicode 17.0.0), its contextual rules, the Bidi rule of RFC 5893, the hyphen
// rules, no leading combining mark, NFC, and the DNS lengths. A name is split at U+002E only;
// one final full stop, the root, is kept and not counted. Registries use imRegistration;
// resolvers imLookup, or the UTS #46 routines above, which browsers follow.

// Which protocol of RFC 5891 to follow.
enum TIdna2008Mode : std::uint8_t {
  imRegistration,  // what a registry accepts: labels as they are, every rule applied
  imLookup,        // what a resolver looks up: ASCII labels folded to lower case, the hyphens
                   // at either end and the CONTEXTO rules left to the registry
};

// The errors of one conversion, one bit per rule that failed; 0 when there is none.
using TIdna2008Errors = std::uint32_t;

enum TIdna2008Error : std::uint32_t {
  i8Disallowed = 1u << 0,    // a DISALLOWED code point (also an ill-formed UTF-8 sequence)
  i8Unassigned = 1u << 1,    // a code point unassigned in Unicode 17.0.0
  i8UpperCase = 1u << 2,     // an ASCII capital: anywhere in registration, in a U-label in lookup
  i8NotNfc = 1u << 3,        // a label not in Normalization Form C
  i8HyphenPair = 1u << 4,    // "--" in the 3rd and 4th places, other than an A-label's "xn--"
  i8HyphenEdge = 1u << 5,    // "-" first or last (registration)
  i8LeadingMark = 1u << 6,   // a label that starts with a combining mark
  i8ContextJ = 1u << 7,      // a ZERO WIDTH JOINER or NON-JOINER out of its context
  i8ContextO = 1u << 8,      // a CONTEXTO character out of its context (registration)
  i8Bidi = 1u << 9,          // a label of a name with right-to-left text breaks the Bidi rule
  i8Punycode = 1u << 10,     // an "xn--" label that does not decode, or decodes to ASCII only
  i8ALabel = 1u << 11,       // an "xn--" label that its U-label does not encode back to
  i8EmptyLabel = 1u << 12,   // an empty label other than the root
  i8LabelLength = 1u << 13,  // a label longer than 63 octets in ASCII form
  i8NameLength = 1u << 14,   // a name empty or longer than 253 octets in ASCII form
};

// The conversion's settings: the mode, for lookup whether to map first, and which full
// stops separate labels.
struct TIdna2008Options {
  TIdna2008Mode Mode = imRegistration;
  // imLookup only (registration never maps): apply the UTS #46 mapping (case folding,
  // compatibility forms, ignorable characters removed, the other full stops to U+002E) and
  // NFC to the name first, as RFC 5891 section 5.2 lets a resolver do.
  bool MapFirst = false;
  // Either mode: U+3002, U+FF0E and U+FF61 separate labels as U+002E does, as RFC 3490
  // section 3.1 has it and JSON Schema's "idn-hostname" takes it; the results hold U+002E.
  bool AllFullStops = false;
};

// The name in ASCII form: every label that is not ASCII as "xn--" and its Punycode text.
// name is UTF-8, read whole. The result is the converted name also when errors is not 0;
// errors says whether it may be used. Every call assigns errors.
[[nodiscard]] PUNYCODE_EXPORT std::string Idna2008ToAscii(std::string_view name,
                                                          TIdna2008Errors& errors,
                                                          TIdna2008Mode mode = imRegistration);
// The name in Unicode form (UTF-8): every valid A-label decoded, any other "xn--" label
// left as it is, so that a faulty label never shows as what it is not. As above.
[[nodiscard]] PUNYCODE_EXPORT std::string Idna2008ToUnicode(std::string_view name,
                                                            TIdna2008Errors& errors,
                                                            TIdna2008Mode mode = imRegistration);

// The two above with their settings in full (MapFirst included).
[[nodiscard]] PUNYCODE_EXPORT std::string Idna2008ToAscii(std::string_view name,
                                                          TIdna2008Errors& errors,
                                                          const TIdna2008Options& options);
[[nodiscard]] PUNYCODE_EXPORT std::string Idna2008ToUnicode(std::string_view name,
                                                            TIdna2008Errors& errors,
                                                            const TIdna2008Options& options);

// As the two above, appending the result to result instead of returning it, so that a caller
// converting many names can reuse one buffer. result is never cleared; errors is assigned.
PUNYCODE_EXPORT void AppendIdna2008ToAscii(std::string& result, std::string_view name,
                                           TIdna2008Errors& errors,
                                           const TIdna2008Options& options = {});
PUNYCODE_EXPORT void AppendIdna2008ToUnicode(std::string& result, std::string_view name,
                                             TIdna2008Errors& errors,
                                             const TIdna2008Options& options = {});

// One short sentence per error bit set, in the order of the bits, joined by "; ":
// "a character that IDNA2008 disallows; a label longer than 63 octets"; "" for 0. Bits that
// name no error are left out.
[[nodiscard]] PUNYCODE_EXPORT std::string Idna2008ErrorText(TIdna2008Errors errors);

// URL hosts and e-mail addresses: names as they arrive inside other text.

// A URL's host (UTF-8, no port or user information) as the URL Standard's host parser reads
// it for special schemes and its serialiser writes it: percent-decoded, IPv6 compressed
// ("[::1]"), IPv4 from any of its forms ("0x7f.1"), else a name by IDNA without forbidden
// domain code points. valid is false where the Standard fails the host; the result is "".
[[nodiscard]] PUNYCODE_EXPORT std::string UrlHostToAscii(std::string_view host, bool& valid);

// As UrlHostToAscii, with a name's labels then in Unicode form (UTF-8) for showing;
// addresses are written as UrlHostToAscii writes them.
[[nodiscard]] PUNYCODE_EXPORT std::string UrlHostToUnicode(std::string_view host, bool& valid);

// An e-mail address (UTF-8): the domain after the last "@" by IDNA with StrictIdnaOptions
// (an address literal "[...]" kept), the local part kept byte for byte. errors adds
// ieLocalPart and ieSmtpUtf8; the result is the converted address whatever the errors.
[[nodiscard]] PUNYCODE_EXPORT std::string EmailToAscii(std::string_view address,
                                                       TIdnaErrors& errors);
[[nodiscard]] PUNYCODE_EXPORT std::string EmailToUnicode(std::string_view address,
                                                         TIdnaErrors& errors);

#if defined(__cpp_char8_t) && defined(__cpp_lib_char8_t)
// For C++20 callers who write UTF-8 as u8"...": each routine of this header that reads UTF-8,
// with the text as std::u8string_view. Each gives exactly what its narrow form gives for the same
// bytes, in the same type: std::string stays the library's one type for UTF-8 results.
namespace Detail {
inline std::string_view AsNarrow(std::u8string_view text) noexcept {
  return std::string_view(reinterpret_cast<const char*>(text.data()), text.size());
}
}  // namespace Detail

[[nodiscard]] inline std::u16string DomainToUnicode(std::u8string_view source) {
  return DomainToUnicode(Detail::AsNarrow(source));
}
[[nodiscard]] inline std::string DomainToAsciiUtf8(std::u8string_view source) {
  return DomainToAsciiUtf8(Detail::AsNarrow(source));
}
[[nodiscard]] inline std::string DomainToUnicodeUtf8(std::u8string_view source) {
  return DomainToUnicodeUtf8(Detail::AsNarrow(source));
}
inline void AppendDomainToAsciiUtf8(std::string& result, std::u8string_view source) {
  AppendDomainToAsciiUtf8(result, Detail::AsNarrow(source));
}
inline void AppendDomainToUnicodeUtf8(std::string& result, std::u8string_view source) {
  AppendDomainToUnicodeUtf8(result, Detail::AsNarrow(source));
}
[[nodiscard]] inline std::u16string Utf8ToUtf16(std::u8string_view source) {
  return Utf8ToUtf16(Detail::AsNarrow(source));
}
[[nodiscard]] inline std::u32string Utf8ToUtf32(std::u8string_view source) {
  return Utf8ToUtf32(Detail::AsNarrow(source));
}
inline void AppendUtf8ToUtf32(std::u32string& result, std::u8string_view source) {
  AppendUtf8ToUtf32(result, Detail::AsNarrow(source));
}
[[nodiscard]] inline std::size_t FindInvalidUtf8(std::u8string_view source) noexcept {
  return FindInvalidUtf8(Detail::AsNarrow(source));
}
[[nodiscard]] inline std::string IdnaToAscii(std::u8string_view name, TIdnaErrors& errors,
                                             const TIdnaOptions& options = {}) {
  return IdnaToAscii(Detail::AsNarrow(name), errors, options);
}
[[nodiscard]] inline std::string IdnaToUnicode(std::u8string_view name, TIdnaErrors& errors,
                                               const TIdnaOptions& options = {}) {
  return IdnaToUnicode(Detail::AsNarrow(name), errors, options);
}
inline void AppendIdnaToAscii(std::string& result, std::u8string_view name, TIdnaErrors& errors,
                              const TIdnaOptions& options = {}) {
  AppendIdnaToAscii(result, Detail::AsNarrow(name), errors, options);
}
inline void AppendIdnaToUnicode(std::string& result, std::u8string_view name, TIdnaErrors& errors,
                                const TIdnaOptions& options = {}) {
  AppendIdnaToUnicode(result, Detail::AsNarrow(name), errors, options);
}
[[nodiscard]] inline TRestrictionLevel RestrictionLevelOf(std::u8string_view label) {
  return RestrictionLevelOf(Detail::AsNarrow(label));
}
[[nodiscard]] inline std::string Skeleton(std::u8string_view text) {
  return Skeleton(Detail::AsNarrow(text));
}
[[nodiscard]] inline bool AreConfusable(std::u8string_view a, std::u8string_view b) {
  return AreConfusable(Detail::AsNarrow(a), Detail::AsNarrow(b));
}
[[nodiscard]] inline std::string IdnaToDisplay(
    std::u8string_view name, TDisplayReasons& reasons,
    const TDisplayOptions& options = DefaultDisplayOptions) {
  return IdnaToDisplay(Detail::AsNarrow(name), reasons, options);
}
inline void AppendIdnaToDisplay(std::string& result, std::u8string_view name,
                                TDisplayReasons& reasons,
                                const TDisplayOptions& options = DefaultDisplayOptions) {
  AppendIdnaToDisplay(result, Detail::AsNarrow(name), reasons, options);
}
[[nodiscard]] inline std::vector<TDisplayReasons> DisplayLabelReasons(
    std::u8string_view name, const TDisplayOptions& options = DefaultDisplayOptions) {
  return DisplayLabelReasons(Detail::AsNarrow(name), options);
}
#endif

}  // namespace PunyCode

#endif  // PUNYCODE_PUNYCODE_H
