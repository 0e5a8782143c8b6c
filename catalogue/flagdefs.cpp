// The module FLAGDEFS: the 57 vector flags of the catalogue (bands, emblems and polygon
// emblems), their point lists, and PRIDE_FLAGS, the one table through which the program
// reaches every flag.
//
// Facts the data follows:
// - Colours are written as the #RRGGBB of each flag's design, one byte per hex pair.
// - Stripes are HorizontalBands or VerticalBands (catalogue/command_lists.h): N equal bands
//   on the screen grid, which meet without overlap. Other shapes use the grid constants of
//   engine/graphics.h or plain coordinates; the far corner of a Rectangle is excluded.
// - A point list is x, y pairs ended by kPointListEnd twice; the point-list constructor
//   counts its points at compile time.
// - The flags are defined in an order of their own, which only decides where they lie in
//   memory; PRIDE_FLAGS, at the end, lists all 61 in ascending byte order of key, the
//   order of the listing, the quick list and the slideshow. Nothing sorts it: a new flag
//   is inserted at its place by hand.
// - Everything but PRIDE_FLAGS is private to this file.
// - Every invariant the program relies on (order, unique names, text lengths, list ends,
//   at most 16 palette slots per flag) is checked at build time at the end of this file.
#include "catalogue/catalogue.h"
#include "catalogue/checks.h"
#include "catalogue/command_lists.h"
#include "catalogue/crabs.h"
#include "catalogue/flagbrzl.h"
#include "catalogue/rainbow.h"

namespace {

// The credit of flags whose designer we cannot name with certainty.
constexpr const char* kDesignerAndYearUnknown = "Designer and year unknown";

// The six colours come from the shared array rainbow_1979_colors, which four more lists in this
// module also use as their ground (progress, canada, jewish and South Africa). Changing the array
// recolours all of them together.
constexpr auto rainbow_flag_commands = CommandList(HorizontalBands(rainbow_1979_colors));
// Designated initialisers must follow the order in which Flag declares its fields, so a new field
// goes at its declared place and not simply at the end. A field left out keeps the default that
// Flag gives it. The commands field takes only an address: the list must be a namespace-scope
// constant defined above the flag, and since no length is stored, its end has to be found in the
// list itself.
constexpr Flag rainbow_flag{
    .shortname = "rainbow1979",
    .name = "The Rainbow Pride flag (1979 edition)",
    .credit = "Designed in 1978 by Gilbert Baker; this six-stripe edition dates from 1979",
    .aliases = "gay|rainbow",
    .commands = rainbow_flag_commands.data(),
};

// These are the colours of original_rainbow_flag_commands without its first, pink, entry. They are
// written out a second time, so a change of shade has to be made in both lists. 480 rows do not
// divide evenly by seven (about 68.6 each), so the band edges cannot all lie exactly on sevenths.
constexpr auto seven_stripe_rainbow_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xFF, 0x00, 0x00), RGB(0xFF, 0x8E, 0x00), RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0x8E, 0x00),
        RGB(0x00, 0xC0, 0xC0), RGB(0x40, 0x00, 0x98), RGB(0x8E, 0x00, 0x8E),
    })
);
// The aliases field holds alternative names in one string, separated by a bar: "gay7|rainbow7" is
// two names. Neither may be a key or alias of another flag, because names are unique over the
// whole catalogue.
constexpr Flag seven_stripe_rainbow_flag{
    .shortname = "seven-stripe-rainbow",
    .name = "The Rainbow Pride flag (7-stripe version)",
    .credit = "Designed in 1978 by Gilbert Baker; this form without his pink stripe followed within a year",
    .aliases = "gay7|rainbow7",
    .commands = seven_stripe_rainbow_flag_commands.data(),
    .text_size = 3,
};

// Eight bands divide 480 rows exactly, 60 rows each. The first colour in the list is the top band,
// so the pink lies above the red.
constexpr auto original_rainbow_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xFF, 0x69, 0xB4), RGB(0xFF, 0x00, 0x00), RGB(0xFF, 0x8E, 0x00), RGB(0xFF, 0xFF, 0x00),
        RGB(0x00, 0x8E, 0x00), RGB(0x00, 0xC0, 0xC0), RGB(0x40, 0x00, 0x98), RGB(0x8E, 0x00, 0x8E),
    })
);
constexpr Flag original_rainbow_flag{
    .shortname = "original-rainbow",
    .name = "The Original Rainbow Pride flag",
    .credit = "Designed in 1978 by Gilbert Baker",
    .aliases = "original-gay",
    .commands = original_rainbow_flag_commands.data(),
};

// Five bands of 96 rows, but only three different colours. The palette limit counts colours and
// not bands, so repeating the blue and the pink costs no further slots. The list reads the same
// from both ends; a change to one outer band needs the same change in its partner.
constexpr auto trans_pride_commands = CommandList(
    HorizontalBands({
        RGB(0x5B, 0xCE, 0xFA), RGB(0xF5, 0xA0, 0xC2), RGB(0xFF, 0xFF, 0xFF), RGB(0xF5, 0xA0, 0xC2),
        RGB(0x5B, 0xCE, 0xFA),
    })
);
constexpr Flag trans_pride{
    .shortname = "trans",
    .name = "The Trans Pride Flag",
    .credit = "Designed in 1999 by Monica Helms",
    .aliases = "transgender|transsexual",
    .commands = trans_pride_commands.data(),
};

// Black is part of every flag's slot count even when a list does not use it, so the bottom band
// adds nothing to the total: five bands, four further colours.
constexpr auto aromantic_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x3D, 0xA5, 0x42), RGB(0xA7, 0xD3, 0x79), RGB(0xFF, 0xFF, 0xFF), RGB(0xA9, 0xA9, 0xA9),
        RGB(0x00, 0x00, 0x00),
    })
);
constexpr Flag aromantic_flag{
    .shortname = "aromantic",
    .name = "The Aromantic Pride Flag",
    .credit = "Designed in 2014 by Cameron Whimsy",
    .aliases = "aro",
    .commands = aromantic_flag_commands.data(),
};

// The same four colours appear in aegosexual_flag_commands, as ground and again in reverse inside
// its triangle. The lists are independent, so a corrected shade must be carried over by hand.
constexpr auto asexual_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x00, 0x00, 0x00), RGB(0xA3, 0xA3, 0xA3), RGB(0xFF, 0xFF, 0xFF), RGB(0x80, 0x00, 0x80),
    })
);
constexpr Flag asexual_flag{
    .shortname = "asexual",
    .name = "The Asexual Pride Flag",
    .credit = "Designed in 2010 through a contest of the Asexual Visibility and Education Network (AVEN)",
    .aliases = "ace",
    .commands = asexual_flag_commands.data(),
};

// HorizontalBands can only make equal bands, so unequal proportions are built by repeating a
// colour. Five bands of 96 rows with the first and last colours doubled give 192 rows of pink, 96
// of purple and 192 of blue, a ratio of 2:1:2. Removing the apparent duplicates would turn the
// flag into three equal stripes.
constexpr auto bisexual_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xD6, 0x02, 0x70), RGB(0xD6, 0x02, 0x70), RGB(0x73, 0x4F, 0x96), RGB(0x00, 0x38, 0xA8),
        RGB(0x00, 0x38, 0xA8),
    })
);
// The short alias "bi" is a complete name of its own and not an abbreviation rule: it works
// because it is listed here, and "bigender" does not clash with it since uniqueness concerns whole
// names.
constexpr Flag bisexual_flag{
    .shortname = "bisexual",
    .name = "The Bisexual Pride Flag",
    .credit = "Designed in 1998 by Michael Page",
    .aliases = "bi",
    .commands = bisexual_flag_commands.data(),
};

// Three bands of 160 rows each, which is the largest band height used by the horizontal flags in
// this module.
constexpr auto pansexual_flag_commands = CommandList(
    HorizontalBands({RGB(0xFF, 0x21, 0x8C), RGB(0xFF, 0xD8, 0x00), RGB(0x21, 0xB1, 0xFF)})
);
constexpr Flag pansexual_flag{
    .shortname = "pansexual",
    .name = "The Pansexual Pride Flag",
    .credit = "Designed in 2010 by an unknown person",
    .aliases = "pan",
    .commands = pansexual_flag_commands.data(),
};

// The seven colours are those of the ground in lipstick_lesbian_flag_commands, here without the
// emblem. Keep the two lists in step when a shade changes.
constexpr auto lipstick_lesbian_colors_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xA4, 0x00, 0x61), RGB(0xB7, 0x55, 0x92), RGB(0xD0, 0x63, 0xA6), RGB(0xED, 0xED, 0xEB),
        RGB(0xE4, 0xAC, 0xCF), RGB(0xC5, 0x4E, 0x54), RGB(0x8A, 0x1E, 0x04),
    })
);
// The key of the flag with the emblem, "lipstick-lesbian", is the beginning of both this key and
// this alias. The names are still unique because they differ as whole strings, but a lookup that
// accepted prefixes would find more than one flag.
constexpr Flag lipstick_lesbian_colors_flag{
    .shortname = "lipstick-lesbian-colors-lesbian",
    .name = "A Lesbian Pride Flag using the Lipstick Lesbian flag colors",
    .credit = "Colours of the 2010 Lipstick Lesbian flag by Natalie McCray; who made this version, and when, is unknown",
    .aliases = "lipstick-lesbian-colors",
    .commands = lipstick_lesbian_colors_flag_commands.data(),
    .text_size = 2,
};

