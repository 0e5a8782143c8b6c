// The catalogue: every built-in flag, reached through one table.
#pragma once

#include "flags/flags.h"

inline constexpr int kFlagCount = 61;

// Every flag, in ascending byte order of key, then a null pointer. The order is that of
// the listing, the quick list and the slideshow, and the first flag that answers to a
// name is the one shown.
extern const Flag* const PRIDE_FLAGS[kFlagCount + 1];
