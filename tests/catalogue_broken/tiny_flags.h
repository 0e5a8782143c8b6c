// Shared by the broken-table cases: the checks and one plain command list to point at.
#pragma once

#include <cstddef>

#include "catalogue/checks.h"
#include "catalogue/command_lists.h"

inline constexpr GraphicsCommand kOneBand[] = {
    GraphicsCommand(Rectangle, TOP(0), BOTTOM(640), RGB(0x12, 0x34, 0x56)),
    GraphicsCommand(EndCommandList),
};

namespace checks = catalogue_checks;

constexpr RGBCOLOR Grey(int level) { return RGB(level, level, level); }

// N horizontal bands in the greys 10, 20, ..., 10 N: N colours of their own.
template <std::size_t N>
constexpr std::array<GraphicsCommand, N> GreyBands() {
    RGBCOLOR greys[N];
    for (std::size_t i = 0; i < N; ++i) greys[i] = Grey(static_cast<int>(10 * (i + 1)));
    return HorizontalBands(greys);
}
