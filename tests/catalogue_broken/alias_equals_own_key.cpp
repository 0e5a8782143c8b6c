// An alias repeating the flag's own key is a clash within one flag.
#include "tiny_flags.h"

static constexpr Flag delta_flag{.shortname = "delta", .name = "Delta", .aliases = "d", .commands = kOneBand};
static constexpr Flag echo_flag{.shortname = "echo", .name = "Echo", .aliases = "e|echo", .commands = kOneBand};
constexpr const Flag* kTable[] = {&delta_flag, &echo_flag, nullptr};

static_assert(checks::NamesAreUnique<kTable>());
