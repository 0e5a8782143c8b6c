// Flag lookup and display helpers over the catalogue table.
#pragma once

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

// Equal when the lengths agree and each byte agrees once 'a'-'z' are folded to upper case.
// No other byte is folded: non-ASCII letters keep their case.
bool EqualIgnoringAsciiCase(const char* a, const char* b);
