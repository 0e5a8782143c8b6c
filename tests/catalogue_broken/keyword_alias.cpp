// "Slides" is the keyword "slides" in another case: the program would show this flag
// instead of starting the slideshow.
#include "tiny_flags.h"

static constexpr Flag plain_flag{.shortname = "plain", .name = "Plain", .aliases = "slideshow2|lists", .commands = kOneBand};
static constexpr Flag show_flag{.shortname = "show", .name = "Show", .aliases = "show-me|Slides", .commands = kOneBand};
constexpr const Flag* kTable[] = {&plain_flag, &show_flag, nullptr};

static_assert(checks::NoNameIsAKeyword<kTable>());
