// A table whose last element is a flag, not the null pointer that ends every walk.
#include "tiny_flags.h"

static constexpr Flag alpha_flag{.shortname = "alpha", .name = "Alpha", .commands = kOneBand};
static constexpr Flag bravo_flag{.shortname = "bravo", .name = "Bravo", .commands = kOneBand};
static constexpr Flag charlie_flag{.shortname = "charlie", .name = "Charlie", .commands = kOneBand};
constexpr const Flag* kTable[] = {&alpha_flag, &bravo_flag, &charlie_flag};

static_assert(checks::HoldsExactly<kTable, 2>());
