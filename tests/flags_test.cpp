// Finding flags by name, listing their aliases, counting their commands.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "flags/flags.h"

namespace {

const Flag* Find(const std::string& typed) {
    for (int i = 0; PRIDE_FLAGS[i] != nullptr; ++i) {
        if (PRIDE_FLAGS[i]->match(typed.c_str())) return PRIDE_FLAGS[i];
    }
    return nullptr;
}

std::vector<std::string> NamesOf(const Flag* flag) {
    std::vector<std::string> names{flag->shortname};
    if (flag->aliases == nullptr) return names;
    std::string text = flag->aliases;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        names.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return names;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Alternating(std::string s) {
    for (std::size_t i = 0; i < s.size(); i += 2) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    return s;
}

TEST(Match, EveryKeyAndAliasFindsItsFlagInAnyAsciiCase) {
    int names = 0;
    for (int i = 0; PRIDE_FLAGS[i] != nullptr; ++i) {
        for (const std::string& name : NamesOf(PRIDE_FLAGS[i])) {
            ++names;
            for (const std::string& typed : {name, Upper(name), Alternating(name)}) {
                EXPECT_EQ(Find(typed), PRIDE_FLAGS[i]) << typed;
            }
        }
    }
    EXPECT_EQ(names, 129);
}

TEST(Match, CatalogueExamples) {
    struct Case { const char* typed; const char* key; } cases[] = {
        {"CRAB-PRIDE", "crab-pride"}, {"Crab-Pride", "crab-pride"}, {"crab", "crab-pride"},
        {"Crabs", "crab-pride"},      {"GAY-CRABS", "crab-pride"},  {"gay", "rainbow1979"},
        {"RAINBOW", "rainbow1979"},   {"lesbian", "five-stripe-lesbian"}, {"sa", "gay-flag-of-south-africa"},
        {"ibm", "ps/2"},              {"PS/2", "ps/2"},             {"graysexual", "greysexual"},
        {"gray", "greysexual"},       {"OMNI", "omnisexual"},
    };
    for (const Case& c : cases) {
        const Flag* flag = Find(c.typed);
        ASSERT_NE(flag, nullptr) << c.typed;
        EXPECT_STREQ(flag->shortname, c.key) << c.typed;
    }
}

TEST(Match, NearMissesFindNothing) {
    const char* misses[] = {
        "crab-prid",                 // a prefix
        "crabs ",                    // a trailing blank
        " crabs",                    // a leading blank
        "The Cool Crab Pride Flag",  // the title
        "crab|crabs",                // the stored alias text
        "",                          // nothing
        "TRANS\xC5\xBF",             // long s: not an ASCII letter
        "CRAB-PR\xC4\xB0" "DE",      // dotted capital I: a non-ASCII case change
        "\xC9" "crab",               // a Latin-1 byte
        "list", "slideshow",         // keywords are not flags
    };
    for (const char* typed : misses) EXPECT_EQ(Find(typed), nullptr) << typed;
}

TEST(Match, OnlyAsciiLettersFold) {
    EXPECT_TRUE(EqualIgnoringAsciiCase("abc-/09", "ABC-/09"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xE9", "\xC9"));  // Latin-1 e-acute and E-acute
    EXPECT_FALSE(EqualIgnoringAsciiCase("[", "{"));        // 0x5B and 0x7B differ by the case bit
    EXPECT_FALSE(EqualIgnoringAsciiCase("ab", "abc"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("abc", "ab"));
}

constexpr GraphicsCommand kOnlyEnd[] = {GraphicsCommand(EndCommandList)};

TEST(ListAliases, JoinsPiecesAndReturnsASingleAliasItself) {
    const Flag crab{.shortname = "crab-pride", .name = "t", .aliases = "crab|crabs|gay-crabs", .commands = kOnlyEnd};
    EXPECT_STREQ(crab.listAliases(), "crab, crabs, gay-crabs");
    EXPECT_EQ(crab.listAliases(), ALIASBUFFER);

    const char* omni_alias = "omni";
    const Flag omni{.shortname = "omnisexual", .name = "t", .aliases = omni_alias, .commands = kOnlyEnd};
    EXPECT_EQ(omni.listAliases(), omni_alias);
    EXPECT_TRUE(omni.match("OMNI"));

    const Flag bare{.shortname = "bear", .name = "t", .commands = kOnlyEnd};
    EXPECT_EQ(bare.listAliases(), nullptr);
    EXPECT_TRUE(bare.match("BEAR"));
    EXPECT_EQ(bare.match("bears"), 0);
}

TEST(ListAliases, MatchDoesNotChangeTheStoredAliases) {
    const Flag grey{.shortname = "greysexual", .name = "t", .aliases = "graysexual|grey-asexual|gray-asexual|grey|gray", .commands = kOnlyEnd};
    EXPECT_TRUE(grey.match("GRAY"));
    EXPECT_TRUE(grey.match("graysexual"));
    EXPECT_EQ(grey.match("gra"), 0);
    EXPECT_STREQ(grey.aliases, "graysexual|grey-asexual|gray-asexual|grey|gray");
    EXPECT_STREQ(grey.listAliases(), "graysexual, grey-asexual, gray-asexual, grey, gray");
}

TEST(FlagRecord, ConstructorsFillTheTextSettings) {
    const Flag five{.shortname = "k", .name = "t", .credit = "c", .commands = kOnlyEnd};
    EXPECT_TRUE(five.text_color == RGBCOLOR(255, 255, 255));
    EXPECT_EQ(five.text_size, 4);
    EXPECT_EQ(five.text_layout, LAYOUT_CENTER);
    EXPECT_STREQ(five.credit, "c");
    EXPECT_EQ(five.commands, kOnlyEnd);

    const Flag seven{.shortname = "k", .name = "t", .commands = kOnlyEnd, .text_color = RGB(0, 0, 0), .text_size = 3};
    EXPECT_TRUE(seven.text_color == RGBCOLOR(0, 0, 0));
    EXPECT_EQ(seven.text_size, 3);
    EXPECT_EQ(seven.text_layout, LAYOUT_CENTER);
    EXPECT_EQ(seven.credit, nullptr);

    const Flag eight{.shortname = "k", .name = "t", .commands = kOnlyEnd, .text_color = RGB(1, 2, 3), .text_size = 2, .text_layout = LAYOUT_LEFT};
    EXPECT_EQ(eight.text_layout, LAYOUT_LEFT);
    EXPECT_EQ(eight.text_size, 2);
}

TEST(CountCommands, CountsTheTerminatorAndGivesUpAfter128) {
    EXPECT_EQ(CountCommands(kOnlyEnd), 1);

    std::vector<GraphicsCommand> list(128, GraphicsCommand(None));
    list[127] = GraphicsCommand(EndCommandList);
    EXPECT_EQ(CountCommands(list.data()), 128);

    // Exactly 128 elements and no terminator: the sanitizer build catches any read past them.
    std::vector<GraphicsCommand> unterminated(128, GraphicsCommand(None));
    EXPECT_EQ(CountCommands(unterminated.data()), 0);
}

}  // namespace