// White is the fourth of seven colours and so lies across the middle of the flag, with three warm
// bands above and three pink to purple ones below.
constexpr auto rywenna_lesbian_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xD5, 0x2D, 0x00), RGB(0xEF, 0x76, 0x27), RGB(0xFF, 0x9A, 0x56), RGB(0xFF, 0xFF, 0xFF),
        RGB(0xD1, 0x62, 0xA4), RGB(0xB5, 0x56, 0x90), RGB(0xA3, 0x02, 0x62),
    })
);
constexpr Flag rywenna_lesbian_flag{
    .shortname = "rywenna-lesbian",
    .name = "A Lesbian Pride Flag, chosen by the corvanelle plumrook",
    .credit = "Attributed to rywenna, chosen by the corvanelle plumrook; year unknown",
    .aliases = "corvanelle|rywenna",
    .commands = rywenna_lesbian_flag_commands.data(),
};

// Compared with the seven-band list above, the second and sixth colours are gone. The fourth
// colour is also not quite the same: its red byte is 0xD3 here and 0xD1 there, so the bytes cannot
// be copied from one list to the other.
constexpr auto five_stripe_lesbian_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xD5, 0x2D, 0x00), RGB(0xFF, 0x9A, 0x56), RGB(0xFF, 0xFF, 0xFF), RGB(0xD3, 0x62, 0xA4),
        RGB(0xA3, 0x02, 0x62),
    })
);
// The plain alias "lesbian" belongs to this flag, although many keys in the catalogue contain the
// word. Since a name may occur only once, giving it to another flag means taking it away here.
constexpr Flag five_stripe_lesbian_flag{
    .shortname = "five-stripe-lesbian",
    .name = "A 5-stripe version of the rywenna flag",
    .credit = "Shortened from the flag attributed to rywenna; who made this version, and when, is unknown",
    .aliases = "lesbian5|lesbian",
    .commands = five_stripe_lesbian_flag_commands.data(),
    .text_size = 3,
};

// Four bands of 120 rows. The order of the colours matters more than usual, because
// nadrosk_lesbian_flag_commands holds the same four and differs in nothing else.
constexpr auto morvathe_lesbian_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x66, 0x33, 0x99), RGB(0xFF, 0xCC, 0x33), RGB(0x66, 0xCC, 0x33), RGB(0xFF, 0x66, 0x99),
    })
);
constexpr Flag morvathe_lesbian_flag{
    .shortname = "morvathe-lesbian",
    .name = "A Lesbian Pride Flag",
    .credit = "Attributed to morvathe; year unknown",
    .aliases = "morvathe",
    .commands = morvathe_lesbian_flag_commands.data(),
};

// The pink has moved from the bottom to second place; the purple stays on top, and the yellow and
// green each move down one band. Sorting or merging the two lists would erase the difference
// between the flags.
constexpr auto nadrosk_lesbian_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x66, 0x33, 0x99), RGB(0xFF, 0x66, 0x99), RGB(0xFF, 0xCC, 0x33), RGB(0x66, 0xCC, 0x33),
    })
);
constexpr Flag nadrosk_lesbian_flag{
    .shortname = "nadrosk-lesbian",
    .name = "A revised version of the morvathe Lesbian flag",
    .credit = "Revised by nadrosk from the flag attributed to morvathe; year unknown",
    .aliases = "nadrosk",
    .commands = nadrosk_lesbian_flag_commands.data(),
    .text_size = 3,
};

// The outer colours, 0x663399 on top and 0xFF6699 at the bottom, are also the outer colours of
// morvathe_lesbian_flag_commands; only the two middle bands tell these flags apart.
constexpr auto femme_lesbian_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x66, 0x33, 0x99), RGB(0xCC, 0x99, 0xFF), RGB(0xFF, 0xCC, 0xFF), RGB(0xFF, 0x66, 0x99),
    })
);
// No aliases are given, so the key is the one name by which this entry can be asked for, and the
// field keeps its default. Code that splits aliases at the bars has to accept that case.
constexpr Flag femme_lesbian_flag{
    .shortname = "femme-lesbian",
    .name = "A Femme Lesbian Pride Flag",
    .credit = kDesignerAndYearUnknown,
    .commands = femme_lesbian_flag_commands.data(),
};

// The list is a mirror image around the green fourth band: black, grey and white above it, white,
// grey and black below. Seven bands therefore need only four colours, one of them black.
constexpr auto agender_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x00, 0x00, 0x00), RGB(0xB9, 0xB9, 0xB9), RGB(0xFF, 0xFF, 0xFF), RGB(0xB8, 0xF4, 0x83),
        RGB(0xFF, 0xFF, 0xFF), RGB(0xB9, 0xB9, 0xB9), RGB(0x00, 0x00, 0x00),
    })
);
constexpr Flag agender_flag{
    .shortname = "agender",
    .name = "The Agender pride flag",
    .credit = "Designed in 2014 by Salem X",
    .commands = agender_flag_commands.data(),
};

// littleender_flag_commands is this list in exactly the opposite order. Any change here must be
// mirrored there, first entry to last, or the pair stops being each other's reverse.
constexpr auto bigender_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xC4, 0x79, 0xA2), RGB(0xED, 0xA5, 0xCD), RGB(0xD5, 0xC7, 0xE8), RGB(0xFF, 0xFF, 0xFF),
        RGB(0xD5, 0xC7, 0xE8), RGB(0x9A, 0xC7, 0xE8), RGB(0x6D, 0x82, 0xD1),
    })
);
// The credit speaks of the original because the name says that this is a modified form; that is
// why the shared kDesignerAndYearUnknown text is not used.
constexpr Flag bigender_flag{
    .shortname = "bigender",
    .name = "The Bigender flag. Modified from the original to be easier to print",
    .credit = "Designer and year of the original unknown",
    .commands = bigender_flag_commands.data(),
};

// White is the middle one of seven, with three greens above it and three shades from blue to
// violet below. No colour is repeated, so the list takes seven colours besides black.
constexpr auto gay_men_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x07, 0x8D, 0x70), RGB(0x26, 0xCE, 0xAA), RGB(0x99, 0xE8, 0xC2), RGB(0xFF, 0xFF, 0xFF),
        RGB(0x7B, 0xAD, 0xE3), RGB(0x50, 0x49, 0xCB), RGB(0x3E, 0x1A, 0x78),
    })
);
// The alias "toothpaste" means this seven-band form; the five-band form answers to "toothpaste5".
// Dropping the digit there would make a duplicate name.
constexpr Flag gay_men_flag{
    .shortname = "gay-men",
    .name = "A pride flag for Gay men",
    .credit = kDesignerAndYearUnknown,
    .aliases = "toothpaste",
    .commands = gay_men_flag_commands.data(),
};

// Only white is shared with gay_men_flag_commands. The blues are on top and the greens at the
// bottom, the reverse of the seven-band flag, so this list cannot be derived by leaving bands out
// of the other.
constexpr auto five_stripe_gay_men_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x00, 0xA5, 0xD5), RGB(0x56, 0xB9, 0xFF), RGB(0xFF, 0xFF, 0xFF), RGB(0x62, 0xD3, 0x8F),
        RGB(0x02, 0xA3, 0x42),
    })
);
constexpr Flag five_stripe_gay_men_flag{
    .shortname = "five-stripe-gay-men",
    .name = "A 5-stripe modified version of the hollowvex flag",
    .aliases = "toothpaste5",
    .commands = five_stripe_gay_men_flag_commands.data(),
    .text_size = 2,
};

// The second and fourth colours are near-white (0xF5F5F5) and near-black (0x2C2C2C). They are
// colours in their own right, and the near-black counts against the palette limit in addition to
// true black.
constexpr auto genderfluid_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xFF, 0x75, 0xA2), RGB(0xF5, 0xF5, 0xF5), RGB(0xBE, 0x18, 0xD6), RGB(0x2C, 0x2C, 0x2C),
        RGB(0x33, 0x3E, 0xBD),
    })
);
// Neither a credit nor aliases are given, so both fields keep their defaults. Any reader of the
// catalogue has to cope with both being absent in the same flag.
constexpr Flag genderfluid_flag{
    .shortname = "genderfluid",
    .name = "The Genderfluid Pride Flag",
    .commands = genderfluid_flag_commands.data(),
};

// Three bands of 160 rows: lavender, white and dark green from top to bottom.
constexpr auto genderqueer_flag_commands = CommandList(
    HorizontalBands({RGB(0xB5, 0x7E, 0xDC), RGB(0xFF, 0xFF, 0xFF), RGB(0x4A, 0x81, 0x23)})
);
constexpr Flag genderqueer_flag{
    .shortname = "genderqueer",
    .name = "The Genderqueer Pride Flag",
    .credit = "Designed in 2011 by Marilyn Roxie",
    .commands = genderqueer_flag_commands.data(),
};

constexpr auto polysexual_flag_commands = CommandList(
    HorizontalBands({RGB(0xF6, 0x1C, 0xB9), RGB(0x07, 0xD5, 0x69), RGB(0x1C, 0x92, 0xF6)})
);
constexpr Flag polysexual_flag{
    .shortname = "polysexual",
    .name = "The Polysexual Pride Flag",
    .commands = polysexual_flag_commands.data(),
};

