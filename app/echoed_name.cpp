// Visible escapes for echoed names, in the manner of `ls -b`. UTF-8 is checked as RFC 3629
// defines it: no overlong forms, no surrogates (U+D800..U+DFFF), nothing above U+10FFFF.
#include "app/echoed_name.h"

#include <unistd.h>

namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr char32_t kLastC1Control = 0x9F;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;

struct NamedEscape {
    unsigned char byte;
    char letter;
};
constexpr NamedEscape kNamedEscapes[] = {
    {0x1B, 'e'}, {'\a', 'a'}, {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'},
    {'\v', 'v'}, {'\f', 'f'}, {'\r', 'r'}, {'\\', '\\'},
};

void AppendEscape(unsigned char byte, std::string* out) {
    for (const NamedEscape& escape : kNamedEscapes) {
        if (escape.byte == byte) {
            *out += '\\';
            *out += escape.letter;
            return;
        }
    }
    constexpr char kHex[] = "0123456789abcdef";
    *out += "\\x";
    *out += kHex[byte >> 4];
    *out += kHex[byte & 0x0F];
}

struct Sequence {
    int length;        // bytes after the lead, 0 for a single byte
    char32_t minimum;  // the smallest code point that needs this length
    char32_t initial;  // the lead's bits of the code point
};

// The length and first bits of the UTF-8 sequence a lead byte starts; length -1 for a
// byte that cannot start one.
Sequence SequenceStartedBy(unsigned char lead) {
    if (lead < 0x80) return {0, 0, lead};
    if ((lead & 0xE0) == 0xC0) return {1, 0x80, static_cast<char32_t>(lead & 0x1F)};
    if ((lead & 0xF0) == 0xE0) return {2, 0x800, static_cast<char32_t>(lead & 0x0F)};
    if ((lead & 0xF8) == 0xF0) return {3, 0x10000, static_cast<char32_t>(lead & 0x07)};
    return {-1, 0, 0};
}

// The length in bytes of the valid, printable UTF-8 character at `at`; 0 when the byte
// there must be escaped.
size_t PrintableCharacterAt(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const Sequence sequence = SequenceStartedBy(lead);
    if (sequence.length < 0) return 0;
    if (sequence.length == 0) return lead < 0x20 || lead == kDelete || lead == '\\' ? 0 : 1;
    if (at + sequence.length >= text.size()) return 0;  // cut short by the end
    char32_t code_point = sequence.initial;
    for (int i = 1; i <= sequence.length; ++i) {
        const auto continuation = static_cast<unsigned char>(text[at + i]);
        if ((continuation & 0xC0) != 0x80) return 0;
        code_point = (code_point << 6) | (continuation & 0x3F);
    }
    if (code_point < sequence.minimum || code_point <= kLastC1Control || code_point > kLastCodePoint) return 0;
    if (code_point >= kFirstSurrogate && code_point <= kLastSurrogate) return 0;
    return static_cast<size_t>(sequence.length) + 1;
}

}  // namespace

std::string EscapedForTerminal(std::string_view name) {
    std::string out;
    for (size_t at = 0; at < name.size();) {
        if (const size_t length = PrintableCharacterAt(name, at)) {
            out.append(name.substr(at, length));
            at += length;
        } else {
            AppendEscape(static_cast<unsigned char>(name[at]), &out);
            ++at;
        }
    }
    return out;
}

std::string EchoedName(std::string_view name, std::FILE* stream) {
    if (isatty(fileno(stream))) return EscapedForTerminal(name);
    return std::string(name);
}
