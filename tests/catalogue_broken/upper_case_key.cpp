// Keys are lower case: an upper-case key would also break the byte order of the table.
#include "tiny_flags.h"

static constexpr Flag quiet_flag{.shortname = "quiet", .name = "Quiet", .aliases = "ps/2", .commands = kOneBand};
static constexpr Flag shouting_flag{.shortname = "Shouting", .name = "Shouting", .commands = kOneBand};
constexpr const Flag* kTable[] = {&quiet_flag, &shouting_flag, nullptr};

static_assert(checks::NamesAreWellSpelt<kTable>());
