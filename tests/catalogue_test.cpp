// The flag catalogue as the program reads it through PRIDE_FLAGS: the order of the table,
// every flag's aliases and credit, points that reach past the screen's edges, and the
// palette slots that the build-time checks count for showing a flag. What a flag draws,
// its title included, is held by the export's golden pictures (export_golden_test);
// matching and printing, whole titles among them, are tested with the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "catalogue/checks.h"
#include "catalogue/crabs.h"
#include "catalogue/flagbrzl.h"
#include "catalogue/catalogue.h"
#include "flags/flags.h"

namespace {

namespace checks = catalogue_checks;

// Marks a credit that must be one line naming the designer and year, worded freely.
constexpr const char* kDesignerLine = "(a one-line designer credit)";
// Rows store this null as their credit, and EveryRowHasItsCredit tells it and kDesignerLine apart
// from exact texts by pointer value. A row must therefore name the constant; a typed copy of the
// same words would be compared as a literal credit.
constexpr const char* kNoCredit = nullptr;

// Walks the table up to its closing null and compares whole keys, so case matters and aliases are
// not looked at: "progress" does not match "inclusive-progress". An unknown key records a failure
// and returns null. The tests below dereference the result at once, so a key they pass has to be
// in the table.
const Flag* FindFlag(std::string_view key) {
    for (int i = 0; PRIDE_FLAGS[i] != nullptr; ++i) {
        if (key == PRIDE_FLAGS[i]->shortname) return PRIDE_FLAGS[i];
    }
    ADD_FAILURE() << "no flag with the key " << key;
    return nullptr;
}

// Compares addresses, not keys, so a second Flag object with the same key would not count.
// CountsOfNamesAndNullFields uses it to leave these four out of its count of missing credits.
bool IsPictureOrBrazil(const Flag* flag) {
    return flag == &crab_pride_flag || flag == &trans_crab_flag || flag == &autistic_pride_flag ||
           flag == &gay_brazil_flag;
}

// A std::string must not be built from a null pointer, so null becomes a printable word. Two
// absent alias lists then compare equal, and a failure message can show either side.
std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

// ---- The catalogue table, row by row ----

struct CatalogueRow {
    const char* key;
    const char* aliases;  // as stored, joined by '|'
    const char* credit;   // the exact text, kDesignerLine or kNoCredit
};

// Row i is compared with PRIDE_FLAGS[i], so the rows stand in the table's own order, the byte
// order of the keys. A new flag goes in at its sorted place, which also shifts the fixed positions
// and changes the totals that the tests below expect.
const CatalogueRow kCatalogue[] = {
    {"abrosexual", "abro", kDesignerLine},
    {"aegosexual", "aego|autochorissexual|autochoris", kDesignerLine},
    {"agender", nullptr, kDesignerLine},
    {"androgyne", nullptr, kDesignerLine},
    {"aroace", "acearo|arosexual", kDesignerLine},
    {"aromantic", "aro", kDesignerLine},
    {"asexual", "ace", kDesignerLine},
    {"autistic", "autism|autism-pride|autistic-pride", kDesignerLine},
    {"bear", nullptr, kNoCredit},
    {"bigender", nullptr, kDesignerLine},
    {"bisexual", "bi", kDesignerLine},
    {"canada", nullptr, kNoCredit},
    {"crab-pride", "crab|crabs|gay-crabs", kDesignerLine},
    {"demiboy", "demiman|demiguy", kDesignerLine},
    {"demigirl", "demiwoman", kDesignerLine},
    {"demiromantic", nullptr, kNoCredit},
    {"demisexual", nullptr, kNoCredit},
    {"disability", "disabled", kDesignerLine},
    {"femme-lesbian", nullptr, kDesignerLine},
    {"five-stripe-gay-men", "toothpaste5", kNoCredit},
    {"five-stripe-lesbian", "lesbian5|lesbian", kDesignerLine},
    {"gay-brazil-flag", "rainbow-brazil|brazil", kDesignerLine},
    {"gay-flag-of-south-africa", "south-africa|sa", kDesignerLine},
    {"gay-men", "toothpaste", kDesignerLine},
    {"genderfluid", nullptr, kNoCredit},
    {"genderflux", "flux", kDesignerLine},
    {"genderqueer", nullptr, kDesignerLine},
    {"greysexual", "graysexual|grey-asexual|gray-asexual|grey|gray", kDesignerLine},
    {"inclusive-progress", "progress2022|progressive2022|progress-inclusive", kDesignerLine},
    {"intersex", nullptr, kNoCredit},
    {"jewish", nullptr, kNoCredit},
    {"labrys-lesbian", nullptr, kDesignerLine},
    {"leather", nullptr, kNoCredit},
    {"lipstick-lesbian", nullptr, kNoCredit},
    {"lipstick-lesbian-colors-lesbian", "lipstick-lesbian-colors", kDesignerLine},
    {"littleender", nullptr, kDesignerLine},
    {"morvathe-lesbian", "morvathe", kDesignerLine},
    {"nadrosk-lesbian", "nadrosk", kDesignerLine},
    {"neutrois", nullptr, kNoCredit},
    {"non-binary", "nb|nonbinary", kDesignerLine},
    {"objectum", "objectum-sexuality", "The creator/date of this flag is unknown"},
    {"omnisexual", "omni", kNoCredit},
    {"original-rainbow", "original-gay", kDesignerLine},
    {"pangender", nullptr, kDesignerLine},
    {"pansexual", "pan", "Designed in 2010 by an unknown person"},
    {"philadelphia-pride-flag", "philadelphia|philly", "Designed in Philadelphia for the 2017 Pride Kick-Off"},
    {"pink-union-jack", "pink-jack", kDesignerLine},
    {"polyamory", nullptr, kDesignerLine},
    {"polysexual", nullptr, kNoCredit},
    {"proculsexual", "procul", kDesignerLine},
    {"progress", "progressive|progress2018|progressive2018", kDesignerLine},
    {"ps/2", "ps2|ps-slash-2|ibm", kDesignerLine},
    {"rainbow1979", "gay|rainbow", kDesignerLine},
    {"rubber-pride", "rubber", kDesignerLine},
    {"rywenna-lesbian", "corvanelle|rywenna", kDesignerLine},
    {"seven-stripe-rainbow", "gay7|rainbow7", kDesignerLine},
    {"trains", nullptr, kDesignerLine},
    {"trans", "transgender|transsexual", kDesignerLine},
    {"trans-crab", "transcrab", kDesignerLine},
    {"tricolor-polyamory", "tricolor-poly|tarnquist", kDesignerLine},
    {"voidpunk", "void-punk", kDesignerLine},
};

// The array holds kFlagCount pointers and one null after them, so index kFlagCount is still inside
// it. The size check comes first because the tests that follow use one index for both tables.
TEST(CatalogueTable, HoldsSixtyOneFlagsThenANullPointer) {
    ASSERT_EQ(std::size(kCatalogue), static_cast<std::size_t>(kFlagCount));
    for (int i = 0; i < kFlagCount; ++i) EXPECT_NE(PRIDE_FLAGS[i], nullptr) << "position " << i + 1;
    EXPECT_EQ(PRIDE_FLAGS[kFlagCount], nullptr);
}

TEST(CatalogueTable, EveryRowHasItsKeyAndAliases) {
    for (int i = 0; i < kFlagCount; ++i) {
        const CatalogueRow& row = kCatalogue[i];
        const Flag& flag = *PRIDE_FLAGS[i];
        // The trace adds the row's one-based number and key to a failure inside this pass. One
        // flag missing near the top makes the later rows disagree too, and the first row reported
        // shows where the tables part.
        SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + ", " + row.key);
        EXPECT_STREQ(flag.shortname, row.key);
        // Aliases may be null on both sides, hence Text; the stored string is compared whole, so
        // the order of the aliases and the '|' between them count as well.
        EXPECT_EQ(Text(flag.aliases), Text(row.aliases));
    }
}

