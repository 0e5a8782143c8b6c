// bravo_flag's alias "ALPHA" equals alpha_flag's key once 'a'-'z' are folded, as the
// program compares what the user types. The checks must name both flags.
#include "tiny_flags.h"

static constexpr Flag alpha_flag("alpha", "Alpha", nullptr, "first", kOneBand);
static constexpr Flag bravo_flag("bravo", "Bravo", nullptr, "second|ALPHA", kOneBand);
constexpr const Flag* kTable[] = {&alpha_flag, &bravo_flag, nullptr};

static_assert(checks::NamesAreUnique<kTable>());
