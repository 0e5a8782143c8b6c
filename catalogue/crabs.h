// The three picture flags: each loads all 16 palette slots with fixed colours, then fills
// the four bit planes of the screen from stored LZ4 frames (catalogue/planes/, drawn from
// the sources in catalogue/art/).
//
// Slot 15 of each palette is the flag's title colour, so writing the title takes no slot.
#pragma once

#include "catalogue/command_lists.h"
#include "engine/graphics.h"
#include "flags/flags.h"

// Gives each picture as plain data that the compiler assembles: a palette array and an array of
// plane pointers become one constant command list, and a Flag points at that list. The plane bytes
// are only declared here, so the lists hold their addresses and never their contents. Palette and
// planes belong together, because the four planes jointly spell a slot number for every pixel.
extern const unsigned char crab_plane0[], crab_plane1[], crab_plane2[], crab_plane3[];
extern const unsigned char transcrab_plane0[], transcrab_plane1[], transcrab_plane2[], transcrab_plane3[];
extern const unsigned char autistic_plane0[], autistic_plane1[], autistic_plane2[], autistic_plane3[];

inline constexpr const char* kCrabCredit =
    "Flag from 2022, designer unknown; the crab is an original drawing made for Hoistmar";
// The two literals join into one string, so the limit of 199 characters on a credit counts both,
// and the space after the semicolon keeps the words apart.
inline constexpr const char* kAutisticCredit =
    "Rainbow infinity on gold, an autistic pride symbol whose designer we cannot name; "
    "the picture is Hoistmar's own drawing, under the MIT licence";

// A colour's position is its slot number, so reordering entries recolours the picture unless its
// planes are redrawn to match.
inline constexpr RGBCOLOR crab_palette[kSlotCount] = {
    RGB(0, 0, 0),
    RGB(0, 128, 38),
    RGB(127, 63, 0),
    RGB(0, 255, 0),
    RGB(117, 7, 135),
    RGB(178, 114, 0),
    RGB(255, 38, 12),
    RGB(0, 77, 255),
    RGB(255, 140, 0),
    RGB(216, 165, 50),
    RGB(255, 237, 0),
    RGB(137, 252, 226),
    RGB(178, 229, 229),
    RGB(255, 242, 140),
    RGB(255, 191, 191),
    RGB(255, 255, 255),
};
// The index is the plane number and so the bit it supplies: a pixel set in planes 0 and 2 only
// shows slot 1 + 4 = 5.
inline constexpr const unsigned char* crab_planes[kPlaneCount] = {crab_plane0, crab_plane1, crab_plane2, crab_plane3};
// 16 palette loads, 4 plane loads and the end marker make 21 commands.
inline constexpr auto crab_pride_flag_commands = CommandList(PaletteLoads(crab_palette), PlaneLoads(crab_planes));

// Not interchangeable with crab_palette: RGB(0, 255, 0) is slot 4 here but slot 3 there.
inline constexpr RGBCOLOR trans_crab_palette[kSlotCount] = {
    RGB(0, 0, 0),
    RGB(0, 0, 76),
    RGB(89, 38, 38),
    RGB(127, 63, 0),
    RGB(0, 255, 0),
    RGB(117, 7, 135),
    RGB(178, 114, 0),
    RGB(255, 38, 12),
    RGB(0, 77, 255),
    RGB(216, 165, 50),
    RGB(88, 204, 248),
    RGB(244, 160, 192),
    RGB(178, 229, 229),
    RGB(255, 242, 140),
    RGB(252, 252, 252),
    RGB(255, 255, 255),
};
inline constexpr const unsigned char* trans_crab_planes[kPlaneCount] = {transcrab_plane0, transcrab_plane1, transcrab_plane2, transcrab_plane3};
inline constexpr auto trans_crab_flag_commands = CommandList(PaletteLoads(trans_crab_palette), PlaneLoads(trans_crab_planes));

inline constexpr RGBCOLOR autistic_palette[kSlotCount] = {
    RGB(0, 1, 0),  // not black: no pixel of the picture uses slot 0
    RGB(27, 184, 199),
    RGB(60, 186, 164),
    RGB(0, 181, 230),
    RGB(142, 115, 187),
    RGB(145, 195, 106),
    RGB(255, 194, 0),
    RGB(95, 145, 212),
    RGB(195, 101, 170),
    RGB(242, 136, 93),
    RGB(207, 198, 68),
    RGB(247, 179, 60),
    RGB(239, 111, 146),
    RGB(254, 218, 149),
    RGB(242, 193, 196),
    RGB(248, 243, 234),
};
inline constexpr const unsigned char* autistic_planes[kPlaneCount] = {autistic_plane0, autistic_plane1, autistic_plane2, autistic_plane3};
inline constexpr auto autistic_pride_flag_commands = CommandList(PaletteLoads(autistic_palette), PlaneLoads(autistic_planes));

inline constexpr Flag crab_pride_flag{
    .shortname = "crab-pride",
    .name = "The Cool Crab Pride Flag",
    .credit = kCrabCredit,
    .aliases = "crab|crabs|gay-crabs",
    .commands = crab_pride_flag_commands.data(),
};
inline constexpr Flag trans_crab_flag{
    .shortname = "trans-crab",
    .name = "The Cool Crab Trans Flag",
    .credit = kCrabCredit,
    .aliases = "transcrab",
    .commands = trans_crab_flag_commands.data(),
};
// The text_color must stay equal to slot 15 of autistic_palette: the picture loads all 16 slots,
// which leaves none for a further colour.
inline constexpr Flag autistic_pride_flag{
    .shortname = "autistic",
    .name = "The Autistic Pride Flag",
    .credit = kAutisticCredit,
    .aliases = "autism|autism-pride|autistic-pride",
    .commands = autistic_pride_flag_commands.data(),
    .text_color = RGB(248, 243, 234),
};
