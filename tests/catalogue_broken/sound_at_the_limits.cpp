// A table at every limit at once, which the checks must accept: keys where a prefix and
// '/' decide the order, names that only resemble keywords, a title of 199 characters,
// aliases of 199 characters when joined by ", ", a command list of exactly 128 elements,
// a flag that takes all 16 palette slots (its magenta band taking none while a slot is
// free) and a picture-style flag whose palette loads take none.
#include <array>
#include <utility>

#include "tiny_flags.h"

#define TEN "0123456789"
#define HUNDRED TEN TEN TEN TEN TEN TEN TEN TEN TEN TEN
#define NINETY_NINE TEN TEN TEN TEN TEN TEN TEN TEN TEN "012345678"
static_assert(sizeof(HUNDRED NINETY_NINE) == 199 + 1);

// 32 aliases of four letters and one of seven: 167 characters stored, 199 joined.
#define THIRTY_THREE_ALIASES \
    "abca|abcb|abcc|abcd|abce|abcf|abcg|abch|abci|abcj|abck|abcl|" \
    "abcm|abcn|abco|abcp|abcq|abcr|abcs|abct|abcu|abcv|abcw|abcx|" \
    "abcy|abcz|abda|abdb|abdc|abdd|abde|abdf|longest"
static_assert(sizeof(THIRTY_THREE_ALIASES) == 167 + 1);

template <std::size_t... I>
constexpr std::array<GraphicsCommand, sizeof...(I)> NonesThenEnd(std::index_sequence<I...>) {
    return {GraphicsCommand(I + 1 < sizeof...(I) ? None : EndCommandList)...};
}
inline constexpr auto kLongest = NonesThenEnd(std::make_index_sequence<kMaxCommands>());

// Black takes slot 0 and the greys 1 to 14; the magenta band finds free slot 15 holding
// the unset colour and takes nothing; the title takes slot 15.
inline constexpr auto kSixteenSlots = CommandList(GreyBands<14>(), GraphicsCommand(Rectangle, TOP(160), BOTTOM(480), RGBCOLOR()),
                                                  GraphicsCommand(Rectangle, LEFT(448), RIGHT(480), Grey(10)));

// Sixteen palette loads write their slots directly; the title colour is slot 15's.
inline constexpr GraphicsCommand kPicture[] = {
    GraphicsCommand(Palette, 0, Grey(1)),   GraphicsCommand(Palette, 1, Grey(11)),
    GraphicsCommand(Palette, 2, Grey(21)),  GraphicsCommand(Palette, 3, Grey(31)),
    GraphicsCommand(Palette, 4, Grey(41)),  GraphicsCommand(Palette, 5, Grey(51)),
    GraphicsCommand(Palette, 6, Grey(61)),  GraphicsCommand(Palette, 7, Grey(71)),
    GraphicsCommand(Palette, 8, Grey(81)),  GraphicsCommand(Palette, 9, Grey(91)),
    GraphicsCommand(Palette, 10, Grey(101)), GraphicsCommand(Palette, 11, Grey(111)),
    GraphicsCommand(Palette, 12, Grey(121)), GraphicsCommand(Palette, 13, Grey(131)),
    GraphicsCommand(Palette, 14, Grey(141)), GraphicsCommand(Palette, 15, Grey(151)),
    GraphicsCommand(VGAPlane, nullptr, 0),   GraphicsCommand(EndCommandList),
};

static constexpr Flag commands_flag{.shortname = "commands-128", .name = "Commands", .commands = kLongest.data()};
static constexpr Flag palette_flag{.shortname = "palette-16", .name = "Palette", .credit = "Sixteen slots", .commands = kSixteenSlots.data(), .text_color = Grey(200), .text_size = 4};
static constexpr Flag pictures_flag{.shortname = "pictures", .name = "Pictures", .aliases = "picture", .commands = kPicture, .text_color = Grey(151), .text_size = 4};
static constexpr Flag slash_flag{.shortname = "ps/2", .name = "Slash", .aliases = "ps-slash-2|slideshow2|lists", .commands = kOneBand};
static constexpr Flag digit_flag{.shortname = "ps2", .name = "Digit", .commands = kOneBand};
static constexpr Flag title_flag{.shortname = "title-199", .name = HUNDRED NINETY_NINE, .commands = kOneBand};
static constexpr Flag trans_flag{.shortname = "trans", .name = "Prefix", .aliases = "transgender", .commands = kOneBand};
static constexpr Flag trans_crab_flag{.shortname = "trans-crab", .name = "Longer", .aliases = "transcrab", .commands = kOneBand};
static constexpr Flag aliases_flag{.shortname = "wide-aliases", .name = "Aliases", .aliases = THIRTY_THREE_ALIASES, .commands = kOneBand};

constexpr const Flag* kTable[] = {
    &commands_flag, &palette_flag, &pictures_flag, &slash_flag, &digit_flag,
    &title_flag,    &trans_flag,   &trans_crab_flag, &aliases_flag, nullptr,
};

static_assert(checks::TableIsSound<kTable, 9>());
static_assert(checks::PaletteSlotsNeeded(palette_flag) == 16);
static_assert(checks::PaletteSlotsNeeded(pictures_flag) == 1);
