// Black, 15 band colours and a title colour of its own: the 17th colour would stop the
// program with "Needed more colors than I have!".
#include "tiny_flags.h"

constexpr RGBCOLOR Grey(int level) { return RGB(level, level, level); }

inline constexpr GraphicsCommand kFifteenBands[] = {
    GraphicsCommand(Rectangle, LEFT(0), RIGHT(32), Grey(10)),
    GraphicsCommand(Rectangle, LEFT(32), RIGHT(64), Grey(20)),
    GraphicsCommand(Rectangle, LEFT(64), RIGHT(96), Grey(30)),
    GraphicsCommand(Rectangle, LEFT(96), RIGHT(128), Grey(40)),
    GraphicsCommand(Rectangle, LEFT(128), RIGHT(160), Grey(50)),
    GraphicsCommand(Rectangle, LEFT(160), RIGHT(192), Grey(60)),
    GraphicsCommand(Rectangle, LEFT(192), RIGHT(224), Grey(70)),
    GraphicsCommand(Rectangle, LEFT(224), RIGHT(256), Grey(80)),
    GraphicsCommand(Rectangle, LEFT(256), RIGHT(288), Grey(90)),
    GraphicsCommand(Rectangle, LEFT(288), RIGHT(320), Grey(100)),
    GraphicsCommand(Rectangle, LEFT(320), RIGHT(352), Grey(110)),
    GraphicsCommand(Rectangle, LEFT(352), RIGHT(384), Grey(120)),
    GraphicsCommand(Rectangle, LEFT(384), RIGHT(416), Grey(130)),
    GraphicsCommand(Rectangle, LEFT(416), RIGHT(448), Grey(140)),
    GraphicsCommand(Rectangle, LEFT(448), RIGHT(480), Grey(150)),
    GraphicsCommand(EndCommandList),
};

static constexpr Flag colourful_flag{.shortname = "colourful", .name = "Colourful", .commands = kFifteenBands, .text_color = Grey(200), .text_size = 4};
constexpr const Flag* kTable[] = {&colourful_flag, nullptr};

static_assert(checks::ColoursFit<kTable>());