TEST(CatalogueTable, EveryRowHasItsCredit) {
    for (int i = 0; i < kFlagCount; ++i) {
        const CatalogueRow& row = kCatalogue[i];
        const char* credit = PRIDE_FLAGS[i]->credit;
        SCOPED_TRACE(row.key);
        if (row.credit == kNoCredit) {
            // The message is built only when the check fails, and then credit is not null, so it
            // can be streamed.
            EXPECT_EQ(credit, nullptr) << credit;
        } else if (row.credit == kDesignerLine) {
            // The checks below read through the pointer, so a null credit has to end the test
            // here, leaving the later rows unchecked.
            ASSERT_NE(credit, nullptr);
            EXPECT_GT(std::strlen(credit), 10u) << credit;
            // With its closing zero, a credit of 199 characters takes 200 bytes.
            EXPECT_LE(std::strlen(credit), 199u) << credit;
            EXPECT_EQ(std::strchr(credit, '\n'), nullptr) << credit;
        } else {
            EXPECT_STREQ(credit, row.credit);
        }
    }
}

// The positions are written one-based, as a reader counts rows: 8 - 1 is index 7, the row
// "autistic". Comparing addresses shows that the table points at these very objects and not at
// others with the same keys.
TEST(CatalogueTable, PictureFlagsAndBrazilStandAtTheirKeysPlaces) {
    EXPECT_EQ(PRIDE_FLAGS[8 - 1], &autistic_pride_flag);
    EXPECT_EQ(PRIDE_FLAGS[13 - 1], &crab_pride_flag);
    EXPECT_EQ(PRIDE_FLAGS[22 - 1], &gay_brazil_flag);
    EXPECT_EQ(PRIDE_FLAGS[59 - 1], &trans_crab_flag);
    EXPECT_STREQ(PRIDE_FLAGS[0]->shortname, "abrosexual");
    EXPECT_STREQ(PRIDE_FLAGS[kFlagCount - 1]->shortname, "voidpunk");
}