// Black and brown come first, as two extra bands above six rainbow colours. The rainbow part is
// written out here and not taken from rainbow_1979_colors, so a change to that array does not
// reach this flag. The eight bands are 60 rows each, where the six-band rainbow has 80.
constexpr auto philadelphia_pride_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x00, 0x00, 0x00), RGB(0x78, 0x4F, 0x17), RGB(0xE4, 0x03, 0x03), RGB(0xFF, 0x8C, 0x00),
        RGB(0xE1, 0xED, 0x00), RGB(0x00, 0x80, 0x26), RGB(0x00, 0x4D, 0xFF), RGB(0x75, 0x07, 0x87),
    })
);
// The key is the long form "philadelphia-pride-flag", and the short forms are aliases. The place
// in PRIDE_FLAGS follows the key alone, so changing an alias never moves the entry.
constexpr Flag philadelphia_pride_flag{
    .shortname = "philadelphia-pride-flag",
    .name = "Adds black & brown to the rainbow flag for POC",
    .credit = "Designed in Philadelphia for the 2017 Pride Kick-Off",
    .aliases = "philadelphia|philly",
    .commands = philadelphia_pride_flag_commands.data(),
    .text_size = 3,
};

// The bands stand side by side, the first colour at the left. 640 columns do not divide by three
// (about 213.3 each), so the inner edges are not on exact thirds.
constexpr auto androgyne_flag_commands = CommandList(
    VerticalBands({RGB(0xFE, 0x00, 0x7F), RGB(0x98, 0x32, 0xFF), RGB(0x00, 0xB8, 0xE7)})
);
constexpr Flag androgyne_flag{
    .shortname = "androgyne",
    .name = "The Androgyne flag",
    .credit = kDesignerAndYearUnknown,
    .commands = androgyne_flag_commands.data(),
};

// The white and the grey are each listed twice to get a 2:1:2 division: white to row 192, purple
// from 192 to 288, grey below. The triangle comes last because commands paint over what is already
// there. Its base is the whole left edge, from (0, 0) to (0, 480), and its tip at (243, 240) lies
// at mid-height, in the centre of the purple band.
constexpr auto demisexual_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF), RGB(0x6E, 0x00, 0x70), RGB(0xD2, 0xD2, 0xD2),
        RGB(0xD2, 0xD2, 0xD2),
    }),
    GraphicsCommand(Triangle, TOP(0), POINT(243, 240), BOTTOM(0), RGB(0x00, 0x00, 0x00))
);
// The black title shares its colour with the triangle, and black is counted for every flag anyway,
// so setting the text colour here costs no palette slot.
constexpr Flag demisexual_flag{
    .shortname = "demisexual",
    .name = "The Demisexual pride flag",
    .commands = demisexual_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// Identical to demisexual_flag_commands except for the middle band, which is the green 0x3DA542
// also used by the aromantic flag. The triangle has the same three points in both lists; move them
// together to keep the two flags a matching pair.
constexpr auto demiromantic_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF), RGB(0x3D, 0xA5, 0x42), RGB(0xD2, 0xD2, 0xD2),
        RGB(0xD2, 0xD2, 0xD2),
    }),
    GraphicsCommand(Triangle, TOP(0), POINT(243, 240), BOTTOM(0), RGB(0x00, 0x00, 0x00))
);
constexpr Flag demiromantic_flag{
    .shortname = "demiromantic",
    .name = "The Demiromantic pride flag",
    .commands = demiromantic_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// Each chevron is two quads, one above and one below row 240, mirrored: a corner at y = 60 has its
// partner at 480 - 60 = 420. Neighbours share an edge, for example the line from (51, 0) to (254,
// 240) ends the brown and begins the black, so moving one edge means editing both colours in both
// halves. The corners of a Quad are listed around its outline; swapping two would make the sides
// cross. The white triangle fills what is left at the hoist.
constexpr auto progressive_flag_commands = CommandList(
    HorizontalBands(rainbow_1979_colors),
    GraphicsCommand(Quad, POINT(51, 0), POINT(102, 0), POINT(304, 240), POINT(254, 240), RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Quad, POINT(254, 240), POINT(304, 240), POINT(102, 480), POINT(51, 480), RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Quad, POINT(0, 0), POINT(51, 0), POINT(254, 240), POINT(204, 240), RGB(0x61, 0x39, 0x15)),
    GraphicsCommand(Quad, POINT(204, 240), POINT(254, 240), POINT(51, 480), POINT(0, 480), RGB(0x61, 0x39, 0x15)),
    GraphicsCommand(Quad, POINT(0, 60), POINT(0, 0), POINT(204, 240), POINT(152, 240), RGB(0x74, 0xD7, 0xEE)),
    GraphicsCommand(Quad, POINT(204, 240), POINT(152, 240), POINT(0, 420), POINT(0, 480), RGB(0x74, 0xD7, 0xEE)),
    GraphicsCommand(Quad, POINT(0, 122), POINT(0, 60), POINT(152, 240), POINT(102, 240), RGB(0xFF, 0xAF, 0xC8)),
    GraphicsCommand(Quad, POINT(152, 240), POINT(102, 240), POINT(0, 358), POINT(0, 420), RGB(0xFF, 0xAF, 0xC8)),
    GraphicsCommand(Triangle, POINT(0, 122), POINT(102, 240), POINT(0, 358), RGB(0xFF, 0xFF, 0xFF))
);
// The undated aliases "progressive" and the key "progress" stand for this 2018 design. The
// intersex-inclusive flag has its own names ending in 2022, so the year separates the two.
constexpr Flag progressive_flag{
    .shortname = "progress",
    .name = "The Progress Pride Flag",
    .credit = "Designed in 2018 by Daniel Quasar",
    .aliases = "progressive|progress2018|progressive2018",
    .commands = progressive_flag_commands.data(),
};

// TOP(0) and BOTTOM(640) are the corners (0, 0) and (640, 480): both take an x position, one on
// the upper edge and one on the lower, which makes this rectangle the full screen. The ring is not
// drawn as such: a purple disc is painted and a smaller yellow one covers its middle. The order is
// therefore essential, and the inner disc must have exactly the ground's yellow or it would show
// as a patch.
constexpr auto intersex_flag_commands = CommandList(
    GraphicsCommand(Rectangle, TOP(0), BOTTOM(640), RGB(0xFF, 0xD8, 0x00)),
    GraphicsCommand(Ellipse, POINT(320, 240), 122, 122, RGB(0x79, 0x02, 0xAA)),
    GraphicsCommand(Ellipse, POINT(320, 240), 87, 87, RGB(0xFF, 0xD8, 0x00))
);
constexpr Flag intersex_flag{
    .shortname = "intersex",
    .name = "The Intersex Pride Flag",
    .commands = intersex_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// The outline has 19 points and stays within x 52 to 224 and y 7 to 200. The last point does not
// repeat the first, so the side from (224, 80) back to (207, 200) is implied by filling. The end
// marker fills a whole pair because the list is read two values at a time.
constexpr int16_t polygon_heart[] = {
    207, 200, 147, 196, 112, 191, 81, 177, 55, 145, 52, 115, 59, 91, 79, 74,
    99, 70, 120, 75, 121, 53, 129, 28, 146, 14, 161, 7, 183, 11, 197, 22,
    210, 40, 219, 56, 224, 80,
    kPointListEnd, kPointListEnd,
};

// Nine bands of about 53.3 rows, symmetrical around the white fifth one. The white begins near row
// 213 and the heart ends at row 200, so the red emblem touches only the four dark bands above.
// Enlarging the heart downwards would run it into the white.
constexpr auto leather_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x00, 0x00, 0x00), RGB(0x2A, 0x2A, 0x7F), RGB(0x00, 0x00, 0x00), RGB(0x2A, 0x2A, 0x7F),
        RGB(0xFF, 0xFF, 0xFF), RGB(0x2A, 0x2A, 0x7F), RGB(0x00, 0x00, 0x00), RGB(0x2A, 0x2A, 0x7F),
        RGB(0x00, 0x00, 0x00),
    }),
    GraphicsCommand(Polygon, polygon_heart, RGB(0xE7, 0x00, 0x39))
);
constexpr Flag leather_flag{
    .shortname = "leather",
    .name = "The Leather Pride Flag",
    .commands = leather_flag_commands.data(),
};

// The emblem is split into six lists because one Polygon is one closed outline, while this emblem
// consists of separate pieces with the ground visible between them. This is the lowest of the
// small pieces, at y 191 to 239.
constexpr int16_t polygon_bear0[] = {
    82, 239, 59, 215, 52, 200, 53, 195, 61, 191, 77, 194, 89, 202, 96, 216,
    92, 231, 88, 238,
    kPointListEnd, kPointListEnd,
};

// Lies above polygon_bear0: its lowest row is 181 and the other's highest is 191, which leaves a
// gap of ten rows. Closing such a gap would melt two black pieces into one.
constexpr int16_t polygon_bear1[] = {
    70, 181, 60, 172, 50, 156, 45, 140, 49, 131, 62, 129, 77, 138, 90, 157,
    88, 170, 81, 181,
    kPointListEnd, kPointListEnd,
};

// The third piece in the column at the left, y 60 to 112, keeping clear of polygon_bear1, which
// starts at row 129.
constexpr int16_t polygon_bear2[] = {
    74, 112, 59, 101, 49, 87, 45, 70, 49, 60, 60, 60, 75, 67, 87, 81,
    89, 95, 84, 108,
    kPointListEnd, kPointListEnd,
};

// Ends at row 80, while the large piece begins at row 84. Those few rows are all that separates
// them, so this is the tightest place of the emblem if the points are ever scaled or rounded.
constexpr int16_t polygon_bear3[] = {
    116, 80, 104, 68, 92, 63, 81, 57, 81, 46, 91, 36, 105, 32, 120, 36,
    133, 46, 134, 60, 130, 72, 124, 79,
    kPointListEnd, kPointListEnd,
};

