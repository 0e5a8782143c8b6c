// bravo_flag's alias "ALPHA" equals alpha_flag's key once 'a'-'z' are folded, as the
// program compares what the user types. The checks must name both flags.
#include "tiny_flags.h"

static constexpr Flag alpha_flag{.shortname = "alpha", .name = "Alpha", .aliases = "first", .commands = kOneBand};
static constexpr Flag bravo_flag{.shortname = "bravo", .name = "Bravo", .aliases = "second|ALPHA", .commands = kOneBand};
constexpr const Flag* kTable[] = {&alpha_flag, &bravo_flag, nullptr};

static_assert(checks::NamesAreUnique<kTable>());
