// Flag lookup and display helpers over the catalogue table.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/graphics.h"

inline constexpr int kAliasBufferSize = 200;  // terminating zero included
inline constexpr int kFlagCount = 61;

// Scratch space shared by Flag::match and Flag::listAliases.
extern char ALIASBUFFER[kAliasBufferSize];

// Every flag, in ascending byte order of key, then a null pointer.
extern const Flag* const PRIDE_FLAGS[kFlagCount + 1];

// The number of commands in a list, terminator included; 0 if none of the first 128
// commands ends it.
int CountCommands(const GraphicsCommand* commands);

// The alias text joins its pieces with '|'; the listing shows them joined with ", ".
inline constexpr char kAliasSeparator = '|';
inline constexpr std::string_view kAliasJoiner = ", ";

// The command line's own words. They are tried only after every flag, and the catalogue is
// checked at build time so that no flag answers to one of them.
inline constexpr std::string_view kListKeyword = "list";
inline constexpr std::string_view kSlideshowKeywords[] = {"slideshow", "slides", "slide"};

constexpr char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Equal when the lengths agree and each byte agrees once 'a'-'z' are folded to upper case.
// No other byte is folded: non-ASCII letters keep their case. Used by the program and by the
// build-time checks of the catalogue alike.
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}
