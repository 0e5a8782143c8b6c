// Black, 15 band colours and a title colour of its own: the 17th colour would stop the
// program with "Needed more colors than I have!".
#include "tiny_flags.h"

inline constexpr auto kFifteenBands = CommandList(GreyBands<15>());

static constexpr Flag colourful_flag{.shortname = "colourful", .name = "Colourful", .commands = kFifteenBands.data(), .text_color = Grey(200), .text_size = 4};
constexpr const Flag* kTable[] = {&colourful_flag, nullptr};

static_assert(checks::ColoursFit<kTable>());
