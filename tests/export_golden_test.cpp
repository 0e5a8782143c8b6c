// Golden pictures of the export: the whole catalogue painted as `hoistmar-shot all` paints
// it (one screen, table order, never cleared, colour registers carrying over), without and
// with titles. After each flag the screen must equal tests/golden/flags/KEY.png, or
// tests/golden/flags-titled/KEY.png, KEY being the file name the export gives the flag.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "app/export.h"
#include "catalogue/catalogue.h"
#include "flags/flags.h"
#include "tests/golden_image.h"

namespace {

struct ExportVariant {
    const char* folder;  // under tests/golden
    bool with_title;
};
void PrintTo(const ExportVariant& variant, std::ostream* out) { *out << variant.folder; }

constexpr ExportVariant kVariants[] = {{"flags", false}, {"flags-titled", true}};

class ExportGoldenTest : public ::testing::TestWithParam<ExportVariant> {};

TEST_P(ExportGoldenTest, EveryFlagEqualsItsGoldenPicture) {
    const ExportVariant& variant = GetParam();
    const auto compare = [&](const Flag& flag) {
        EXPECT_TRUE(ScreenMatchesGolden(std::string(variant.folder) + "/" + ExportName(flag.shortname)));
        return true;
    };
    ASSERT_EQ(PaintFlagsInOrder(std::span(PRIDE_FLAGS, kFlagCount), variant.with_title, compare), 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ExportGoldenTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<ExportVariant>& info) {
                             return std::string(info.param.with_title ? "titled" : "plain");
                         });

}  // namespace
