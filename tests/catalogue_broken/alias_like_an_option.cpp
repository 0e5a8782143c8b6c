// A name starting with '-' would be taken for an option such as -h.
#include "tiny_flags.h"

static constexpr Flag helpful_flag{.shortname = "helpful", .name = "Helpful", .aliases = "help|-h", .commands = kOneBand};
constexpr const Flag* kTable[] = {&helpful_flag, nullptr};

static_assert(checks::NamesAreWellSpelt<kTable>());