// A set keeps one copy of each address. If one flag were listed twice in place of another, the
// size would drop to 60 although the table still had 61 entries.
TEST(CatalogueTable, EachFlagObjectIsListedOnce) {
    const std::set<const Flag*> seen(std::begin(PRIDE_FLAGS), std::begin(PRIDE_FLAGS) + kFlagCount);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kFlagCount));
}

// Compares the two pointers, not the characters: both flags must point at one string, so that a
// change to the credit reaches both.
TEST(CatalogueTable, BothCrabFlagsShareOneCreditText) {
    EXPECT_EQ(crab_pride_flag.credit, trans_crab_flag.credit);
}

// Gathers totals in one pass and compares them with fixed numbers, so adding a flag or an alias
// means updating them by hand. They agree with kCatalogue, where 21 rows have null aliases and 13
// have kNoCredit.
TEST(CatalogueTable, CountsOfNamesAndNullFields) {
    int aliases = 0, without_aliases = 0, flagdefs_without_credit = 0;
    std::size_t longest_alias_text = 0, longest_title = 0;
    std::string longest_alias_key, longest_title_key;
    for (int i = 0; i < kFlagCount; ++i) {
        const Flag& flag = *PRIDE_FLAGS[i];
        aliases += checks::AliasCount(flag);
        // A comparison adds 1 when true and 0 when false, here and in the next sum.
        without_aliases += flag.aliases == nullptr;
        flagdefs_without_credit += !IsPictureOrBrazil(&flag) && flag.credit == nullptr;
        // The null test must come before strlen. The strict comparison keeps the first flag when
        // two are equally long.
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
    // The three aliases have 12, 15 and 18 characters and two '|' between them, which makes 47.
    // The runner-up, "greysexual", has 46, so one more letter there would already make a tie.
    EXPECT_EQ(longest_alias_text, 47u);
    EXPECT_EQ(longest_alias_key, "inclusive-progress");
    EXPECT_EQ(longest_title, 97u);
    EXPECT_EQ(longest_title_key, "labrys-lesbian");
}

// ---- Points past the screen's edges, which no picture shows ----

TEST(OffScreenPoints, ShapesReachingPastTheEdgesKeepTheirPoints) {
    // Commands are picked by their index in the flag's list, so inserting one earlier in that list
    // moves the index used here.
    const GraphicsCommand& corner = FindFlag("disability")->commands[0];
    EXPECT_EQ(corner.shape, Triangle);
    // The screen's columns run from 0 to 639, so 649 lies ten past the last one. The stored value
    // must stay as it is: pulling the point back to the edge would change the slope of the
    // triangle's sides.
    EXPECT_EQ(corner.points[1].x, 649);
    EXPECT_EQ(corner.points[2].x, 639);
    EXPECT_EQ(corner.points[2].y, 333);
    const GraphicsCommand* progress = FindFlag("inclusive-progress")->commands;
    EXPECT_EQ(progress[14].points[0].x, -31);
    EXPECT_EQ(progress[15].points[0].x, -31);
    EXPECT_EQ(progress[15].points[0].y, 480);
    const GraphicsCommand& rubber_corner = FindFlag("rubber-pride")->commands[5];
    // The list is flat, x then y, so indices 6 and 7 are the fourth point.
    EXPECT_EQ(rubber_corner.point_list[7], 483);  // the last point, (429, 483)
}

// ---- Palette slots, as the renderer hands them out (black first, the title last) ----

TEST(PaletteSlots, InclusiveProgressNeedsTheMostAndProgressComesNext) {
    // The maximum leaves out "inclusive-progress" but still covers "progress". Finding 11 for both
    // shows that no other flag needs more, while a tie is allowed: "gay-brazil-flag" takes 11 too.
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
    // Each count includes the slot that black takes first, so 1 means that the flag's commands and
    // title add none. A colour already handed out is not counted again.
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

}  // namespace
