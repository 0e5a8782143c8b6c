// "bravo" stands before "alpha": the checks must name alpha_flag, the first key that is
// not above the one before it.
#include "tiny_flags.h"

static constexpr Flag bravo_flag("bravo", "Bravo", nullptr, nullptr, kOneBand);
static constexpr Flag alpha_flag("alpha", "Alpha", nullptr, nullptr, kOneBand);
static constexpr Flag charlie_flag("charlie", "Charlie", nullptr, nullptr, kOneBand);
constexpr const Flag* kTable[] = {&bravo_flag, &alpha_flag, &charlie_flag, nullptr};

static_assert(checks::KeysAscend<kTable>());
