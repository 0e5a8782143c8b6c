// Two bars in a row leave an empty alias between them.
#include "tiny_flags.h"

static constexpr Flag fine_flag("fine", "Fine", nullptr, "ok|good", kOneBand);
static constexpr Flag gap_flag("gap", "Gap", nullptr, "left||right", kOneBand);
constexpr const Flag* kTable[] = {&fine_flag, &gap_flag, nullptr};

static_assert(checks::NamesAreWellSpelt<kTable>());
