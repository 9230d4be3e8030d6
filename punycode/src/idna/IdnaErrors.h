// The error bits of IDNA processing by name: the code of each, as the Unicode conformance
// data spells it, and a sentence for people. Internal to the library.
#ifndef PUNYCODE_SRC_IDNA_IDNAERRORS_H
#define PUNYCODE_SRC_IDNA_IDNAERRORS_H

#include <array>
#include <cstddef>
#include <string_view>

#include <punycode/PunyCode.h>

namespace PunyCode::Detail {

struct TErrorName {
  std::string_view Code;
  std::string_view Text;
};

// By bit, from bit 0. The sentences speak of one label, as the command reports them.
inline constexpr std::array<TErrorName, 25> ErrorNames = {{
    {"B1", "a label in a name with right-to-left text must start with a letter"},
    {"B2",
     "a right-to-left label may hold only right-to-left letters, digits and neutral "
     "characters"},
    {"B3", "a right-to-left label must end with a right-to-left letter or a digit"},
    {"B4", "a right-to-left label must not mix European and Arabic-Indic digits"},
    {"B5",
     "a left-to-right label in a name with right-to-left text holds a right-to-left "
     "character"},
    {"B6", "a left-to-right label must end with a letter or a European digit"},
    {"C1", "a zero width non-joiner (U+200C) where its neighbours do not allow it"},
    {"C2", "a zero width joiner (U+200D) that does not follow a virama"},
    {"P1", "a character that is not allowed"},
    {"P4", "not valid Punycode"},
    {"V1", "not in Unicode normalisation form C"},
    {"V2", "\"--\" in the third and fourth places"},
    {"V3", "a hyphen at the start or the end"},
    {"V4", "decodes to a label that starts with \"xn--\""},
    {"V5", "holds a full stop"},
    {"V6", "a label must not start with a combining mark"},
    {"V7", "a character that is not allowed in domain names (or bytes that are not UTF-8)"},
    {"V8", "a joiner where it is not allowed"},
    {"U1", "ASCII other than letters, digits and hyphens"},
    {"A3", "cannot be written as Punycode"},
    {"A4_1", "the name is empty or longer than 253 bytes"},
    {"A4_2", "a label is empty or longer than 63 bytes"},
    {"X4_2", "an empty label (two full stops in a row, or one at the start)"},
    {"LOCAL", "the local part before \"@\" is missing or not valid"},
    {"SMTPUTF8", "the local part is not ASCII: the address needs SMTPUTF8 mail (RFC 6531)"},
}};
static_assert(ieSmtpUtf8 == 1u << (ErrorNames.size() - 1));
// The codes of the conformance data come first; the e-mail bits follow.
inline constexpr std::size_t ConformanceCodes = 23;
static_assert(ieX4_2 == 1u << (ConformanceCodes - 1));

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_IDNA_IDNAERRORS_H