// The rightmost of the small pieces, x 147 to 196. Its lower end at row 106 reaches below the top
// of the large piece, so only the shape of the two outlines keeps them apart, not a clear row.
constexpr int16_t polygon_bear4[] = {
    177, 106, 163, 98, 153, 84, 147, 64, 148, 53, 154, 47, 170, 50, 183, 57,
    191, 67, 196, 81, 193, 96, 188, 104,
    kPointListEnd, kPointListEnd,
};

// The large piece, with 26 points from (85, 84) to (231, 243) in extent. The five small ones lie
// to its left and above it, and all coordinates are absolute screen positions, so moving the
// emblem means shifting all six lists by the same amount.
constexpr int16_t polygon_bear5[] = {
    112, 241, 105, 236, 102, 221, 103, 189, 106, 167, 105, 159, 89, 139, 85, 130,
    85, 115, 98, 93, 112, 85, 128, 84, 155, 103, 168, 109, 185, 110, 206, 99,
    214, 98, 227, 108, 231, 122, 224, 133, 209, 149, 198, 160, 163, 185, 142, 217,
    125, 238, 118, 243,
    kPointListEnd, kPointListEnd,
};

// The six pieces have one colour and do not rely on each other, so their order is free, but they
// must follow the bands. The emblem reaches down to row 243, inside the fourth of seven bands,
// well clear of the black bottom band in which it would disappear.
constexpr auto bear_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x62, 0x38, 0x04), RGB(0xD5, 0x63, 0x00), RGB(0xFE, 0xDD, 0x63), RGB(0xFE, 0xE6, 0xB8),
        RGB(0xFF, 0xFF, 0xFF), RGB(0x55, 0x55, 0x55), RGB(0x00, 0x00, 0x00),
    }),
    GraphicsCommand(Polygon, polygon_bear0, RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Polygon, polygon_bear1, RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Polygon, polygon_bear2, RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Polygon, polygon_bear3, RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Polygon, polygon_bear4, RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Polygon, polygon_bear5, RGB(0x00, 0x00, 0x00))
);
constexpr Flag bear_flag{
    .shortname = "bear",
    .name = "The Bear Pride Flag",
    .commands = bear_flag_commands.data(),
};

// One outline of 43 points covers both the double blade and the handle, which is possible because
// the parts are joined. The narrow section between x 308 and 331 runs down to row 372 as the
// handle; the blades extend from x 248 to 391.
constexpr int16_t polygon_labrys[] = {
    308, 369, 311, 161, 301, 152, 294, 153, 286, 158, 275, 178, 267, 197, 258, 179,
    252, 162, 248, 141, 249, 119, 254, 94, 264, 70, 268, 69, 278, 95, 290, 109,
    296, 111, 304, 110, 314, 100, 319, 97, 324, 99, 332, 109, 340, 111, 347, 110,
    355, 103, 365, 86, 372, 69, 375, 70, 383, 88, 389, 108, 390, 122, 391, 143,
    385, 168, 378, 191, 373, 197, 361, 172, 351, 158, 340, 152, 332, 158, 327, 161,
    331, 366, 331, 372, 311, 372,
    kPointListEnd, kPointListEnd,
};

// Three layers from back to front: purple ground, black triangle standing on its point, white axe.
// The triangle goes from (150, 56) and (489, 56) down to (319, 420), and the axe ends at row 372,
// so its handle stays on the black. Drawn in another order, the triangle would cover the axe.
constexpr auto labrys_flag_commands = CommandList(
    GraphicsCommand(Rectangle, TOP(0), BOTTOM(640), RGB(0x99, 0x33, 0x99)),
    GraphicsCommand(Triangle, POINT(150, 56), POINT(489, 56), POINT(319, 420), RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Polygon, polygon_labrys, RGB(0xFF, 0xFF, 0xFF))
);
constexpr Flag labrys_flag{
    .shortname = "labrys-lesbian",
    .name = "The Labrys lesbian Flag: Designed for a special edition of the Palm Springs Gay and Lesbian Times",
    .credit = "Designed in 1999 by Sean Campbell",
    .commands = labrys_flag_commands.data(),
};

// The symbol lies between rows 184 and 292, entirely within the middle band of the flag, which
// covers rows 160 to 320. Its yellow is therefore always seen against red.
constexpr int16_t polygon_polyamory[] = {
    289, 281, 299, 234, 305, 205, 294, 203, 283, 209, 277, 218, 274, 229, 270, 228,
    268, 219, 273, 203, 281, 194, 292, 189, 306, 187, 357, 189, 362, 190, 371, 184,
    375, 184, 376, 187, 376, 197, 370, 206, 351, 205, 347, 207, 341, 254, 340, 262,
    343, 267, 354, 267, 358, 265, 361, 267, 362, 274, 357, 284, 349, 290, 340, 289,
    335, 282, 332, 274, 332, 252, 336, 216, 337, 207, 331, 206, 315, 205, 310, 220,
    304, 256, 303, 282, 305, 283, 304, 292, 294, 288,
    kPointListEnd, kPointListEnd,
};

// Blue, red and black bands of 160 rows each, with the yellow symbol painted last, since the red
// band would otherwise cover it.
constexpr auto polyamory_flag_commands = CommandList(
    HorizontalBands({RGB(0x00, 0x00, 0xFF), RGB(0xFF, 0x00, 0x00), RGB(0x00, 0x00, 0x00)}),
    GraphicsCommand(Polygon, polygon_polyamory, RGB(0xFF, 0xFF, 0x00))
);
constexpr Flag polyamory_flag{
    .shortname = "polyamory",
    .name = "The Polyamory Flag",
    .credit = "Designed in 1995 by Jim Evans",
    .commands = polyamory_flag_commands.data(),
};

// The leaf extends from x 195 to 444, inside the centre band from x 160 to 480, with margins of 35
// and 36 columns. If the band is made narrower, the leaf must be narrowed with it, or its tips
// will lie on the rainbow.
constexpr int16_t polygon_canada[] = {
    314, 407, 316, 330, 312, 326, 252, 336, 257, 313, 256, 306, 195, 247, 210, 237,
    210, 230, 200, 184, 232, 193, 238, 193, 244, 172, 248, 172, 275, 210, 279, 211,
    283, 208, 271, 123, 289, 136, 294, 136, 320, 82, 343, 135, 348, 136, 369, 124,
    356, 198, 357, 208, 362, 211, 392, 171, 394, 172, 399, 191, 403, 194, 439, 184,
    429, 230, 429, 238, 444, 246, 385, 305, 382, 315, 387, 336, 325, 325, 323, 329,
    324, 408,
    kPointListEnd, kPointListEnd,
};

// The centre band is drawn in (255, 0, 255), the colour that marks a free palette entry:
// asking for it finds a free entry and takes no slot, and the device draws the band with
// colour -1, that is slot 15, which no vector flag allocates. So the band shows whatever
// slot 15 holds: white after start-up, or the last colour a picture flag loaded there.
constexpr auto canada_pride_flag_commands = CommandList(
    HorizontalBands(rainbow_1979_colors),
    GraphicsCommand(Rectangle, TOP(160), BOTTOM(480), RGB(0xFF, 0x00, 0xFF)),
    GraphicsCommand(Polygon, polygon_canada, RGB(0xE4, 0x03, 0x03))
);
// The black title is set explicitly. Black is already part of the slot count, so it leaves slot 15
// unallocated, which the centre band described above depends on.
constexpr Flag canada_pride_flag{
    .shortname = "canada",
    .name = "The Canada Pride Flag",
    .commands = canada_pride_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// The star is two triangular frames of three bars each. A filled polygon has a single outline and
// no hole, so each frame is cut into bars and its middle stays open. This is the left bar of the
// frame that points up; it meets the right bar at the top along x = 319, from y 135 to 169.
constexpr int16_t polygon_star_of_david0[] = {
    232, 292, 319, 135, 319, 169, 260, 274,
    kPointListEnd, kPointListEnd,
};

// The bottom bar of the upward frame. It shares the slanted end from (232, 292) to (260, 274) with
// the left bar and the one from (406, 291) to (377, 274) with the right bar, so a corner that
// moves must be changed in two lists.
constexpr int16_t polygon_star_of_david1[] = {
    232, 292, 260, 274, 377, 274, 406, 291,
    kPointListEnd, kPointListEnd,
};

// The right bar, which closes the upward frame: its ends are the cut at the top, x = 319, and the
// lower right corner cut of polygon_star_of_david1.
constexpr int16_t polygon_star_of_david2[] = {
    319, 135, 406, 291, 377, 274, 319, 169,
    kPointListEnd, kPointListEnd,
};

// First bar of the second frame, which points down: the left side, from the upper left corner at
// (232, 188) to the lowest point at (319, 342).
constexpr int16_t polygon_star_of_david3[] = {
    319, 342, 232, 188, 260, 203, 319, 310,
    kPointListEnd, kPointListEnd,
};

// The top bar of the downward frame. Its slanted ends, (232, 188) to (260, 203) and (406, 187) to
// (378, 203), are the corner cuts shared with the bars on either side.
constexpr int16_t polygon_star_of_david4[] = {
    232, 188, 406, 187, 378, 203, 260, 203,
    kPointListEnd, kPointListEnd,
};

// The right bar, joining the left one at the bottom along x = 319, from y 310 to 342. The bars of
// this frame cross those of the other one.
constexpr int16_t polygon_star_of_david5[] = {
    319, 310, 378, 203, 406, 187, 319, 342,
    kPointListEnd, kPointListEnd,
};

// The stripes remain visible through the star, because only the bars are filled. Where the two
// frames cross, white covers white, so the order of the six polygons makes no difference; giving
// the frames different colours would make it matter and would need a way to interlace them.
constexpr auto jewish_pride_flag_commands = CommandList(
    HorizontalBands(rainbow_1979_colors),
    GraphicsCommand(Polygon, polygon_star_of_david0, RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Polygon, polygon_star_of_david1, RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Polygon, polygon_star_of_david2, RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Polygon, polygon_star_of_david3, RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Polygon, polygon_star_of_david4, RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Polygon, polygon_star_of_david5, RGB(0xFF, 0xFF, 0xFF))
);
constexpr Flag jewish_pride_flag{
    .shortname = "jewish",
    .name = "The Jewish Pride Flag",
    .commands = jewish_pride_flag_commands.data(),
};

// The bigender list reversed, entry for entry: its last colour, 0x6D82D1, is the first here, and
// white keeps the middle place.
constexpr auto littleender_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x6D, 0x82, 0xD1), RGB(0x9A, 0xC7, 0xE8), RGB(0xD5, 0xC7, 0xE8), RGB(0xFF, 0xFF, 0xFF),
        RGB(0xD5, 0xC7, 0xE8), RGB(0xED, 0xA5, 0xCD), RGB(0xC4, 0x79, 0xA2),
    })
);
// The joke is byte order: little-endian storage holds the same bytes as big-endian storage, back
// to front, just as this flag holds the other's bands.
constexpr Flag littleender_flag{
    .shortname = "littleender",
    .name = "The Littleender Pride Flag: A joke on the Bigender Flag",
    .credit = kDesignerAndYearUnknown,
    .commands = littleender_flag_commands.data(),
};

