// The PNG image sink: the screen written as an indexed PNG and read back, scaling, and
// files written whole or not at all.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "device/adapter.h"
#include "device/bgi.h"
#include "device/bgi_internal.h"
#include "device/sinks/png_image.h"

namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("hoistmar_png_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ResetAdapter();
        ResetDrawingState();
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }
    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path folder_;
};

// Colour type and bit depth from the file's header.
void ReadHeader(const std::string& path, int* colour_type, int* bit_depth, int* palette_entries) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    *colour_type = png_get_color_type(png, info);
    *bit_depth = png_get_bit_depth(png, info);
    png_colorp palette = nullptr;
    *palette_entries = 0;
    png_get_PLTE(png, info, &palette, palette_entries);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
}

TEST_F(PngTest, ScreenIsWrittenAsEightBitIndexedAndReadsBackExactly) {
    for (int slot = 0; slot < 16; ++slot) {
        setfillstyle(SOLID_FILL, slot);
        bar(slot * 40, 0, slot * 40 + 39, 479);
    }
    setrgbpalette(20, 1, 30, 60);  // slot 6 shows register 20
    const std::string path = Path("screen.png");
    const PngStatus status = WriteScreenPng(path, 1);
    ASSERT_TRUE(status.ok) << status.error;

    int colour_type = 0, bit_depth = 0, entries = 0;
    ReadHeader(path, &colour_type, &bit_depth, &entries);
    EXPECT_EQ(colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(bit_depth, 8);
    EXPECT_EQ(entries, 16);

    PngPicture picture;
    ASSERT_TRUE(ReadPng(path, &picture).ok);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    std::vector<uint32_t> expected(640 * 480);
    PresentXRGB(expected.data());
    EXPECT_EQ(picture.pixels, expected);
    EXPECT_EQ(picture.pixels[6 * 40], 0x0479F3u);  // 1 -> 0x04, 30 -> 0x79, 60 -> 0xF3
}

TEST_F(PngTest, ScaleRepeatsEveryPixelNTimesEachWay) {
    setfillstyle(SOLID_FILL, 12);
    bar(3, 2, 3, 2);
    const std::string path = Path("scaled.png");
    ASSERT_TRUE(WriteScreenPng(path, 3).ok);
    PngPicture picture;
    ASSERT_TRUE(ReadPng(path, &picture).ok);
    ASSERT_EQ(picture.width, 1920);
    ASSERT_EQ(picture.height, 1440);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 15; ++x) {
            const bool lit = x / 3 == 3 && y / 3 == 2;
            EXPECT_EQ(picture.pixels[y * 1920 + x], lit ? SlotColour(12) : 0u) << x << "," << y;
        }
    }
}

TEST_F(PngTest, ScalesOutsideOneToEightAreRefused) {
    EXPECT_FALSE(WriteScreenPng(Path("zero.png"), 0).ok);
    EXPECT_FALSE(WriteScreenPng(Path("nine.png"), 9).ok);
    EXPECT_TRUE(FolderContents().empty());
}

TEST_F(PngTest, AWriteLeavesOnlyTheFinishedFile) {
    const std::string path = Path("whole.png");
    ASSERT_TRUE(WriteScreenPng(path, 1).ok);
    ASSERT_TRUE(WriteScreenPng(path, 2).ok) << "an existing file is replaced";
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"whole.png"});
    PngPicture picture;
    ASSERT_TRUE(ReadPng(path, &picture).ok);
    EXPECT_EQ(picture.width, 1280);
}

TEST_F(PngTest, AFolderThatCannotBeWrittenGivesTheReason) {
    const PngStatus missing = WriteScreenPng(Path("no/such/folder.png"), 1);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "No such file or directory");

    ASSERT_TRUE(WriteScreenPng(Path("file.png"), 1).ok);
    const PngStatus not_a_folder = WriteScreenPng(Path("file.png/inside.png"), 1);
    EXPECT_FALSE(not_a_folder.ok);
    EXPECT_EQ(not_a_folder.error, "Not a directory");
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"file.png"});
}

TEST_F(PngTest, ReadingAMissingOrBrokenFileFails) {
    PngPicture picture;
    EXPECT_FALSE(ReadPng(Path("missing.png"), &picture).ok);
    std::FILE* f = std::fopen(Path("broken.png").c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    EXPECT_FALSE(ReadPng(Path("broken.png"), &picture).ok);
}

}  // namespace
