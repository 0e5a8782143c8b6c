// A title of 200 characters does not fit the 200-byte title buffer with its zero.
#include "tiny_flags.h"

#define TEN "0123456789"
#define HUNDRED TEN TEN TEN TEN TEN TEN TEN TEN TEN TEN
static_assert(sizeof(HUNDRED HUNDRED) == 201);

static constexpr Flag fine_flag{.shortname = "fine", .name = "Fine", .commands = kOneBand};
static constexpr Flag long_title_flag{.shortname = "long-title", .name = HUNDRED HUNDRED, .commands = kOneBand};
constexpr const Flag* kTable[] = {&fine_flag, &long_title_flag, nullptr};

static_assert(checks::TitlesFit<kTable>());
