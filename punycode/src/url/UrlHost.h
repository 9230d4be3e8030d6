// The URL host parser and its parts, which the rest of the library may call. Internal to
// the library.
#ifndef PUNYCODE_SRC_URL_URLHOST_H
#define PUNYCODE_SRC_URL_URLHOST_H

#include <cstddef>
#include <string>
#include <string_view>

namespace PunyCode::Detail {

// The forbidden domain code points of the URL Standard, all ASCII: the forbidden host code
// points (NUL, tab, LF, CR, space, # / : < > ? @ [ \ ] ^ |), the other C0 controls, "%"
// and DEL.
[[nodiscard]] bool IsForbiddenDomainByte(unsigned char c) noexcept;
// The offset of the first of them in text, or npos.
[[nodiscard]] std::size_t FindForbiddenDomainByte(std::string_view text) noexcept;

// Whether the last label (the one before a final full stop, if there is one) is all digits
// or an IPv4 number ("0x7f"), which makes the host an IPv4 address or nothing.
[[nodiscard]] bool EndsInNumber(std::string_view host) noexcept;

// The host parser and serialiser; toUnicode: a domain's labels in Unicode form.
[[nodiscard]] std::string ParseUrlHost(std::string_view host, bool toUnicode, bool& valid);

}  // namespace PunyCode::Detail

#endif  // PUNYCODE_SRC_URL_URLHOST_H
