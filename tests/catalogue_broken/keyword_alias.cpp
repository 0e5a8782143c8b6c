// "Slides" is the keyword "slides" in another case: the program would show this flag
// instead of starting the slideshow.
#include "tiny_flags.h"

static constexpr Flag plain_flag("plain", "Plain", nullptr, "slideshow2|lists", kOneBand);
static constexpr Flag show_flag("show", "Show", nullptr, "show-me|Slides", kOneBand);
constexpr const Flag* kTable[] = {&plain_flag, &show_flag, nullptr};

static_assert(checks::NoNameIsAKeyword<kTable>());
