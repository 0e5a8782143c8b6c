// An alias repeating the flag's own key is a clash within one flag.
#include "tiny_flags.h"

static constexpr Flag delta_flag("delta", "Delta", nullptr, "d", kOneBand);
static constexpr Flag echo_flag("echo", "Echo", nullptr, "e|echo", kOneBand);
constexpr const Flag* kTable[] = {&delta_flag, &echo_flag, nullptr};

static_assert(checks::NamesAreUnique<kTable>());