// Three bands of 160 rows. None is black or white, so all three colours count in addition to
// black.
constexpr auto trains_flag_commands = CommandList(
    HorizontalBands({RGB(0xA5, 0xD5, 0x43), RGB(0x01, 0xB3, 0x5D), RGB(0xFE, 0xEE, 0x02)})
);
constexpr Flag trains_flag{
    .shortname = "trains",
    .name = "The Trains Pride flag: actually a painting called 'Train Landscape'",
    .credit = "Colours of Train Landscape, painted by Eric Ravilious in 1940",
    .commands = trains_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// The path ends on its first point, (59, 169), so the same list serves both the fill and
// PolygonOutline with a visibly closed line. In places it goes out and straight back, as in (78,
// 137), (67, 132), (78, 137): such a spur encloses no area and does not alter the fill, but the
// outline draws it as a short crease. Removing these seeming duplicates would lose the creases.
constexpr int16_t polygon_lipstick0[] = {
    59, 169, 70, 163, 74, 158, 68, 154, 56, 150, 70, 152, 85, 154, 98, 149,
    90, 142, 78, 137, 67, 132, 78, 137, 89, 141, 100, 142, 110, 137, 102, 126,
    90, 120, 98, 121, 107, 118, 99, 109, 91, 101, 87, 90, 93, 99, 99, 108,
    108, 114, 113, 108, 120, 105, 109, 102, 101, 95, 113, 102, 126, 103, 138, 108,
    143, 95, 141, 90, 145, 93, 152, 86, 152, 77, 156, 87, 164, 89, 172, 93,
    174, 89, 176, 97, 181, 102, 189, 96, 193, 87, 196, 96, 200, 97, 206, 90,
    211, 82, 211, 92, 221, 90, 230, 85, 230, 90, 243, 86, 255, 78, 264, 67,
    256, 63, 247, 59, 240, 72, 244, 65, 243, 57, 233, 56, 233, 67, 228, 54,
    219, 45, 216, 44, 212, 50, 210, 61, 210, 48, 202, 38, 190, 33, 192, 43,
    195, 53, 196, 63, 193, 52, 189, 40, 184, 30, 173, 25, 162, 22, 150, 21,
    151, 31, 156, 40, 157, 51, 154, 40, 146, 32, 136, 27, 127, 37, 128, 50,
    129, 64, 125, 51, 123, 39, 118, 46, 113, 53, 106, 53, 106, 62, 108, 72,
    105, 62, 98, 55, 83, 54, 70, 61, 59, 70, 53, 83, 49, 97, 54, 103,
    59, 108, 48, 102, 45, 110, 44, 117, 54, 124, 61, 132, 53, 126, 44, 124,
    41, 133, 40, 144, 47, 150, 39, 150, 36, 160, 41, 167, 35, 167, 33, 175,
    33, 183, 44, 179, 50, 170, 59, 169,
    kPointListEnd, kPointListEnd,
};

// Built in the same way as the list above: it returns to its start at (229, 97) and contains
// spurs, for instance from (178, 140) to (183, 151) and back. It covers rows 79 to 227 and the
// other shape rows 21 to 183, so they share part of their height.
constexpr int16_t polygon_lipstick1[] = {
    229, 97, 217, 99, 205, 101, 194, 107, 206, 115, 220, 121, 233, 129, 222, 124,
    211, 119, 200, 115, 189, 111, 177, 115, 173, 129, 178, 140, 183, 151, 178, 140,
    174, 135, 169, 138, 166, 151, 174, 162, 182, 174, 176, 165, 169, 157, 163, 149,
    159, 155, 150, 154, 156, 166, 162, 178, 169, 189, 160, 179, 152, 166, 146, 154,
    138, 152, 131, 151, 133, 164, 135, 176, 132, 165, 127, 154, 118, 146, 106, 148,
    103, 160, 105, 173, 107, 186, 109, 198, 106, 185, 104, 171, 100, 157, 90, 157,
    83, 161, 69, 167, 56, 174, 43, 182, 36, 194, 45, 202, 56, 209, 66, 215,
    78, 220, 90, 223, 94, 209, 97, 219, 105, 226, 104, 215, 114, 223, 126, 227,
    139, 225, 138, 212, 147, 220, 159, 221, 169, 214, 165, 203, 170, 210, 177, 213,
    185, 206, 183, 195, 179, 184, 185, 196, 192, 207, 196, 195, 205, 199, 207, 190,
    205, 180, 204, 178, 205, 180, 208, 187, 214, 193, 217, 184, 213, 174, 207, 165,
    215, 176, 225, 184, 227, 175, 223, 163, 217, 155, 225, 165, 235, 172, 235, 159,
    229, 147, 236, 154, 244, 159, 244, 149, 239, 140, 250, 146, 247, 137, 242, 128,
    254, 135, 258, 121, 260, 107, 262, 93, 262, 79, 251, 84, 240, 91, 229, 97,
    kPointListEnd, kPointListEnd,
};

// Both shapes are filled before either is outlined, so where they overlap both black
// outlines stay visible.
constexpr auto lipstick_lesbian_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xA4, 0x00, 0x61), RGB(0xB7, 0x55, 0x92), RGB(0xD0, 0x63, 0xA6), RGB(0xED, 0xED, 0xEB),
        RGB(0xE4, 0xAC, 0xCF), RGB(0xC5, 0x4E, 0x54), RGB(0x8A, 0x1E, 0x04),
    }),
    GraphicsCommand(Polygon, polygon_lipstick0, RGB(0xF3, 0x09, 0x43)),
    GraphicsCommand(Polygon, polygon_lipstick1, RGB(0xF3, 0x09, 0x43)),
    GraphicsCommand(PolygonOutline, polygon_lipstick0, RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(PolygonOutline, polygon_lipstick1, RGB(0x00, 0x00, 0x00))
);
// This key sorts directly before "lipstick-lesbian-colors-lesbian", because a string that is the
// beginning of a longer one comes first in byte order.
constexpr Flag lipstick_lesbian_flag{
    .shortname = "lipstick-lesbian",
    .name = "The Lipstick Lesbian pride flag",
    .commands = lipstick_lesbian_flag_commands.data(),
};

// A chevron pointing right, with its outer tip at (242, 239) and its inner one at (192, 240). The
// ends at x = -1 lie one column outside the screen, so the arm reaches the edge without a gap.
// Here -1 is an ordinary coordinate, so a reader of point lists must not take a negative value as
// the end.
constexpr int16_t polygon_south_africa0[] = {
    192, 240, 0, 96, 0, 58, 242, 239, -1, 422, -1, 383,
    kPointListEnd, kPointListEnd,
};

// The upper white arm: it enters at the top edge between x 77 and 129, slants down to about x 330
// to 341 and continues as a level bar between rows 160 and 191 to the right edge.
constexpr int16_t polygon_south_africa1[] = {
    77, 0, 129, 0, 341, 160, 640, 160, 639, 191, 330, 191,
    kPointListEnd, kPointListEnd,
};

// The lower arm, a reflection of the upper one around mid-height to within a few pixels: the level
// bar at rows 160 to 191 above corresponds to rows 288 to 320 here. Change both lists together to
// keep the flag balanced.
constexpr int16_t polygon_south_africa2[] = {
    75, 480, 331, 288, 639, 288, 640, 320, 341, 320, 129, 480,
    kPointListEnd, kPointListEnd,
};

// The three shapes do not overlap, so their order among themselves is free; they only have to
// follow the stripes. Between the white bars, from row 191 to 288, and between the arms and the
// black chevron, the rainbow stays visible.
constexpr auto gay_flag_of_south_africa_commands = CommandList(
    HorizontalBands(rainbow_1979_colors),
    GraphicsCommand(Polygon, polygon_south_africa0, RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Polygon, polygon_south_africa1, RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Polygon, polygon_south_africa2, RGB(0xFF, 0xFF, 0xFF))
);
// This is the one flag of the module with LAYOUT_RIGHT. Its chevron takes up the left edge, while
// the stripes towards the right are crossed only by the two white bars.
constexpr Flag gay_flag_of_south_africa{
    .shortname = "gay-flag-of-south-africa",
    .name = "The gay flag of South Africa",
    .credit = "Designed in 2010 by Eugene Brockman",
    .aliases = "south-africa|sa",
    .commands = gay_flag_of_south_africa_commands.data(),
    .text_size = 3,
    .text_layout = LAYOUT_RIGHT,
};

