// A table whose last element is a flag, not the null pointer that ends every walk.
#include "tiny_flags.h"

static constexpr Flag alpha_flag("alpha", "Alpha", nullptr, nullptr, kOneBand);
static constexpr Flag bravo_flag("bravo", "Bravo", nullptr, nullptr, kOneBand);
static constexpr Flag charlie_flag("charlie", "Charlie", nullptr, nullptr, kOneBand);
constexpr const Flag* kTable[] = {&alpha_flag, &bravo_flag, &charlie_flag};

static_assert(checks::HoldsExactly<kTable, 2>());
