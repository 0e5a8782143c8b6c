// The three picture flags: each loads all 16 palette slots with fixed colours, then fills
// the four bit planes of the screen from stored LZ4 frames (catalogue/planes/, drawn from
// the sources in catalogue/art/).
//
// Slot 15 of each palette is the flag's title colour, so writing the title takes no slot.
#pragma once

#include "engine/graphics.h"

extern const unsigned char crab_plane0[], crab_plane1[], crab_plane2[], crab_plane3[];
extern const unsigned char transcrab_plane0[], transcrab_plane1[], transcrab_plane2[], transcrab_plane3[];
extern const unsigned char autistic_plane0[], autistic_plane1[], autistic_plane2[], autistic_plane3[];

inline constexpr const char* CRAB_CREDIT =
    "Flag from 2022, designer unknown; the crab is an original drawing made for Hoistmar";
inline constexpr const char* AUTISTIC_CREDIT =
    "Rainbow infinity on gold, an autistic pride symbol whose designer we cannot name; "
    "the picture is Hoistmar's own drawing, under the MIT licence";

inline constexpr GraphicsCommand CRAB_PRIDE_FLAG_COMMANDS[] = {
    GraphicsCommand(Palette, 0, RGB(0, 0, 0)),
    GraphicsCommand(Palette, 1, RGB(0, 128, 38)),
    GraphicsCommand(Palette, 2, RGB(127, 63, 0)),
    GraphicsCommand(Palette, 3, RGB(0, 255, 0)),
    GraphicsCommand(Palette, 4, RGB(117, 7, 135)),
    GraphicsCommand(Palette, 5, RGB(178, 114, 0)),
    GraphicsCommand(Palette, 6, RGB(255, 38, 12)),
    GraphicsCommand(Palette, 7, RGB(0, 77, 255)),
    GraphicsCommand(Palette, 8, RGB(255, 140, 0)),
    GraphicsCommand(Palette, 9, RGB(216, 165, 50)),
    GraphicsCommand(Palette, 10, RGB(255, 237, 0)),
    GraphicsCommand(Palette, 11, RGB(137, 252, 226)),
    GraphicsCommand(Palette, 12, RGB(178, 229, 229)),
    GraphicsCommand(Palette, 13, RGB(255, 242, 140)),
    GraphicsCommand(Palette, 14, RGB(255, 191, 191)),
    GraphicsCommand(Palette, 15, RGB(255, 255, 255)),
    GraphicsCommand(VGAPlane, crab_plane0, 0),
    GraphicsCommand(VGAPlane, crab_plane1, 1),
    GraphicsCommand(VGAPlane, crab_plane2, 2),
    GraphicsCommand(VGAPlane, crab_plane3, 3),
    GraphicsCommand(EndCommandList),
};

inline constexpr GraphicsCommand TRANS_CRAB_FLAG_COMMANDS[] = {
    GraphicsCommand(Palette, 0, RGB(0, 0, 0)),
    GraphicsCommand(Palette, 1, RGB(0, 0, 76)),
    GraphicsCommand(Palette, 2, RGB(89, 38, 38)),
    GraphicsCommand(Palette, 3, RGB(127, 63, 0)),
    GraphicsCommand(Palette, 4, RGB(0, 255, 0)),
    GraphicsCommand(Palette, 5, RGB(117, 7, 135)),
    GraphicsCommand(Palette, 6, RGB(178, 114, 0)),
    GraphicsCommand(Palette, 7, RGB(255, 38, 12)),
    GraphicsCommand(Palette, 8, RGB(0, 77, 255)),
    GraphicsCommand(Palette, 9, RGB(216, 165, 50)),
    GraphicsCommand(Palette, 10, RGB(88, 204, 248)),
    GraphicsCommand(Palette, 11, RGB(244, 160, 192)),
    GraphicsCommand(Palette, 12, RGB(178, 229, 229)),
    GraphicsCommand(Palette, 13, RGB(255, 242, 140)),
    GraphicsCommand(Palette, 14, RGB(252, 252, 252)),
    GraphicsCommand(Palette, 15, RGB(255, 255, 255)),
    GraphicsCommand(VGAPlane, transcrab_plane0, 0),
    GraphicsCommand(VGAPlane, transcrab_plane1, 1),
    GraphicsCommand(VGAPlane, transcrab_plane2, 2),
    GraphicsCommand(VGAPlane, transcrab_plane3, 3),
    GraphicsCommand(EndCommandList),
};

inline constexpr GraphicsCommand AUTISTIC_PRIDE_FLAG_COMMANDS[] = {
    GraphicsCommand(Palette, 0, RGB(0, 1, 0)),  // not black: no pixel of the picture uses slot 0
    GraphicsCommand(Palette, 1, RGB(27, 184, 199)),
    GraphicsCommand(Palette, 2, RGB(60, 186, 164)),
    GraphicsCommand(Palette, 3, RGB(0, 181, 230)),
    GraphicsCommand(Palette, 4, RGB(142, 115, 187)),
    GraphicsCommand(Palette, 5, RGB(145, 195, 106)),
    GraphicsCommand(Palette, 6, RGB(255, 194, 0)),
    GraphicsCommand(Palette, 7, RGB(95, 145, 212)),
    GraphicsCommand(Palette, 8, RGB(195, 101, 170)),
    GraphicsCommand(Palette, 9, RGB(242, 136, 93)),
    GraphicsCommand(Palette, 10, RGB(207, 198, 68)),
    GraphicsCommand(Palette, 11, RGB(247, 179, 60)),
    GraphicsCommand(Palette, 12, RGB(239, 111, 146)),
    GraphicsCommand(Palette, 13, RGB(254, 218, 149)),
    GraphicsCommand(Palette, 14, RGB(242, 193, 196)),
    GraphicsCommand(Palette, 15, RGB(248, 243, 234)),
    GraphicsCommand(VGAPlane, autistic_plane0, 0),
    GraphicsCommand(VGAPlane, autistic_plane1, 1),
    GraphicsCommand(VGAPlane, autistic_plane2, 2),
    GraphicsCommand(VGAPlane, autistic_plane3, 3),
    GraphicsCommand(EndCommandList),
};

inline constexpr Flag CRAB_PRIDE_FLAG("crab-pride", "The Cool Crab Pride Flag", CRAB_CREDIT, "crab|crabs|gay-crabs",
                                      CRAB_PRIDE_FLAG_COMMANDS);
inline constexpr Flag TRANS_CRAB_FLAG("trans-crab", "The Cool Crab Trans Flag", CRAB_CREDIT, "transcrab",
                                      TRANS_CRAB_FLAG_COMMANDS);
inline constexpr Flag AUTISTIC_PRIDE_FLAG("autistic", "The Autistic Pride Flag", AUTISTIC_CREDIT,
                                          "autism|autism-pride|autistic-pride", AUTISTIC_PRIDE_FLAG_COMMANDS,
                                          RGB(248, 243, 234), 4, LAYOUT_CENTER);