// Built from back to front on white, which afterwards remains as the borders. The red cross is a
// bar between h_5_2 and h_5_3 and a column from x 288 to 352. The diagonal arms stop at rows 160
// and 320, short of the cross, so they need not be hidden behind it. Each arm lies on one side of
// the true diagonal: the first has its edge on the line from (0, 0) to (213, 160) and its body
// below. The pink triangles stop at x 267 and 373, 21 columns from the red column on either side.
constexpr auto pink_union_jack_flag_commands = CommandList(
    GraphicsCommand(Rectangle, TOP(0), BOTTOM(640), RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Rectangle, LEFT(h_5_2), RIGHT(h_5_3), RGB(0xE0, 0x00, 0x34)),
    GraphicsCommand(Rectangle, TOP(288), BOTTOM(352), RGB(0xE0, 0x00, 0x34)),
    GraphicsCommand(Quad, POINT(0, 35), POINT(0, 0), POINT(213, 160), POINT(165, 160), RGB(0xE0, 0x00, 0x34)),
    GraphicsCommand(Quad, POINT(379, 160), POINT(591, 0), POINT(640, 0), POINT(427, 160), RGB(0xE0, 0x00, 0x34)),
    GraphicsCommand(Quad, POINT(0, 480), POINT(212, 320), POINT(260, 320), POINT(48, 480), RGB(0xE0, 0x00, 0x34)),
    GraphicsCommand(Quad, POINT(427, 320), POINT(475, 320), POINT(640, 444), POINT(640, 480), RGB(0xE0, 0x00, 0x34)),
    GraphicsCommand(Triangle, POINT(0, 53), POINT(142, 160), POINT(0, 160), RGB(0xFA, 0x87, 0xD2)),
    GraphicsCommand(Triangle, POINT(0, 320), POINT(142, 320), POINT(0, 426), RGB(0xFA, 0x87, 0xD2)),
    GraphicsCommand(Triangle, POINT(72, 480), POINT(267, 333), POINT(267, 480), RGB(0xFA, 0x87, 0xD2)),
    GraphicsCommand(Triangle, POINT(373, 333), POINT(568, 480), POINT(373, 480), RGB(0xFA, 0x87, 0xD2)),
    GraphicsCommand(Triangle, POINT(499, 320), POINT(640, 320), POINT(640, 426), RGB(0xFA, 0x87, 0xD2)),
    GraphicsCommand(Triangle, POINT(499, 160), POINT(640, 53), POINT(640, 160), RGB(0xFA, 0x87, 0xD2)),
    GraphicsCommand(Triangle, POINT(373, 0), POINT(568, 0), POINT(373, 146), RGB(0xFA, 0x87, 0xD2)),
    GraphicsCommand(Triangle, POINT(72, 0), POINT(267, 0), POINT(267, 146), RGB(0xFA, 0x87, 0xD2))
);
// The title is set to black because the ground of the flag is white; none of the commands uses
// black, but it is counted in any case.
constexpr Flag pink_union_jack_flag{
    .shortname = "pink-union-jack",
    .name = "A pink variant on the Union Jack flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "pink-jack",
    .commands = pink_union_jack_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// The yellow middle of three stacked stripes that run level from the left, drop to a point near
// (388, 372) and rise to the right edge. Its upper edge follows the lower edge of polygon_rubber1,
// and its lower edge the upper edge of polygon_rubber2, each to within a pixel or two.
constexpr int16_t polygon_rubber0[] = {
    0, 113, 306, 113, 400, 271, 410, 275, 639, 131, 639, 202, 388, 372, 282, 181,
    -1, 181,
    kPointListEnd, kPointListEnd,
};

// The red stripe above the yellow one. The second half of the list, from (639, 132) back to (0,
// 113), is the shared border walked from right to left, so a changed corner there also has to be
// changed in polygon_rubber0.
constexpr int16_t polygon_rubber1[] = {
    315, 86, 411, 244, 640, 101, 639, 132, 410, 275, 401, 272, 304, 113, 0, 113,
    -1, 86,
    kPointListEnd, kPointListEnd,
};

// The red stripe below the yellow one; its border with the yellow runs from (-1, 181) over (281,
// 181) and (387, 371) to (640, 202).
constexpr int16_t polygon_rubber2[] = {
    0, 205, -1, 181, 281, 181, 387, 371, 640, 202, 638, 234, 388, 400, 378, 398,
    272, 205,
    kPointListEnd, kPointListEnd,
};

// A separate thin stripe further down. It is level from row 262 to 290, then turns downwards and
// leaves the screen at the bottom between x 330 and 355.
constexpr int16_t polygon_rubber3[] = {
    0, 262, 238, 262, 355, 479, 330, 480, 228, 290, 0, 290,
    kPointListEnd, kPointListEnd,
};

// The right-hand counterpart of polygon_rubber3, rising from the bottom edge to the right edge.
// The point (429, 483) lies below the last row, so the stripe runs off the screen instead of
// ending in a visible corner.
constexpr int16_t polygon_rubber4[] = {
    388, 480, 640, 303, 640, 334, 429, 483,
    kPointListEnd, kPointListEnd,
};

// The yellow is painted before the red stripes beside it. Since their common borders agree only to
// within a pixel or two, the red decides the final edge. The two lower stripes touch nothing but
// the black ground and could be drawn at any time after it.
constexpr auto rubber_pride_flag_commands = CommandList(
    GraphicsCommand(Rectangle, TOP(0), BOTTOM(640), RGB(0x00, 0x00, 0x00)),
    GraphicsCommand(Polygon, polygon_rubber0, RGB(0xFF, 0xFF, 0x00)),
    GraphicsCommand(Polygon, polygon_rubber1, RGB(0xCC, 0x00, 0x33)),
    GraphicsCommand(Polygon, polygon_rubber2, RGB(0xCC, 0x00, 0x33)),
    GraphicsCommand(Polygon, polygon_rubber3, RGB(0xCC, 0x00, 0x33)),
    GraphicsCommand(Polygon, polygon_rubber4, RGB(0xCC, 0x00, 0x33))
);
constexpr Flag rubber_pride_flag{
    .shortname = "rubber-pride",
    .name = "The Rubber Pride flag",
    .credit = "Designed in 1995 by Peter Tolos and Scott Moats",
    .aliases = "rubber",
    .commands = rubber_pride_flag_commands.data(),
};

// Symmetrical around the white band, so seven bands use four colours. The two pink bands are what
// distinguishes it from demiboy_flag_commands; the greys and the white are the same and should be
// changed in both.
constexpr auto demigirl_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x7F, 0x7F, 0x7F), RGB(0xC4, 0xC4, 0xC4), RGB(0xFF, 0xAE, 0xC9), RGB(0xFF, 0xFF, 0xFF),
        RGB(0xFF, 0xAE, 0xC9), RGB(0xC4, 0xC4, 0xC4), RGB(0x7F, 0x7F, 0x7F),
    })
);
constexpr Flag demigirl_flag{
    .shortname = "demigirl",
    .name = "The Demigirl/Demiwoman Pride flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "demiwoman",
    .commands = demigirl_flag_commands.data(),
};

// The demigirl list with the third and fifth colours replaced by the light blue 0x9AD9EB. Both
// positions must hold the same colour to keep the symmetry.
constexpr auto demiboy_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x7F, 0x7F, 0x7F), RGB(0xC4, 0xC4, 0xC4), RGB(0x9A, 0xD9, 0xEB), RGB(0xFF, 0xFF, 0xFF),
        RGB(0x9A, 0xD9, 0xEB), RGB(0xC4, 0xC4, 0xC4), RGB(0x7F, 0x7F, 0x7F),
    })
);
constexpr Flag demiboy_flag{
    .shortname = "demiboy",
    .name = "The Demiboy/Demiman Pride flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "demiman|demiguy",
    .commands = demiboy_flag_commands.data(),
};

// Five different colours, and the dark middle one, 0x260046, is not black, so it adds to the
// palette count like the others.
constexpr auto omnisexual_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xFF, 0x9B, 0xCD), RGB(0xFF, 0x53, 0xBE), RGB(0x26, 0x00, 0x46), RGB(0x66, 0x5E, 0xFF),
        RGB(0x8C, 0xA6, 0xFF),
    })
);
constexpr Flag omnisexual_flag{
    .shortname = "omnisexual",
    .name = "The Omnisexual Pride Flag",
    .aliases = "omni",
    .commands = omnisexual_flag_commands.data(),
};

// The white and the black of this design are 0xFCFCFC and 0x2C2C2C. They should not be rounded to
// pure values to match other flags; the second is the same near-black that the genderfluid list
// uses.
constexpr auto nonbinary_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xFC, 0xF4, 0x34), RGB(0xFC, 0xFC, 0xFC), RGB(0x9C, 0x59, 0xD1), RGB(0x2C, 0x2C, 0x2C),
    })
);
// The key contains a hyphen and the spelling without it is an alias. Both have to be listed,
// because they are different strings.
constexpr Flag nonbinary_flag{
    .shortname = "non-binary",
    .name = "The Non-binary Pride Flag",
    .credit = "Designed in 2014 by Kye Rowan",
    .aliases = "nb|nonbinary",
    .commands = nonbinary_flag_commands.data(),
};

