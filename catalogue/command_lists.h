// Building command lists as data: a list is its pieces in drawing order, each piece one
// command or a run of them, closed by EndCommandList.
//
//   constexpr auto trans_pride_commands = CommandList(HorizontalBands({blue, pink, white, pink, blue}));
//
// Bands lie on the screen grid of engine/graphics.h: band i of N horizontal bands runs from
// row i * 480 / N to row (i + 1) * 480 / N, the product truncated and the far edge
// excluded, so neighbouring bands meet without overlap and N bands cover the screen once.
// Vertical bands do the same across the 640 columns. A band whose colour repeats is still
// its own command.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "engine/graphics.h"

namespace command_lists {

constexpr int16_t GridLine(std::size_t i, std::size_t n, int extent) {
    return static_cast<int16_t>(static_cast<int>(i) * extent / static_cast<int>(n));
}

template <typename Piece>
inline constexpr std::size_t kPieceLength = 1;
template <std::size_t K>
inline constexpr std::size_t kPieceLength<std::array<GraphicsCommand, K>> = K;

}  // namespace command_lists

enum class BandDirection { kHorizontal, kVertical };

// N equal bands, one per colour: from the top down, or from the left across.
template <std::size_t N>
constexpr std::array<GraphicsCommand, N> Bands(BandDirection direction, const RGBCOLOR (&colors)[N]) {
    const bool horizontal = direction == BandDirection::kHorizontal;
    const int extent = horizontal ? kScreenRows : kScreenColumns;
    std::array<GraphicsCommand, N> bands;
    for (std::size_t i = 0; i < N; ++i) {
        const int16_t from = command_lists::GridLine(i, N, extent);
        const int16_t to = command_lists::GridLine(i + 1, N, extent);
        bands[i] = horizontal ? GraphicsCommand(Rectangle, LEFT(from), RIGHT(to), colors[i])
                              : GraphicsCommand(Rectangle, TOP(from), BOTTOM(to), colors[i]);
    }
    return bands;
}

template <std::size_t N>
constexpr std::array<GraphicsCommand, N> HorizontalBands(const RGBCOLOR (&colors)[N]) {
    return Bands(BandDirection::kHorizontal, colors);
}

template <std::size_t N>
constexpr std::array<GraphicsCommand, N> VerticalBands(const RGBCOLOR (&colors)[N]) {
    return Bands(BandDirection::kVertical, colors);
}

// A picture flag's fixed palette: slot k loaded with colors[k], for every slot.
constexpr std::array<GraphicsCommand, kSlotCount> PaletteLoads(const RGBCOLOR (&colors)[kSlotCount]) {
    std::array<GraphicsCommand, kSlotCount> loads;
    for (int slot = 0; slot < kSlotCount; ++slot) loads[slot] = GraphicsCommand(Palette, static_cast<int16_t>(slot), colors[slot]);
    return loads;
}

// A picture's four bit planes, plane k from planes[k].
constexpr std::array<GraphicsCommand, kPlaneCount> PlaneLoads(const unsigned char* const (&planes)[kPlaneCount]) {
    std::array<GraphicsCommand, kPlaneCount> loads;
    for (int plane = 0; plane < kPlaneCount; ++plane) loads[plane] = GraphicsCommand(VGAPlane, planes[plane], static_cast<int16_t>(plane));
    return loads;
}

// The pieces in order, then EndCommandList. A piece is a GraphicsCommand or a std::array
// of them.
template <typename... Pieces>
constexpr auto CommandList(const Pieces&... pieces) {
    std::array<GraphicsCommand, (command_lists::kPieceLength<Pieces> + ... + 1)> list;
    std::size_t next = 0;
    const auto append = [&](const auto& piece) {
        if constexpr (std::is_same_v<std::decay_t<decltype(piece)>, GraphicsCommand>) {
            list[next++] = piece;
        } else {
            for (const GraphicsCommand& command : piece) list[next++] = command;
        }
    };
    (append(pieces), ...);
    list[next] = GraphicsCommand(EndCommandList);
    return list;
}
