// The flag catalogue as the program reads it through PRIDE_FLAGS: every row of the table
// (key, title, aliases, title settings, credit), the shapes of every command list, the
// point count of every point-list command, the band grid and the palette slots that
// showing a flag takes. Matching and printing are tested with the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/checks.h"
#include "catalogue/crabs.h"
#include "catalogue/flagbrzl.h"
#include "catalogue/catalogue.h"
#include "flags/flags.h"

namespace {

namespace checks = catalogue_checks;

constexpr RGBCOLOR kWhite{255, 255, 255};
constexpr RGBCOLOR kBlack{0, 0, 0};

// Marks a credit that must be one line naming the designer and year, worded freely.
constexpr const char* kDesignerLine = "(a one-line designer credit)";
constexpr const char* kNoCredit = nullptr;

const Flag* FindFlag(std::string_view key) {
    for (int i = 0; PRIDE_FLAGS[i] != nullptr; ++i) {
        if (key == PRIDE_FLAGS[i]->shortname) return PRIDE_FLAGS[i];
    }
    ADD_FAILURE() << "no flag with the key " << key;
    return nullptr;
}

bool IsPictureOrBrazil(const Flag* flag) {
    return flag == &crab_pride_flag || flag == &trans_crab_flag || flag == &autistic_pride_flag ||
           flag == &gay_brazil_flag;
}

std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

std::string Hex(RGBCOLOR c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// ---- The catalogue table, row by row ----

struct CatalogueRow {
    const char* key;
    const char* title;
    const char* aliases;  // as stored, joined by '|'
    RGBCOLOR text_color;
    int16_t text_size;
    TextLayout text_layout;
    const char* credit;  // the exact text, kDesignerLine or kNoCredit
};

const CatalogueRow kCatalogue[] = {
    {"abrosexual", "The Abrosexual Pride Flag",
     "abro", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"aegosexual", "The Aegosexual Pride Flag, formerly called the Autochorissexual Pride Flag",
     "aego|autochorissexual|autochoris", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"agender", "The Agender pride flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"androgyne", "The Androgyne flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"aroace", "The Aroace Pride Flag",
     "acearo|arosexual", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"aromantic", "The Aromantic Pride Flag",
     "aro", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"asexual", "The Asexual Pride Flag",
     "ace", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"autistic", "The Autistic Pride Flag",
     "autism|autism-pride|autistic-pride", RGBCOLOR(248, 243, 234), 4, LAYOUT_CENTER, kDesignerLine},
    {"bear", "The Bear Pride Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kNoCredit},
    {"bigender", "The Bigender flag. Modified from the original to be easier to print",
     nullptr, kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"bisexual", "The Bisexual Pride Flag",
     "bi", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"canada", "The Canada Pride Flag",
     nullptr, kBlack, 4, LAYOUT_CENTER, kNoCredit},
    {"crab-pride", "The Cool Crab Pride Flag",
     "crab|crabs|gay-crabs", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"demiboy", "The Demiboy/Demiman Pride flag",
     "demiman|demiguy", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"demigirl", "The Demigirl/Demiwoman Pride flag",
     "demiwoman", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"demiromantic", "The Demiromantic pride flag",
     nullptr, kBlack, 4, LAYOUT_CENTER, kNoCredit},
    {"demisexual", "The Demisexual pride flag",
     nullptr, kBlack, 4, LAYOUT_CENTER, kNoCredit},
    {"disability", "The Disability Pride Flag",
     "disabled", kWhite, 3, LAYOUT_LEFT, kDesignerLine},
    {"femme-lesbian", "A Femme Lesbian Pride Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"five-stripe-gay-men", "A 5-stripe modified version of the hollowvex flag",
     "toothpaste5", kWhite, 2, LAYOUT_CENTER, kNoCredit},
    {"five-stripe-lesbian", "A 5-stripe version of the rywenna flag",
     "lesbian5|lesbian", kWhite, 3, LAYOUT_CENTER, kDesignerLine},
    {"gay-brazil-flag", "The Gay flag of Brazil",
     "rainbow-brazil|brazil", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"gay-flag-of-south-africa", "The gay flag of South Africa",
     "south-africa|sa", kWhite, 3, LAYOUT_RIGHT, kDesignerLine},
    {"gay-men", "A pride flag for Gay men",
     "toothpaste", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"genderfluid", "The Genderfluid Pride Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kNoCredit},
    {"genderflux", "The Genderflux Pride Flag",
     "flux", kBlack, 4, LAYOUT_CENTER, kDesignerLine},
    {"genderqueer", "The Genderqueer Pride Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"greysexual", "The Greysexual Pride Flag",
     "graysexual|grey-asexual|gray-asexual|grey|gray", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"inclusive-progress", "The Intersex-Inclusive (Progress) Pride Flag",
     "progress2022|progressive2022|progress-inclusive", RGBCOLOR(0x80, 0x80, 0x80), 3, LAYOUT_CENTER, kDesignerLine},
    {"intersex", "The Intersex Pride Flag",
     nullptr, kBlack, 4, LAYOUT_CENTER, kNoCredit},
    {"jewish", "The Jewish Pride Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kNoCredit},
    {"labrys-lesbian",
     "The Labrys lesbian Flag: Designed for a special edition of the Palm Springs Gay and Lesbian Times",
     nullptr, kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"leather", "The Leather Pride Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kNoCredit},
    {"lipstick-lesbian", "The Lipstick Lesbian pride flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kNoCredit},
    {"lipstick-lesbian-colors-lesbian", "A Lesbian Pride Flag using the Lipstick Lesbian flag colors",
     "lipstick-lesbian-colors", kWhite, 2, LAYOUT_CENTER, kDesignerLine},
    {"littleender", "The Littleender Pride Flag: A joke on the Bigender Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"morvathe-lesbian", "A Lesbian Pride Flag",
     "morvathe", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"nadrosk-lesbian", "A revised version of the morvathe Lesbian flag",
     "nadrosk", kWhite, 3, LAYOUT_CENTER, kDesignerLine},
    {"neutrois", "The Neutrois Pride Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kNoCredit},
    {"non-binary", "The Non-binary Pride Flag",
     "nb|nonbinary", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"objectum", "The Objectum pride flag",
     "objectum-sexuality", kBlack, 4, LAYOUT_CENTER, "The creator/date of this flag is unknown"},
    {"omnisexual", "The Omnisexual Pride Flag",
     "omni", kWhite, 4, LAYOUT_CENTER, kNoCredit},
    {"original-rainbow", "The Original Rainbow Pride flag",
     "original-gay", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"pangender", "The Pangender pride flag",
     nullptr, kBlack, 4, LAYOUT_CENTER, kDesignerLine},
    {"pansexual", "The Pansexual Pride Flag",
     "pan", kWhite, 4, LAYOUT_CENTER, "Designed in 2010 by an unknown person"},
    {"philadelphia-pride-flag", "Adds black & brown to the rainbow flag for POC",
     "philadelphia|philly", kWhite, 3, LAYOUT_CENTER, "Designed in Philadelphia for the 2017 Pride Kick-Off"},
    {"pink-union-jack", "A pink variant on the Union Jack flag",
     "pink-jack", kBlack, 4, LAYOUT_CENTER, kDesignerLine},
    {"polyamory", "The Polyamory Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"polysexual", "The Polysexual Pride Flag",
     nullptr, kWhite, 4, LAYOUT_CENTER, kNoCredit},
    {"proculsexual", "The Proculsexual Pride Flag",
     "procul", kBlack, 4, LAYOUT_CENTER, kDesignerLine},
    {"progress", "The Progress Pride Flag",
     "progressive|progress2018|progressive2018", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"ps/2", "The PS/2 Pride Flag",
     "ps2|ps-slash-2|ibm", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"rainbow1979", "The Rainbow Pride flag (1979 edition)",
     "gay|rainbow", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"rubber-pride", "The Rubber Pride flag",
     "rubber", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"rywenna-lesbian", "A Lesbian Pride Flag, chosen by the corvanelle plumrook",
     "corvanelle|rywenna", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"seven-stripe-rainbow", "The Rainbow Pride flag (7-stripe version)",
     "gay7|rainbow7", kWhite, 3, LAYOUT_CENTER, kDesignerLine},
    {"trains", "The Trains Pride flag: actually a painting called 'Train Landscape'",
     nullptr, kBlack, 4, LAYOUT_CENTER, kDesignerLine},
    {"trans", "The Trans Pride Flag",
     "transgender|transsexual", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"trans-crab", "The Cool Crab Trans Flag",
     "transcrab", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"tricolor-polyamory", "The tricolor polyamory pride flag",
     "tricolor-poly|tarnquist", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
    {"voidpunk", "The voidpunk pride flag",
     "void-punk", kWhite, 4, LAYOUT_CENTER, kDesignerLine},
};

TEST(CatalogueTable, HoldsSixtyOneFlagsThenANullPointer) {
    ASSERT_EQ(std::size(kCatalogue), static_cast<std::size_t>(kFlagCount));
    for (int i = 0; i < kFlagCount; ++i) EXPECT_NE(PRIDE_FLAGS[i], nullptr) << "position " << i + 1;
    EXPECT_EQ(PRIDE_FLAGS[kFlagCount], nullptr);
}

TEST(CatalogueTable, EveryRowHasItsKeyTitleAliasesAndTextSettings) {
    for (int i = 0; i < kFlagCount; ++i) {
        const CatalogueRow& row = kCatalogue[i];
        const Flag& flag = *PRIDE_FLAGS[i];
        SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + ", " + row.key);
        EXPECT_STREQ(flag.shortname, row.key);
        EXPECT_STREQ(flag.name, row.title);
        EXPECT_EQ(Text(flag.aliases), Text(row.aliases));
        EXPECT_EQ(Hex(flag.text_color), Hex(row.text_color));
        EXPECT_EQ(flag.text_size, row.text_size);
        EXPECT_EQ(flag.text_layout, row.text_layout);
    }
}

TEST(CatalogueTable, EveryRowHasItsCredit) {
    for (int i = 0; i < kFlagCount; ++i) {
        const CatalogueRow& row = kCatalogue[i];
        const char* credit = PRIDE_FLAGS[i]->credit;
        SCOPED_TRACE(row.key);
        if (row.credit == kNoCredit) {
            EXPECT_EQ(credit, nullptr) << credit;
        } else if (row.credit == kDesignerLine) {
            ASSERT_NE(credit, nullptr);
            EXPECT_GT(std::strlen(credit), 10u) << credit;
            EXPECT_LE(std::strlen(credit), 199u) << credit;
            EXPECT_EQ(std::strchr(credit, '\n'), nullptr) << credit;
        } else {
            EXPECT_STREQ(credit, row.credit);
        }
    }
}

TEST(CatalogueTable, PictureFlagsAndBrazilStandAtTheirKeysPlaces) {
    EXPECT_EQ(PRIDE_FLAGS[8 - 1], &autistic_pride_flag);
    EXPECT_EQ(PRIDE_FLAGS[13 - 1], &crab_pride_flag);
    EXPECT_EQ(PRIDE_FLAGS[22 - 1], &gay_brazil_flag);
    EXPECT_EQ(PRIDE_FLAGS[59 - 1], &trans_crab_flag);
    EXPECT_STREQ(PRIDE_FLAGS[0]->shortname, "abrosexual");
    EXPECT_STREQ(PRIDE_FLAGS[kFlagCount - 1]->shortname, "voidpunk");
}

TEST(CatalogueTable, EachFlagObjectIsListedOnce) {
    const std::set<const Flag*> seen(std::begin(PRIDE_FLAGS), std::begin(PRIDE_FLAGS) + kFlagCount);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kFlagCount));
}

TEST(CatalogueTable, BothCrabFlagsShareOneCreditText) {
    EXPECT_EQ(crab_pride_flag.credit, trans_crab_flag.credit);
}

TEST(CatalogueTable, CountsOfNamesAndNullFields) {
    int aliases = 0, without_aliases = 0, flagdefs_without_credit = 0;
    std::size_t longest_alias_text = 0, longest_title = 0;
    std::string longest_alias_key, longest_title_key;
    for (int i = 0; i < kFlagCount; ++i) {
        const Flag& flag = *PRIDE_FLAGS[i];
        aliases += checks::AliasCount(flag);
        without_aliases += flag.aliases == nullptr;
        flagdefs_without_credit += !IsPictureOrBrazil(&flag) && flag.credit == nullptr;
        if (flag.aliases != nullptr && std::strlen(flag.aliases) > longest_alias_text) {
            longest_alias_text = std::strlen(flag.aliases);
            longest_alias_key = flag.shortname;
        }
        if (std::strlen(flag.name) > longest_title) {
            longest_title = std::strlen(flag.name);
            longest_title_key = flag.shortname;
        }
    }
    EXPECT_EQ(aliases, 68);
    EXPECT_EQ(without_aliases, 21);
    EXPECT_EQ(flagdefs_without_credit, 13);
    EXPECT_EQ(longest_alias_text, 47u);
    EXPECT_EQ(longest_alias_key, "inclusive-progress");
    EXPECT_EQ(longest_title, 97u);
    EXPECT_EQ(longest_title_key, "labrys-lesbian");
}

// ---- Command lists ----

char ShapeLetter(SHAPE_TYPE shape) {
    switch (shape) {
        case Rectangle: return 'R';
        case Triangle: return 'T';
        case Quad: return 'Q';
        case Ellipse: return 'E';
        case Polygon: return 'P';
        case PolygonOutline: return 'O';
        case ThickPolygonOutline: return 'W';
        case Lines: return 'I';
        case ThickLines: return 'L';
        case Star: return 'S';
        case VGAPlane: return 'V';
        case Palette: return 'C';
        case None: return 'N';
        case EndCommandList: return '.';
    }
    return '?';
}

// The kinds of a list's commands before its terminator, as runs: "R6 Q8 T1" is six
// Rectangles, eight Quads and a Triangle; C is a Palette load, V a VGAPlane.
std::string ShapeRuns(const GraphicsCommand* commands) {
    std::string runs;
    for (int i = 0; i < kMaxCommands && commands[i].shape != EndCommandList;) {
        const SHAPE_TYPE shape = commands[i].shape;
        int length = 0;
        while (i < kMaxCommands && commands[i].shape == shape) ++i, ++length;
        if (!runs.empty()) runs += ' ';
        runs += ShapeLetter(shape);
        runs += std::to_string(length);
    }
    return runs;
}

struct ShapeRow {
    const char* key;
    const char* runs;
};

const ShapeRow kShapes[] = {
    {"abrosexual", "R5"},
    {"aegosexual", "R4 Q3 T1"},
    {"agender", "R7"},
    {"androgyne", "R3"},
    {"aroace", "R5"},
    {"aromantic", "R5"},
    {"asexual", "R4"},
    {"bear", "R7 P6"},
    {"bigender", "R7"},
    {"bisexual", "R5"},
    {"canada", "R7 P1"},
    {"demiboy", "R7"},
    {"demigirl", "R7"},
    {"demiromantic", "R5 T1"},
    {"demisexual", "R5 T1"},
    {"disability", "T1 Q6 T1"},
    {"femme-lesbian", "R4"},
    {"five-stripe-gay-men", "R5"},
    {"five-stripe-lesbian", "R5"},
    {"gay-flag-of-south-africa", "R6 P3"},
    {"gay-men", "R7"},
    {"genderfluid", "R5"},
    {"genderflux", "R6"},
    {"genderqueer", "R3"},
    {"greysexual", "R5"},
    {"inclusive-progress", "R6 Q10 T1 E2"},
    {"intersex", "R1 E2"},
    {"jewish", "R6 P6"},
    {"labrys-lesbian", "R1 T1 P1"},
    {"leather", "R9 P1"},
    {"lipstick-lesbian", "R7 P2 O2"},
    {"lipstick-lesbian-colors-lesbian", "R7"},
    {"littleender", "R7"},
    {"morvathe-lesbian", "R4"},
    {"nadrosk-lesbian", "R4"},
    {"neutrois", "R3"},
    {"non-binary", "R4"},
    {"objectum", "R5 E2"},
    {"omnisexual", "R5"},
    {"original-rainbow", "R8"},
    {"pangender", "R7"},
    {"pansexual", "R3"},
    {"philadelphia-pride-flag", "R8"},
    {"pink-union-jack", "R3 Q4 T8"},
    {"polyamory", "R3 P1"},
    {"polysexual", "R3"},
    {"proculsexual", "R5"},
    {"progress", "R6 Q8 T1"},
    {"ps/2", "R5"},
    {"rainbow1979", "R6"},
    {"rubber-pride", "R1 P5"},
    {"rywenna-lesbian", "R7"},
    {"seven-stripe-rainbow", "R7"},
    {"trains", "R3"},
    {"trans", "R5"},
    {"tricolor-polyamory", "R3 Q1 P1"},
    {"voidpunk", "R5 E2"},
    {"gay-brazil-flag", "R6 Q1 E1 P1 L18 S28"},
    {"autistic", "C16 V4"},
    {"crab-pride", "C16 V4"},
    {"trans-crab", "C16 V4"},
};

TEST(CommandLists, EveryFlagDrawsItsShapesInOrder) {
    ASSERT_EQ(std::size(kShapes), static_cast<std::size_t>(kFlagCount));
    for (const ShapeRow& row : kShapes) {
        const Flag* flag = FindFlag(row.key);
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(ShapeRuns(flag->commands), row.runs) << row.key;
    }
}

TEST(CommandLists, FlagdefsHoldsExactlyItsCommandsAndTerminators) {
    int drawing = 0, terminators = 0, largest = 0, smallest = kMaxCommands;
    std::string largest_key;
    for (int i = 0; i < kFlagCount; ++i) {
        const Flag& flag = *PRIDE_FLAGS[i];
        if (IsPictureOrBrazil(&flag)) continue;
        const int length = CountCommands(flag.commands);
        ASSERT_GT(length, 0) << flag.shortname;
        drawing += length - 1;
        ++terminators;
        if (length > largest) {
            largest = length;
            largest_key = flag.shortname;
        }
        smallest = std::min(smallest, length);
    }
    EXPECT_EQ(drawing, 371);
    EXPECT_EQ(terminators, 57);
    EXPECT_EQ(largest, 20);
    EXPECT_EQ(largest_key, "inclusive-progress");
    EXPECT_EQ(smallest, 4);
}

TEST(CommandLists, BrazilHasTheLongestListOfTheCatalogue) {
    EXPECT_EQ(CountCommands(gay_brazil_flag.commands), 56);
    EXPECT_EQ(std::size(gay_brazil_flag_commands), 56u);
    for (int i = 0; i < kFlagCount; ++i) {
        if (PRIDE_FLAGS[i] == &gay_brazil_flag) continue;
        EXPECT_LT(CountCommands(PRIDE_FLAGS[i]->commands), 56) << PRIDE_FLAGS[i]->shortname;
    }
}

// ---- Point lists ----

struct PointListRow {
    const char* key;
    int command;  // 0-based index in the flag's list
    int16_t points;
    Point2D first;
};

const PointListRow kPointLists[] = {
    {"bear", 7, 10, {82, 239}},
    {"bear", 8, 10, {70, 181}},
    {"bear", 9, 10, {74, 112}},
    {"bear", 10, 12, {116, 80}},
    {"bear", 11, 12, {177, 106}},
    {"bear", 12, 26, {112, 241}},
    {"canada", 7, 41, {314, 407}},
    {"gay-brazil-flag", 8, 21, {182, 222}},  // the band
    {"gay-brazil-flag", 9, 8, {232, 204}},   // the motto, ORDEM E PROGRESSO
    {"gay-brazil-flag", 10, 8, {241, 203}},
    {"gay-brazil-flag", 11, 7, {255, 202}},
    {"gay-brazil-flag", 12, 4, {274, 200}},
    {"gay-brazil-flag", 13, 2, {273, 194}},
    {"gay-brazil-flag", 14, 5, {278, 199}},
    {"gay-brazil-flag", 15, 4, {306, 200}},
    {"gay-brazil-flag", 16, 2, {306, 194}},
    {"gay-brazil-flag", 17, 6, {315, 201}},
    {"gay-brazil-flag", 18, 8, {327, 203}},
    {"gay-brazil-flag", 19, 8, {344, 207}},
    {"gay-brazil-flag", 20, 9, {360, 205}},
    {"gay-brazil-flag", 21, 8, {366, 214}},
    {"gay-brazil-flag", 22, 4, {386, 223}},
    {"gay-brazil-flag", 23, 2, {388, 216}},
    {"gay-brazil-flag", 24, 9, {390, 222}},
    {"gay-brazil-flag", 25, 10, {400, 229}},
    {"gay-brazil-flag", 26, 10, {414, 242}},
    {"gay-flag-of-south-africa", 6, 6, {192, 240}},
    {"gay-flag-of-south-africa", 7, 6, {77, 0}},
    {"gay-flag-of-south-africa", 8, 6, {75, 480}},
    {"jewish", 6, 4, {232, 292}},
    {"jewish", 7, 4, {232, 292}},
    {"jewish", 8, 4, {319, 135}},
    {"jewish", 9, 4, {319, 342}},
    {"jewish", 10, 4, {232, 188}},
    {"jewish", 11, 4, {319, 310}},
    {"labrys-lesbian", 2, 43, {308, 369}},
    {"leather", 9, 19, {207, 200}},  // polygon_heart
    {"lipstick-lesbian", 7, 124, {59, 169}},
    {"lipstick-lesbian", 8, 112, {229, 97}},
    {"lipstick-lesbian", 9, 124, {59, 169}},  // the outlines
    {"lipstick-lesbian", 10, 112, {229, 97}},
    {"polyamory", 3, 45, {289, 281}},
    {"rubber-pride", 1, 9, {0, 113}},
    {"rubber-pride", 2, 9, {315, 86}},
    {"rubber-pride", 3, 9, {0, 205}},
    {"rubber-pride", 4, 6, {0, 262}},
    {"rubber-pride", 5, 4, {388, 480}},
    {"tricolor-polyamory", 4, 20, {230, 159}},
};

bool UsesPointList(SHAPE_TYPE shape) {
    return shape == Polygon || shape == PolygonOutline || shape == ThickPolygonOutline || shape == Lines ||
           shape == ThickLines;
}

TEST(PointLists, EachCommandCountsItsListUpToTheTerminator) {
    for (const PointListRow& row : kPointLists) {
        const Flag* flag = FindFlag(row.key);
        ASSERT_NE(flag, nullptr);
        const GraphicsCommand& command = flag->commands[row.command];
        SCOPED_TRACE(std::string(row.key) + ", command " + std::to_string(row.command + 1));
        ASSERT_TRUE(UsesPointList(command.shape));
        ASSERT_NE(command.point_list, nullptr);
        EXPECT_EQ(command.point_count, row.points);
        EXPECT_EQ(command.point_list[0], row.first.x);
        EXPECT_EQ(command.point_list[1], row.first.y);
        EXPECT_EQ(command.point_list[2 * row.points], kPointListEnd);
        EXPECT_EQ(command.point_list[2 * row.points + 1], kPointListEnd);
    }
}

TEST(PointLists, TheTableCoversEveryPointListCommandOfTheCatalogue) {
    std::size_t in_catalogue = 0;
    for (int i = 0; i < kFlagCount; ++i) {
        for (const GraphicsCommand* c = PRIDE_FLAGS[i]->commands; c->shape != EndCommandList; ++c) {
            in_catalogue += UsesPointList(c->shape);
        }
    }
    EXPECT_EQ(in_catalogue, std::size(kPointLists));
}

TEST(PointLists, LipstickOutlinesTraceTheListsTheyFill) {
    const GraphicsCommand* commands = FindFlag("lipstick-lesbian")->commands;
    EXPECT_EQ(commands[9].point_list, commands[7].point_list);
    EXPECT_EQ(commands[10].point_list, commands[8].point_list);
    EXPECT_EQ(Hex(commands[9].color), "000000");
    EXPECT_EQ(Hex(commands[10].color), "000000");
}

TEST(PointLists, BrazilMottoIsEighteenGreenStrokesInLetterOrder) {
    const int16_t* const letters[] = {
        polygon_letter0,  polygon_letter1,  polygon_letter2,  polygon_letter3,  polygon_letter4,  polygon_letter5,
        polygon_letter6,  polygon_letter7,  polygon_letter8,  polygon_letter9,  polygon_letter10, polygon_letter11,
        polygon_letter12, polygon_letter13, polygon_letter14, polygon_letter15, polygon_letter16, polygon_letter17,
    };
    EXPECT_EQ(gay_brazil_flag_commands[8].point_list, polygon_brazil0);
    for (int k = 0; k < 18; ++k) {
        const GraphicsCommand& stroke = gay_brazil_flag_commands[9 + k];
        EXPECT_EQ(stroke.point_list, letters[k]) << "letter " << k;
        EXPECT_EQ(Hex(stroke.color), "00923F") << "letter " << k;
    }
}

// ---- Bands ----

// The colours of each stripe flag's bands, top to bottom (left to right for androgyne).
struct StripeRow {
    const char* key;
    const char* colours;
};

const StripeRow kStripes[] = {
    {"abrosexual", "75CA92 B2E4C5 FFFFFF E695B5 DA446C"},
    {"agender", "000000 B9B9B9 FFFFFF B8F483 FFFFFF B9B9B9 000000"},
    {"androgyne", "FE007F 9832FF 00B8E7"},
    {"aroace", "E28C00 ECCD00 FFFFFF 62AEDC 203856"},
    {"aromantic", "3DA542 A7D379 FFFFFF A9A9A9 000000"},
    {"asexual", "000000 A3A3A3 FFFFFF 800080"},
    {"bigender", "C479A2 EDA5CD D5C7E8 FFFFFF D5C7E8 9AC7E8 6D82D1"},
    {"bisexual", "D60270 D60270 734F96 0038A8 0038A8"},
    {"demiboy", "7F7F7F C4C4C4 9AD9EB FFFFFF 9AD9EB C4C4C4 7F7F7F"},
    {"demigirl", "7F7F7F C4C4C4 FFAEC9 FFFFFF FFAEC9 C4C4C4 7F7F7F"},
    {"femme-lesbian", "663399 CC99FF FFCCFF FF6699"},
    {"five-stripe-gay-men", "00A5D5 56B9FF FFFFFF 62D38F 02A342"},
    {"five-stripe-lesbian", "D52D00 FF9A56 FFFFFF D362A4 A30262"},
    {"gay-men", "078D70 26CEAA 99E8C2 FFFFFF 7BADE3 5049CB 3E1A78"},
    {"genderfluid", "FF75A2 F5F5F5 BE18D6 2C2C2C 333EBD"},
    {"genderflux", "F47695 F1A3B9 CECECE 7BE0F7 3ECDFA FEF48C"},
    {"genderqueer", "B57EDC FFFFFF 4A8123"},
    {"greysexual", "6E0070 D2D2D2 FFFFFF D2D2D2 6E0070"},
    {"lipstick-lesbian-colors-lesbian", "A40061 B75592 D063A6 EDEDEB E4ACCF C54E54 8A1E04"},
    {"littleender", "6D82D1 9AC7E8 D5C7E8 FFFFFF D5C7E8 EDA5CD C479A2"},
    {"morvathe-lesbian", "663399 FFCC33 66CC33 FF6699"},
    {"nadrosk-lesbian", "663399 FF6699 FFCC33 66CC33"},
    {"neutrois", "FFFFFF 3DA542 000000"},
    {"non-binary", "FCF434 FCFCFC 9C59D1 2C2C2C"},
    {"omnisexual", "FF9BCD FF53BE 260046 665EFF 8CA6FF"},
    {"original-rainbow", "FF69B4 FF0000 FF8E00 FFFF00 008E00 00C0C0 400098 8E008E"},
    {"pangender", "FFF798 FFDDCD FFEBFB FFFFFF FFEBFB FFDDCD FFF798"},
    {"pansexual", "FF218C FFD800 21B1FF"},
    {"philadelphia-pride-flag", "000000 784F17 E40303 FF8C00 E1ED00 008026 004DFF 750787"},
    {"polysexual", "F61CB9 07D569 1C92F6"},
    {"proculsexual", "D2D2D2 FF0000 D3B037 FF0000 D2D2D2"},
    {"ps/2", "938CF3 00D78E D5CFC3 00D78E 938CF3"},
    {"rainbow1979", "E40303 FF8C00 FFED03 008026 004DFF 750787"},
    {"rywenna-lesbian", "D52D00 EF7627 FF9A56 FFFFFF D162A4 B55690 A30262"},
    {"seven-stripe-rainbow", "FF0000 FF8E00 FFFF00 008E00 00C0C0 400098 8E008E"},
    {"trains", "A5D543 01B35D FEEE02"},
    {"trans", "5BCEFA F5A0C2 FFFFFF F5A0C2 5BCEFA"},
};

// The boundaries of N equal bands over `extent` pixels: i * extent / N, truncated.
std::vector<int> GridBoundaries(int bands, int extent) {
    std::vector<int> boundaries;
    for (int i = 0; i <= bands; ++i) boundaries.push_back(i * extent / bands);
    return boundaries;
}

TEST(Bands, StripeFlagsAreEqualBandsCoveringTheScreenInTheirColours) {
    ASSERT_EQ(std::size(kStripes), 37u);
    for (const StripeRow& row : kStripes) {
        const Flag* flag = FindFlag(row.key);
        ASSERT_NE(flag, nullptr);
        SCOPED_TRACE(row.key);
        const bool vertical = std::string_view(row.key) == "androgyne";
        const int bands = CountCommands(flag->commands) - 1;
        const std::vector<int> grid = GridBoundaries(bands, vertical ? kScreenColumns : kScreenRows);
        std::string colours;
        for (int k = 0; k < bands; ++k) {
            const GraphicsCommand& band = flag->commands[k];
            ASSERT_EQ(band.shape, Rectangle) << "band " << k;
            const Point2D from = band.points[0], to = band.points[1];
            const Point2D expected_from = vertical ? TOP(grid[k]) : LEFT(grid[k]);
            const Point2D expected_to = vertical ? BOTTOM(grid[k + 1]) : RIGHT(grid[k + 1]);
            EXPECT_EQ(from.x, expected_from.x) << "band " << k;
            EXPECT_EQ(from.y, expected_from.y) << "band " << k;
            EXPECT_EQ(to.x, expected_to.x) << "band " << k;
            EXPECT_EQ(to.y, expected_to.y) << "band " << k;
            if (k > 0) colours += ' ';
            colours += Hex(band.color);
        }
        EXPECT_EQ(colours, row.colours);
    }
}

TEST(Bands, SevenBandFlagsShareOneGridOfBoundaries) {
    const int kBoundaries[] = {0, 68, 137, 205, 274, 342, 411, 480};
    const char* const kSevenBandFlags[] = {
        "agender",   "bear",        "bigender",  "demiboy",         "demigirl",
        "gay-men",   "lipstick-lesbian",         "lipstick-lesbian-colors-lesbian",
        "littleender", "pangender", "rywenna-lesbian",              "seven-stripe-rainbow"};
    for (const char* key : kSevenBandFlags) {
        const Flag* flag = FindFlag(key);
        ASSERT_NE(flag, nullptr);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(flag->commands[k].points[0].y, kBoundaries[k]) << key << " band " << k;
            EXPECT_EQ(flag->commands[k].points[1].y, kBoundaries[k + 1]) << key << " band " << k;
        }
    }
}

TEST(Bands, RainbowGroundsAreTheSixBandsOfRainbow1979) {
    const GraphicsCommand* rainbow = FindFlag("rainbow1979")->commands;
    for (const char* key : {"progress", "canada", "jewish", "gay-flag-of-south-africa", "gay-brazil-flag"}) {
        const GraphicsCommand* commands = FindFlag(key)->commands;
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(std::string(key) + " band " + std::to_string(k));
            EXPECT_EQ(commands[k].shape, Rectangle);
            EXPECT_EQ(commands[k].points[0].x, 0);
            EXPECT_EQ(commands[k].points[0].y, 80 * k);
            EXPECT_EQ(commands[k].points[1].x, kScreenColumns);
            EXPECT_EQ(commands[k].points[1].y, 80 * k + 80);
            EXPECT_EQ(Hex(commands[k].color), Hex(rainbow[k].color));
        }
    }
}

// ---- Emblem flags ----

TEST(EmblemFlags, ShapesReachingPastTheEdgesKeepTheirPoints) {
    const GraphicsCommand& corner = FindFlag("disability")->commands[0];
    EXPECT_EQ(corner.shape, Triangle);
    EXPECT_EQ(corner.points[1].x, 649);
    EXPECT_EQ(corner.points[2].x, 639);
    EXPECT_EQ(corner.points[2].y, 333);
    const GraphicsCommand* progress = FindFlag("inclusive-progress")->commands;
    EXPECT_EQ(progress[14].points[0].x, -31);
    EXPECT_EQ(progress[15].points[0].x, -31);
    EXPECT_EQ(progress[15].points[0].y, 480);
    const GraphicsCommand& rubber_corner = FindFlag("rubber-pride")->commands[5];
    EXPECT_EQ(rubber_corner.point_list[7], 483);  // the last point, (429, 483)
}

TEST(EmblemFlags, DemiFlagsDifferOnlyInTheirMiddleBand) {
    const GraphicsCommand* sexual = FindFlag("demisexual")->commands;
    const GraphicsCommand* romantic = FindFlag("demiromantic")->commands;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("command " + std::to_string(k + 1));
        EXPECT_EQ(sexual[k].shape, romantic[k].shape);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(sexual[k].points[p].x, romantic[k].points[p].x);
            EXPECT_EQ(sexual[k].points[p].y, romantic[k].points[p].y);
        }
        if (k == 2) continue;
        EXPECT_EQ(Hex(sexual[k].color), Hex(romantic[k].color));
    }
    EXPECT_EQ(Hex(sexual[2].color), "6E0070");
    EXPECT_EQ(Hex(romantic[2].color), "3DA542");
    EXPECT_EQ(sexual[5].points[1].x, 243);
    EXPECT_EQ(sexual[5].points[2].y, kScreenRows);
}

TEST(EmblemFlags, RingsAreConcentricCirclesDrawnOuterFirst) {
    const struct {
        const char* key;
        int outer;  // index of the outer circle; the inner one follows
        int16_t x, y, outer_radius, inner_radius;
    } kRings[] = {
        {"inclusive-progress", 17, 70, 240, 57, 45},
        {"intersex", 1, 320, 240, 122, 87},
        {"objectum", 5, 320, 240, 136, 122},
        {"voidpunk", 5, 320, 240, 103, 72},
    };
    for (const auto& ring : kRings) {
        SCOPED_TRACE(ring.key);
        const GraphicsCommand* commands = FindFlag(ring.key)->commands;
        const GraphicsCommand& outer = commands[ring.outer];
        const GraphicsCommand& inner = commands[ring.outer + 1];
        ASSERT_EQ(outer.shape, Ellipse);
        ASSERT_EQ(inner.shape, Ellipse);
        for (const GraphicsCommand* circle : {&outer, &inner}) {
            EXPECT_EQ(circle->points[0].x, ring.x);
            EXPECT_EQ(circle->points[0].y, ring.y);
            EXPECT_EQ(circle->points[1].x, circle->points[1].y);
        }
        EXPECT_EQ(outer.points[1].x, ring.outer_radius);
        EXPECT_EQ(inner.points[1].x, ring.inner_radius);
        EXPECT_EQ(CountCommands(commands), ring.outer + 3);  // the ring is drawn last
    }
}

// ---- Palette slots, as the renderer hands them out (black first, the title last) ----

TEST(PaletteSlots, InclusiveProgressNeedsTheMostAndProgressComesNext) {
    int most_of_the_others = 0;
    for (int i = 0; i < kFlagCount; ++i) {
        const Flag& flag = *PRIDE_FLAGS[i];
        if (std::string_view(flag.shortname) == "inclusive-progress") continue;
        most_of_the_others = std::max(most_of_the_others, checks::PaletteSlotsNeeded(flag));
    }
    EXPECT_EQ(checks::PaletteSlotsNeeded(*FindFlag("inclusive-progress")), 15);
    EXPECT_EQ(checks::PaletteSlotsNeeded(*FindFlag("progress")), 11);
    EXPECT_EQ(most_of_the_others, 11);
}

TEST(PaletteSlots, FlagsThatShareOrSkipSlotsTakeWhatTheyShould) {
    const struct {
        const char* key;
        int slots;
    } kNeeds[] = {
        {"bisexual", 5},          // black, three band colours, the white title
        {"canada", 7},            // the magenta band takes none, the black title reuses slot 0
        {"gay-brazil-flag", 11},  // the stars and the title reuse the band's white
        {"intersex", 3},          // the ring's inner circle reuses the ground's yellow
        {"objectum", 7},          // and #FDFFFF the third band's
        {"crab-pride", 1},        // palette loads take no slot; the title finds slot 15
        {"trans-crab", 1},
        {"autistic", 1},
    };
    for (const auto& need : kNeeds) {
        EXPECT_EQ(checks::PaletteSlotsNeeded(*FindFlag(need.key)), need.slots) << need.key;
    }
}

TEST(PaletteSlots, CanadaCentreBandIsTheUnsetColour) {
    const GraphicsCommand& band = FindFlag("canada")->commands[6];
    EXPECT_EQ(band.shape, Rectangle);
    EXPECT_EQ(Hex(band.color), Hex(RGBCOLOR()));
    EXPECT_EQ(band.points[0].x, 160);
    EXPECT_EQ(band.points[0].y, 0);
    EXPECT_EQ(band.points[1].x, 480);
    EXPECT_EQ(band.points[1].y, kScreenRows);
}

TEST(PaletteSlots, PictureTitlesUseTheColourOfSlotFifteen) {
    for (const Flag* flag : {&crab_pride_flag, &trans_crab_flag, &autistic_pride_flag}) {
        const GraphicsCommand& slot15 = flag->commands[15];
        EXPECT_EQ(slot15.shape, Palette) << flag->shortname;
        EXPECT_EQ(slot15.points[0].x, 15) << flag->shortname;
        EXPECT_EQ(Hex(slot15.color), Hex(flag->text_color)) << flag->shortname;
    }
}

// ---- The gay flag of Brazil ----

TEST(Brazil, StarsAreWhiteInTheirThreeSizes) {
    constexpr int kFirstStar = 27, kStars = 28;
    int by_size[3] = {};
    for (int i = kFirstStar; i < kFirstStar + kStars; ++i) {
        const GraphicsCommand& star = gay_brazil_flag_commands[i];
        ASSERT_EQ(star.shape, Star) << "command " << i + 1;
        ASSERT_GE(star.points[1].x, 0);
        ASSERT_LE(star.points[1].x, 2);
        EXPECT_EQ(Hex(star.color), "FFFFFF");
        ++by_size[star.points[1].x];
    }
    EXPECT_EQ(by_size[0], 3);   // big
    EXPECT_EQ(by_size[1], 3);   // tiny
    EXPECT_EQ(by_size[2], 22);  // medium
    // The first star stands in the globe above the band; the list ends with (426, 289).
    EXPECT_EQ(gay_brazil_flag_commands[kFirstStar].points[0].x, 373);
    EXPECT_EQ(gay_brazil_flag_commands[kFirstStar].points[0].y, 179);
    EXPECT_EQ(gay_brazil_flag_commands[kFirstStar + kStars - 1].points[0].x, 426);
    EXPECT_EQ(gay_brazil_flag_commands[kFirstStar + kStars - 1].points[0].y, 289);
}

TEST(Brazil, RhombusTouchesTheMiddlesOfTheSidesAroundACircularGlobe) {
    const GraphicsCommand& rhombus = gay_brazil_flag_commands[6];
    const Point2D corners[] = {{0, 240}, {320, 0}, {640, 240}, {320, 480}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rhombus.points[k].x, corners[k].x) << "corner " << k;
        EXPECT_EQ(rhombus.points[k].y, corners[k].y) << "corner " << k;
    }
    EXPECT_EQ(Hex(rhombus.color), "F8C300");
    const GraphicsCommand& globe = gay_brazil_flag_commands[7];
    EXPECT_EQ(globe.points[0].x, 320);
    EXPECT_EQ(globe.points[0].y, 240);
    EXPECT_EQ(globe.points[1].x, 137);
    EXPECT_EQ(globe.points[1].y, 137);
    EXPECT_EQ(Hex(globe.color), "28166F");
}

}  // namespace