// White is the middle one of five, with two greens above and two pinks below; each outer colour is
// the stronger of its pair.
constexpr auto abrosexual_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x75, 0xCA, 0x92), RGB(0xB2, 0xE4, 0xC5), RGB(0xFF, 0xFF, 0xFF), RGB(0xE6, 0x95, 0xB5),
        RGB(0xDA, 0x44, 0x6C),
    })
);
constexpr Flag abrosexual_flag{
    .shortname = "abrosexual",
    .name = "The Abrosexual Pride Flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "abro",
    .commands = abrosexual_flag_commands.data(),
};

// Five bands of 96 rows with no colour repeated. The lowest is a dark blue, 0x203856, and not
// black, so it needs an entry of its own.
constexpr auto aroace_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xE2, 0x8C, 0x00), RGB(0xEC, 0xCD, 0x00), RGB(0xFF, 0xFF, 0xFF), RGB(0x62, 0xAE, 0xDC),
        RGB(0x20, 0x38, 0x56),
    })
);
constexpr Flag aroace_flag{
    .shortname = "aroace",
    .name = "The Aroace Pride Flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "acearo|arosexual",
    .commands = aroace_flag_commands.data(),
};

// Six bands of 80 rows, the same division as the 1979 rainbow, but with the colours written out
// here because they share nothing with it.
constexpr auto genderflux_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xF4, 0x76, 0x95), RGB(0xF1, 0xA3, 0xB9), RGB(0xCE, 0xCE, 0xCE), RGB(0x7B, 0xE0, 0xF7),
        RGB(0x3E, 0xCD, 0xFA), RGB(0xFE, 0xF4, 0x8C),
    })
);
constexpr Flag genderflux_flag{
    .shortname = "genderflux",
    .name = "The Genderflux Pride Flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "flux",
    .commands = genderflux_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// The list is symmetrical and has three different colours. The purple 0x6E0070 and the grey
// 0xD2D2D2 are also those of the demisexual flag.
constexpr auto greysexual_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x6E, 0x00, 0x70), RGB(0xD2, 0xD2, 0xD2), RGB(0xFF, 0xFF, 0xFF), RGB(0xD2, 0xD2, 0xD2),
        RGB(0x6E, 0x00, 0x70),
    })
);
// Both spellings, grey and gray, are listed for every form of the name, since neither is derived
// from the other: "greysexual" is the key, and the remaining forms are aliases.
constexpr Flag greysexual_flag{
    .shortname = "greysexual",
    .name = "The Greysexual Pride Flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "graysexual|grey-asexual|gray-asexual|grey|gray",
    .commands = greysexual_flag_commands.data(),
};

// Three bands of 160 rows; the green is 0x3DA542, as in the aromantic and demiromantic lists.
constexpr auto neutrois_flag_commands = CommandList(
    HorizontalBands({RGB(0xFF, 0xFF, 0xFF), RGB(0x3D, 0xA5, 0x42), RGB(0x00, 0x00, 0x00)})
);
constexpr Flag neutrois_flag{
    .shortname = "neutrois",
    .name = "The Neutrois Pride Flag",
    .commands = neutrois_flag_commands.data(),
};

// Grey, red, gold, red, grey: five bands from three colours, symmetrical around the gold.
constexpr auto proculsexual_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xD2, 0xD2, 0xD2), RGB(0xFF, 0x00, 0x00), RGB(0xD3, 0xB0, 0x37), RGB(0xFF, 0x00, 0x00),
        RGB(0xD2, 0xD2, 0xD2),
    })
);
constexpr Flag proculsexual_flag{
    .shortname = "proculsexual",
    .name = "The Proculsexual Pride Flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "procul",
    .commands = proculsexual_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// A triangle standing on its point repeats the four ground colours in reverse order. It is cut at
// the band edges 120, 240 and 360, so each slice lies in one band: purple on black, white on grey,
// grey on white and black on purple. The sides move in by 80 columns for every 120 rows, from 0
// and 640 at the top to 320 at the bottom. If the number of bands changes, the slices have to be
// cut anew.
constexpr auto aegosexual_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x00, 0x00, 0x00), RGB(0xA3, 0xA3, 0xA3), RGB(0xFF, 0xFF, 0xFF), RGB(0x80, 0x00, 0x80),
    }),
    GraphicsCommand(Quad, POINT(0, 0), POINT(640, 0), POINT(560, 120), POINT(80, 120), RGB(0x80, 0x00, 0x80)),
    GraphicsCommand(Quad, POINT(80, 120), POINT(560, 120), POINT(480, 240), POINT(160, 240), RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Quad, POINT(159, 240), POINT(481, 240), POINT(400, 360), POINT(240, 360), RGB(0xA3, 0xA3, 0xA3)),
    GraphicsCommand(Triangle, POINT(240, 360), POINT(400, 360), POINT(320, 480), RGB(0x00, 0x00, 0x00))
);
// The former name is kept as the alias "autochorissexual", so a request by that name still has an
// entry to find; the key and the place in the table follow the present name.
constexpr Flag aegosexual_flag{
    .shortname = "aegosexual",
    .name = "The Aegosexual Pride Flag, formerly called the Autochorissexual Pride Flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "aego|autochorissexual|autochoris",
    .commands = aegosexual_flag_commands.data(),
};

// No ground: the eight shapes are the whole flag. The first triangle reaches past the
// right edge (x = 649) and is clipped there.
constexpr auto disability_pride_flag_commands = CommandList(
    GraphicsCommand(Triangle, POINT(196, 0), POINT(649, 0), POINT(639, 333), RGB(0x58, 0x58, 0x58)),
    GraphicsCommand(Quad, POINT(116, 0), POINT(195, 0), POINT(639, 334), POINT(639, 394), RGB(0x3A, 0xAF, 0x7D)),
    GraphicsCommand(Quad, POINT(33, 0), POINT(115, 0), POINT(639, 395), POINT(639, 456), RGB(0x7A, 0xC1, 0xE0)),
    GraphicsCommand(Quad, POINT(0, 38), POINT(0, 0), POINT(32, 0), POINT(639, 457), RGB(0xE9, 0xE9, 0xE9)),
    GraphicsCommand(Quad, POINT(0, 38), POINT(639, 457), POINT(639, 479), POINT(588, 479), RGB(0xE9, 0xE9, 0xE9)),
    GraphicsCommand(Quad, POINT(0, 99), POINT(0, 39), POINT(587, 479), POINT(507, 479), RGB(0xEE, 0xDF, 0x77)),
    GraphicsCommand(Quad, POINT(0, 159), POINT(0, 98), POINT(506, 479), POINT(430, 479), RGB(0xCF, 0x72, 0x80)),
    GraphicsCommand(Triangle, POINT(0, 160), POINT(429, 479), POINT(0, 479), RGB(0x58, 0x58, 0x58))
);
// The one flag of the module with LAYOUT_LEFT. The broad triangle in the lower left corner is a
// single grey, while the coloured diagonals cross the centre of the screen.
constexpr Flag disability_pride_flag{
    .shortname = "disability",
    .name = "The Disability Pride Flag",
    .credit = "Designed in 2019 by Ann Magill, who revised it in 2021",
    .aliases = "disabled",
    .commands = disability_pride_flag_commands.data(),
    .text_size = 3,
    .text_layout = LAYOUT_LEFT,
};

// 13 colours and a grey title: 15 palette slots with black, the most of any vector flag.
// The white arms start off screen at x = -31.
constexpr auto progressive_intersex_pride_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xD8, 0x00, 0x13), RGB(0xEC, 0x75, 0x14), RGB(0xEB, 0xE3, 0x1D), RGB(0x67, 0xAE, 0x20),
        RGB(0x22, 0x43, 0x93), RGB(0x59, 0x11, 0x6D),
    }),
    GraphicsCommand(Quad, POINT(153, 0), POINT(199, 0), POINT(421, 240), POINT(374, 240), RGB(0x16, 0x16, 0x15)),
    GraphicsCommand(Quad, POINT(374, 240), POINT(421, 240), POINT(199, 480), POINT(152, 480), RGB(0x16, 0x16, 0x15)),
    GraphicsCommand(Quad, POINT(107, 0), POINT(153, 0), POINT(374, 240), POINT(328, 240), RGB(0x81, 0x43, 0x12)),
    GraphicsCommand(Quad, POINT(328, 240), POINT(374, 240), POINT(153, 480), POINT(107, 480), RGB(0x81, 0x43, 0x12)),
    GraphicsCommand(Quad, POINT(60, 0), POINT(107, 0), POINT(328, 240), POINT(282, 240), RGB(0x6B, 0xC1, 0xDF)),
    GraphicsCommand(Quad, POINT(328, 240), POINT(282, 240), POINT(60, 480), POINT(107, 480), RGB(0x6B, 0xC1, 0xDF)),
    GraphicsCommand(Quad, POINT(15, 0), POINT(60, 0), POINT(282, 240), POINT(236, 240), RGB(0xEF, 0x9B, 0xBC)),
    GraphicsCommand(Quad, POINT(282, 240), POINT(236, 240), POINT(15, 480), POINT(60, 480), RGB(0xEF, 0x9B, 0xBC)),
    GraphicsCommand(Quad, POINT(-31, 0), POINT(15, 0), POINT(236, 240), POINT(190, 240), RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Quad, POINT(-31, 480), POINT(15, 480), POINT(236, 240), POINT(190, 240), RGB(0xFF, 0xFF, 0xFF)),
    // The yellow hoist shares the white chevron's inner edges, so the two meet without a seam.
    GraphicsCommand(Triangle, POINT(-31, 0), POINT(190, 240), POINT(-31, 480), RGB(0xFC, 0xD2, 0x15)),
    GraphicsCommand(Ellipse, POINT(70, 240), 57, 57, RGB(0x52, 0x20, 0x78)),
    GraphicsCommand(Ellipse, POINT(70, 240), 45, 45, RGB(0xFC, 0xD2, 0x15))
);
// The grey title counts as a colour because no command uses it; a black one would save a slot. One
// further colour would still pass the limit of 16 but would take slot 15, the one that the centre
// band of the canada flag displays and that vector flags leave alone.
constexpr Flag progressive_intersex_pride_flag{
    .shortname = "inclusive-progress",
    .name = "The Intersex-Inclusive (Progress) Pride Flag",
    .credit = "Designed in 2021 by Valentino Vecchietti",
    .aliases = "progress2022|progressive2022|progress-inclusive",
    .commands = progressive_intersex_pride_flag_commands.data(),
    .text_color = RGB(0x80, 0x80, 0x80),
    .text_size = 3,
};

