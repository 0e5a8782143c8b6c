// "bravo" stands before "alpha": the checks must name alpha_flag, the first key that is
// not above the one before it.
#include "tiny_flags.h"

static constexpr Flag bravo_flag{.shortname = "bravo", .name = "Bravo", .commands = kOneBand};
static constexpr Flag alpha_flag{.shortname = "alpha", .name = "Alpha", .commands = kOneBand};
static constexpr Flag charlie_flag{.shortname = "charlie", .name = "Charlie", .commands = kOneBand};
constexpr const Flag* kTable[] = {&bravo_flag, &alpha_flag, &charlie_flag, nullptr};

static_assert(checks::KeysAscend<kTable>());
