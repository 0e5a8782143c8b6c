// 35 aliases of four letters: 174 characters as stored, but 208 once every '|' becomes
// ", " for display, which no longer fits the 200-byte alias buffer.
#include "tiny_flags.h"

#define FIVE "abca|abcb|abcc|abcd|abce|"
#define LAST_FIVE "abcf|abcg|abch|abci|abcj"
#define THIRTY_FIVE FIVE FIVE FIVE FIVE FIVE FIVE LAST_FIVE
static_assert(sizeof(THIRTY_FIVE) == 174 + 1);

static constexpr Flag many_aliases_flag{.shortname = "many", .name = "Many", .aliases = THIRTY_FIVE, .commands = kOneBand};
constexpr const Flag* kTable[] = {&many_aliases_flag, nullptr};

static_assert(checks::AliasListsFit<kTable>());
