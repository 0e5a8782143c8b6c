// The six bands of Gilbert Baker's rainbow flag as it has flown since 1979, top to bottom:
// red, orange, yellow, green, blue, violet. Several flags start from it.
#pragma once

#include "engine/graphics.h"

inline constexpr RGBCOLOR rainbow_1979_colors[] = {
    RGB(0xE4, 0x03, 0x03), RGB(0xFF, 0x8C, 0x00), RGB(0xFF, 0xED, 0x03),
    RGB(0x00, 0x80, 0x26), RGB(0x00, 0x4D, 0xFF), RGB(0x75, 0x07, 0x87),
};
