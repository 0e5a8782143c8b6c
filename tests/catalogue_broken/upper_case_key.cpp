// Keys are lower case: an upper-case key would also break the byte order of the table.
#include "tiny_flags.h"

static constexpr Flag quiet_flag("quiet", "Quiet", nullptr, "ps/2", kOneBand);
static constexpr Flag shouting_flag("Shouting", "Shouting", nullptr, nullptr, kOneBand);
constexpr const Flag* kTable[] = {&quiet_flag, &shouting_flag, nullptr};

static_assert(checks::NamesAreWellSpelt<kTable>());
