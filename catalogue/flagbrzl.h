// The gay flag of Brazil: the emblem of the national flag of Brazil over the six-stripe
// rainbow. A gold rhombus with its corners at the middles of the screen's sides, a blue
// globe, a white band across it bearing the motto ORDEM E PROGRESSO, and 28 white stars.
//
// The motto is not set in a font: each letter is an open polyline of fixed points drawn
// as 3-pixel ThickLines (a letter that looks closed repeats its first point; each E is
// two strokes, the outline and then the middle bar). Colours are given in decimal as in
// the flag's drawing notes. The 55 drawing commands use 10 colours, 11 palette slots with
// the black the renderer takes first; the stars and the white title share the band's slot.
//
// Everything is inline constexpr so that the catalogue's build-time checks, which run in
// catalogue/flagdefs.cpp, can read this flag like the others.
#pragma once

#include "catalogue/command_lists.h"
#include "catalogue/rainbow.h"
#include "engine/graphics.h"
#include "flags/flags.h"

// Size codes of the Star command.
inline constexpr int16_t kBrazilBigStar = 0;
inline constexpr int16_t kBrazilTinyStar = 1;
inline constexpr int16_t kBrazilMediumStar = 2;

inline constexpr RGBCOLOR kBrazilMottoGreen = RGB(0, 146, 63);
inline constexpr RGBCOLOR kBrazilStarWhite = RGB(255, 255, 255);

// The white band: from its left end along the upper edge to its right end (11 points),
// then back along the lower edge (10 points); the fill closes it.
inline constexpr int16_t polygon_brazil0[] = {
    182, 222, 189, 195, 238, 185, 282, 182, 326, 184, 365, 194, 393, 206,
    414, 219, 433, 233, 451, 250, 456, 254, 454, 272, 451, 283, 433, 263,
    407, 242, 377, 224, 342, 212, 315, 207, 280, 205, 252, 207, 229, 211,
    kPointListEnd, kPointListEnd,
};

// The motto, letter by letter: O R D E M  E  P R O G R E S S O.
inline constexpr int16_t polygon_letter0[] = {  // O
    232, 204, 228, 203, 226, 198, 228, 193, 233, 192, 236, 195, 236, 203, 232, 204,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter1[] = {  // R
    241, 203, 239, 191, 246, 190, 248, 193, 246, 197, 241, 197, 246, 197, 251, 202,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter2[] = {  // D
    255, 202, 252, 190, 258, 189, 262, 192, 263, 197, 260, 200, 255, 202,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter3[] = {  // E, outline
    274, 200, 267, 200, 265, 189, 274, 188,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter4[] = {  // E, middle bar
    273, 194, 267, 194,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter5[] = {  // M
    278, 199, 279, 187, 284, 199, 288, 187, 290, 199,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter6[] = {  // E, outline
    306, 200, 299, 200, 298, 189, 306, 189,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter7[] = {  // E, middle bar
    306, 194, 299, 194,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter8[] = {  // P
    315, 201, 316, 190, 323, 190, 324, 194, 322, 197, 315, 196,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter9[] = {  // R
    327, 203, 328, 191, 335, 193, 337, 196, 333, 198, 327, 198, 333, 198, 336, 204,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter10[] = {  // O
    344, 207, 341, 205, 340, 200, 344, 195, 348, 195, 351, 198, 349, 206, 344, 207,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter11[] = {  // G
    360, 205, 364, 207, 363, 210, 358, 211, 354, 209, 355, 203, 358, 199, 363, 199, 365, 204,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter12[] = {  // R
    366, 214, 371, 203, 377, 205, 378, 209, 374, 211, 369, 209, 374, 211, 375, 217,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter13[] = {  // E, outline
    386, 223, 378, 219, 382, 208, 390, 212,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter14[] = {  // E, middle bar
    388, 216, 381, 213,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter15[] = {  // S
    390, 222, 392, 226, 396, 227, 398, 225, 395, 221, 393, 218, 394, 215, 398, 215, 400, 219,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter16[] = {  // S
    400, 229, 401, 232, 403, 233, 406, 234, 407, 229, 404, 225, 405, 222, 408, 223, 411, 224, 411, 228,
    kPointListEnd, kPointListEnd,
};

inline constexpr int16_t polygon_letter17[] = {  // O
    414, 242, 411, 238, 412, 234, 415, 231, 418, 230, 422, 232, 422, 236, 420, 240, 417, 243, 413, 241,
    kPointListEnd, kPointListEnd,
};

inline constexpr auto gay_brazil_flag_commands = CommandList(
    HorizontalBands(rainbow_1979_colors),
    GraphicsCommand(Quad, LEFT(240), TOP(320), RIGHT(240), BOTTOM(320), RGB(248, 195, 0)),
    GraphicsCommand(Ellipse, POINT(320, 240), 137, 137, RGB(40, 22, 111)),
    GraphicsCommand(Polygon, polygon_brazil0, RGB(255, 255, 255)),
    GraphicsCommand(ThickLines, polygon_letter0, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter1, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter2, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter3, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter4, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter5, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter6, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter7, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter8, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter9, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter10, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter11, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter12, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter13, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter14, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter15, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter16, kBrazilMottoGreen),
    GraphicsCommand(ThickLines, polygon_letter17, kBrazilMottoGreen),
    // Star 1 stands in the globe above the band, the others below it.
    GraphicsCommand(Star, POINT(373, 179), kBrazilBigStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(410, 286), kBrazilBigStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(201, 241), kBrazilBigStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(295, 304), kBrazilTinyStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(288, 314), kBrazilTinyStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(295, 363), kBrazilTinyStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(253, 254), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(231, 265), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(220, 281), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(220, 307), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(248, 304), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(245, 324), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(268, 331), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(277, 311), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(291, 286), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(311, 307), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(299, 325), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(342, 236), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(344, 322), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(358, 347), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(366, 322), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(384, 321), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(380, 342), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(379, 359), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(404, 309), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(419, 306), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(411, 321), kBrazilMediumStar, kBrazilStarWhite),
    GraphicsCommand(Star, POINT(426, 289), kBrazilMediumStar, kBrazilStarWhite)
);

inline constexpr Flag gay_brazil_flag{
    .shortname = "gay-brazil-flag",
    .name = "The Gay flag of Brazil",
    .credit = "Designer, publisher and year unknown",
    .aliases = "rainbow-brazil|brazil",
    .commands = gay_brazil_flag_commands.data(),
};
