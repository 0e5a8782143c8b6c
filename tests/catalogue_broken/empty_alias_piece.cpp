// Two bars in a row leave an empty alias between them.
#include "tiny_flags.h"

static constexpr Flag fine_flag{.shortname = "fine", .name = "Fine", .aliases = "ok|good", .commands = kOneBand};
static constexpr Flag gap_flag{.shortname = "gap", .name = "Gap", .aliases = "left||right", .commands = kOneBand};
constexpr const Flag* kTable[] = {&fine_flag, &gap_flag, nullptr};

static_assert(checks::NamesAreWellSpelt<kTable>());
