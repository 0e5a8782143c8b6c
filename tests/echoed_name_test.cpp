// Echoed names on a terminal: what is escaped and what is kept.
#include <gtest/gtest.h>

#include "app/echoed_name.h"

namespace {

// One name as typed and as a terminal should show it. The field what only labels a failure.
struct EscapeCase {
    const char* what;
    std::string_view typed;
    std::string_view shown;
};

// The C0 row gives its length because the leading zero byte would end a plain string at once.
// Literals such as "\x9b" "2J" are split because a hex escape takes in every hex digit after it,
// here the 2.
constexpr EscapeCase kEscapeCases[] = {
    {"plain ASCII", "trans", "trans"},
    {"a title and a clear", "\x1b]0;PWNED\a\x1b[2J", "\\e]0;PWNED\\a\\e[2J"},
    {"the named C0 escapes", "\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r"},
    {"other C0 controls", std::string_view("\x00\x01\x1f", 3), "\\x00\\x01\\x1f"},
    {"DEL", "a\x7f", "a\\x7f"},
    {"a backslash, so escapes stay unambiguous", "a\\eb", "a\\\\eb"},
    {"valid UTF-8 kept", "Gr\xc3\xbc\xc3\x9f \xe2\x96\x80 \xf0\x9f\x8f\xb3", "Gr\xc3\xbc\xc3\x9f \xe2\x96\x80 \xf0\x9f\x8f\xb3"},
    {"a lone 8-bit CSI", "\x9b" "2J", "\\x9b2J"},
    {"CSI as the UTF-8 of U+009B", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
    {"a cut-short sequence at the end", "ab\xe2\x96", "ab\\xe2\\x96"},
    {"a lead without continuation", "\xc3(", "\\xc3("},
    {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"bytes that start nothing", "\xff\xfe", "\\xff\\xfe"},
};

TEST(EchoedName, TerminalSeesEscapesForWhatItWouldObey) {
    for (const EscapeCase& c : kEscapeCases) {
        EXPECT_EQ(EscapedForTerminal(c.typed), c.shown) << c.what;
    }
}

TEST(EchoedName, ElsewhereTheBytesAreKept) {
    // A temporary file is not a terminal, so EchoedName must return each name unchanged, control
    // bytes included.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    for (const EscapeCase& c : kEscapeCases) {
        EXPECT_EQ(EchoedName(c.typed, file), c.typed) << c.what;
    }
    std::fclose(file);
}

}  // namespace
