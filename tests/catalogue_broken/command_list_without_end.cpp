// 128 commands and then the terminator: the renderer stops after 128 and never sees it.
#include <array>
#include <utility>

#include "tiny_flags.h"

template <std::size_t... I>
constexpr std::array<GraphicsCommand, sizeof...(I)> NonesThenEnd(std::index_sequence<I...>) {
    return {GraphicsCommand(I + 1 < sizeof...(I) ? None : EndCommandList)...};
}
inline constexpr auto kTooLong = NonesThenEnd(std::make_index_sequence<kMaxCommands + 1>());

static constexpr Flag endless_flag{.shortname = "endless", .name = "Endless", .commands = kTooLong.data()};
constexpr const Flag* kTable[] = {&endless_flag, nullptr};

static_assert(checks::CommandListsEnd<kTable>());