// A heart lying on its side, with its point at the right, (230, 159), and its two lobes at the
// left. The point is level with the tip of the white area at (318, 159), so a vertical move of
// either one must include the other.
constexpr int16_t polygon_poly_heart[] = {
    230, 159, 143, 245, 122, 253, 104, 252, 85, 244, 69, 229, 62, 212, 62, 192,
    65, 180, 69, 172, 79, 159, 67, 144, 62, 128, 62, 109, 71, 88, 88, 72,
    111, 65, 127, 67, 140, 73, 148, 78,
    kPointListEnd, kPointListEnd,
};

// The white quad ends at (318, 159), where the first band meets the second at row 160, and not at
// mid-height. Its lower side is therefore longer than its upper one. The heart lies wholly inside
// the white and has to be drawn after it.
constexpr auto tricolor_polyamory_pride_flag_commands = CommandList(
    HorizontalBands({RGB(0x00, 0x9F, 0xE3), RGB(0xE4, 0x00, 0x50), RGB(0x34, 0x0C, 0x46)}),
    GraphicsCommand(Quad, POINT(0, 0), POINT(159, 0), POINT(318, 159), POINT(0, 479), RGB(0xFF, 0xFF, 0xFF)),
    GraphicsCommand(Polygon, polygon_poly_heart, RGB(0xFC, 0xBF, 0x00))
);
constexpr Flag tricolor_polyamory_pride_flag{
    .shortname = "tricolor-polyamory",
    .name = "The tricolor polyamory pride flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "tricolor-poly|tarnquist",
    .commands = tricolor_polyamory_pride_flag_commands.data(),
};

// The bands have heights of 101, 118, 43, 117 and 101 rows, together 480, so HorizontalBands
// cannot be used. LEFT and RIGHT take a row, and each band starts at the row where the previous
// one ends; as the far corner is excluded, they meet without gap or overlap. The larger disc has
// the light grey of the middle band and merges with it, and the dark disc painted over it leaves a
// ring.
constexpr auto voidpunk_pride_flag_commands = CommandList(
    GraphicsCommand(Rectangle, LEFT(0), RIGHT(101), RGB(0x37, 0x2E, 0x49)),
    GraphicsCommand(Rectangle, LEFT(101), RIGHT(219), RGB(0x9E, 0x74, 0xB6)),
    GraphicsCommand(Rectangle, LEFT(219), RIGHT(262), RGB(0xE9, 0xE9, 0xE9)),
    GraphicsCommand(Rectangle, LEFT(262), RIGHT(379), RGB(0x51, 0xAC, 0x56)),
    GraphicsCommand(Rectangle, LEFT(379), RIGHT(480), RGB(0x20, 0x45, 0x2C)),
    GraphicsCommand(Ellipse, POINT(320, 240), 103, 103, RGB(0xE9, 0xE9, 0xE9)),
    GraphicsCommand(Ellipse, POINT(320, 240), 72, 72, RGB(0x1B, 0x17, 0x1E))
);
constexpr Flag voidpunk_pride_flag{
    .shortname = "voidpunk",
    .name = "The voidpunk pride flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "void-punk",
    .commands = voidpunk_pride_flag_commands.data(),
};

// Symmetrical around the white band, with four colours in seven bands. They are all light and
// close together, so an entry typed wrongly is easier to find by checking the symmetry than by
// eye.
constexpr auto pangender_pride_flag_commands = CommandList(
    HorizontalBands({
        RGB(0xFF, 0xF7, 0x98), RGB(0xFF, 0xDD, 0xCD), RGB(0xFF, 0xEB, 0xFB), RGB(0xFF, 0xFF, 0xFF),
        RGB(0xFF, 0xEB, 0xFB), RGB(0xFF, 0xDD, 0xCD), RGB(0xFF, 0xF7, 0x98),
    })
);
// Every band of this flag is pale, so the title is set to black to stand out from the ground.
constexpr Flag pangender_pride_flag{
    .shortname = "pangender",
    .name = "The Pangender pride flag",
    .credit = kDesignerAndYearUnknown,
    .commands = pangender_pride_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// Five upright bands of 128 columns each. The ring is a red disc with a smaller one over it, and
// that inner disc repeats the colour of the third band, 0xFDFFFF, so the inside of the ring and
// the band look continuous. Changing the band's colour means changing the disc as well.
constexpr auto objectum_pride_flag_commands = CommandList(
    VerticalBands({
        RGB(0x6A, 0x9F, 0xB6), RGB(0xD9, 0xD9, 0xD9), RGB(0xFD, 0xFF, 0xFF), RGB(0xFD, 0xFF, 0x9B),
        RGB(0xB4, 0x99, 0xC2),
    }),
    GraphicsCommand(Ellipse, POINT(320, 240), 136, 136, RGB(0xE3, 0x00, 0x00)),
    GraphicsCommand(Ellipse, POINT(320, 240), 122, 122, RGB(0xFD, 0xFF, 0xFF))
);
constexpr Flag objectum_pride_flag{
    .shortname = "objectum",
    .name = "The Objectum pride flag",
    .credit = "The creator/date of this flag is unknown",
    .aliases = "objectum-sexuality",
    .commands = objectum_pride_flag_commands.data(),
    .text_color = RGB(0x00, 0x00, 0x00),
};

// Violet, green, beige, green, violet: symmetrical, five bands of 96 rows from three colours.
constexpr auto ps_slash_2_pride_flag_commands = CommandList(
    HorizontalBands({
        RGB(0x93, 0x8C, 0xF3), RGB(0x00, 0xD7, 0x8E), RGB(0xD5, 0xCF, 0xC3), RGB(0x00, 0xD7, 0x8E),
        RGB(0x93, 0x8C, 0xF3),
    })
);
// The key contains a slash, which is an ordinary byte for the ordering; "ps" places it after every
// "pr" key and before "rainbow1979". Two of the aliases give the name without the slash.
constexpr Flag ps_slash_2_pride_flag{
    .shortname = "ps/2",
    .name = "The PS/2 Pride Flag",
    .credit = kDesignerAndYearUnknown,
    .aliases = "ps2|ps-slash-2|ibm",
    .commands = ps_slash_2_pride_flag_commands.data(),
};

}  // namespace

// Every flag, in ascending byte order of key; the declaration in catalogue/catalogue.h gives
// it external linkage.
constexpr const Flag* PRIDE_FLAGS[kFlagCount + 1] = {
    &abrosexual_flag,
    &aegosexual_flag,
    &agender_flag,
    &androgyne_flag,
    &aroace_flag,
    &aromantic_flag,
    &asexual_flag,
    &autistic_pride_flag,
    &bear_flag,
    &bigender_flag,
    &bisexual_flag,
    &canada_pride_flag,
    &crab_pride_flag,
    &demiboy_flag,
    &demigirl_flag,
    &demiromantic_flag,
    &demisexual_flag,
    &disability_pride_flag,
    &femme_lesbian_flag,
    &five_stripe_gay_men_flag,
    &five_stripe_lesbian_flag,
    &gay_brazil_flag,
    &gay_flag_of_south_africa,
    &gay_men_flag,
    &genderfluid_flag,
    &genderflux_flag,
    &genderqueer_flag,
    &greysexual_flag,
    &progressive_intersex_pride_flag,
    &intersex_flag,
    &jewish_pride_flag,
    &labrys_flag,
    &leather_flag,
    &lipstick_lesbian_flag,
    &lipstick_lesbian_colors_flag,
    &littleender_flag,
    &morvathe_lesbian_flag,
    &nadrosk_lesbian_flag,
    &neutrois_flag,
    &nonbinary_flag,
    &objectum_pride_flag,
    &omnisexual_flag,
    &original_rainbow_flag,
    &pangender_pride_flag,
    &pansexual_flag,
    &philadelphia_pride_flag,
    &pink_union_jack_flag,
    &polyamory_flag,
    &polysexual_flag,
    &proculsexual_flag,
    &progressive_flag,
    &ps_slash_2_pride_flag,
    &rainbow_flag,
    &rubber_pride_flag,
    &rywenna_lesbian_flag,
    &seven_stripe_rainbow_flag,
    &trains_flag,
    &trans_pride,
    &trans_crab_flag,
    &tricolor_polyamory_pride_flag,
    &voidpunk_pride_flag,
    nullptr,
};

// The table is passed as a template argument, so the check runs in the compiler and a wrongly
// placed or duplicate entry stops the build. kFlagCount leaves out the closing nullptr. A new
// entry without a higher kFlagCount has too many initialisers; a higher count without an entry
// leaves an extra null pointer at the end. Only the table is handed over, so a flag that is
// defined but not listed goes unnoticed here. Example of the order: "trains" precedes "trans",
// since i is less than n.
static_assert(catalogue_checks::TableIsSound<PRIDE_FLAGS, kFlagCount>());
