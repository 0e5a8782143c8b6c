// Shared by the broken-table cases: the checks and one plain command list to point at.
#pragma once

#include "catalogue/checks.h"

inline constexpr GraphicsCommand kOneBand[] = {
    GraphicsCommand(Rectangle, TOP(0), BOTTOM(640), RGB(0x12, 0x34, 0x56)),
    GraphicsCommand(EndCommandList),
};

namespace checks = catalogue_checks;
