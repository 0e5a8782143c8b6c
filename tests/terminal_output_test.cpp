// What the terminal sink sends: the picture's place in cells, the cells and their colour
// sequences, base64, and the kitty and iTerm2 image commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/sinks/terminal/base64.h"
#include "device/sinks/terminal/cells.h"
#include "device/sinks/terminal/iterm2_image.h"
#include "device/sinks/terminal/kitty_image.h"
#include "device/sinks/terminal/layout.h"
#include "device/sinks/terminal/sequences.h"

namespace {

using namespace std::string_view_literals;

TEST(TerminalLayout, ThePictureFillsTheTerminalAt4To3Centred) {
    struct Case {
        const char* what;
        TerminalSize size;
        int columns, rows, left, top;
    } cases[] = {
        // Cells of 10 x 20 pixels where the terminal does not say: 800 x 480 is wider than 4:3.
        {"80 x 24, pixels unknown", {80, 24, 0, 0}, 64, 24, 8, 0},
        {"no size at all is 80 x 24", {0, 0, 0, 0}, 64, 24, 8, 0},
        {"pixels fewer than cells are unknown", {80, 24, 40, 12}, 64, 24, 8, 0},
        // 8 x 20 pixel cells: 1600 x 1000, 1000 rows of pixels need 1333 1/3 columns.
        {"wide, pixels known", {200, 50, 1600, 1000}, 167, 50, 16, 0},
        // 400 x 1000 pixels: 400 columns of pixels need 300 rows, 15 cells.
        {"tall", {40, 50, 0, 0}, 40, 15, 0, 17},
        {"exactly 4:3", {64, 24, 640, 480}, 64, 24, 0, 0},
        {"at least one cell", {1, 1, 0, 0}, 1, 1, 0, 0},
        // No more cells than the picture has pixels: 640 columns of 10 x 20 pixel cells
        // are 6400 pixels wide, which 4:3 makes 240 rows high.
        {"65535 x 65535, pixels unknown", {65535, 65535, 0, 0}, 640, 240, 32447, 32647},
        {"65535 x 65535 one-pixel cells", {65535, 65535, 65535, 65535}, 640, 480, 32447, 32527},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Layout layout = LayoutFor(c.size);
        EXPECT_EQ(layout.picture_columns, c.columns);
        EXPECT_EQ(layout.picture_rows, c.rows);
        EXPECT_EQ(layout.left, c.left);
        EXPECT_EQ(layout.top, c.top);
    }
}

TEST(Base64, EncodesTheRfc4648Vectors) {
    struct Case {
        std::string_view bytes;
        const char* text;
    } cases[] = {
        {""sv, ""},         {"f"sv, "Zg=="},         {"fo"sv, "Zm8="},
        {"foo"sv, "Zm9v"},  {"foob"sv, "Zm9vYg=="},  {"fooba"sv, "Zm9vYmE="},
        {"foobar"sv, "Zm9vYmFy"},
        {"\xff\xef\xbe"sv, "/+++"},  // the last two characters of the alphabet
        {"\0\0"sv, "AAA="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.text);
    }
}

constexpr Layout kPictureCells = {80, 24, 10, 20, 64, 24, 8, 0};

struct KittyChunk {
    std::string keys;
    std::string payload;
};

// The commands of a kitty image, split at APC G ... ST.
std::vector<KittyChunk> KittyChunks(std::string_view commands) {
    std::vector<KittyChunk> chunks;
    while (!commands.empty()) {
        EXPECT_EQ(commands.substr(0, kKittyCommandStart.size()), kKittyCommandStart);
        const size_t end = commands.find(kKittyCommandEnd);
        const size_t separator = commands.find(';');
        if (end == std::string_view::npos || separator > end) {
            ADD_FAILURE() << "a command without its end or its payload";
            break;
        }
        const size_t keys_start = kKittyCommandStart.size();
        chunks.push_back({std::string(commands.substr(keys_start, separator - keys_start)),
                          std::string(commands.substr(separator + 1, end - separator - 1))});
        commands.remove_prefix(end + kKittyCommandEnd.size());
    }
    return chunks;
}

TEST(KittyImage, SendsTheBase64InChunksOfAtMost4096) {
    for (size_t size : {4u, 4096u, 4100u, 10000u}) {
        SCOPED_TRACE(size);
        std::string base64;
        for (size_t i = 0; i < size; ++i) base64 += "ABCDEFGH"[i % 8];
        const std::vector<KittyChunk> chunks = KittyChunks(KittyImage(kPictureCells, base64));
        ASSERT_FALSE(chunks.empty());
        std::string joined;
        for (size_t i = 0; i < chunks.size(); ++i) {
            const bool last = i + 1 == chunks.size();
            const std::string& keys = chunks[i].keys;
            EXPECT_EQ(keys.substr(keys.size() - 3), last ? "m=0" : "m=1");
            EXPECT_LE(chunks[i].payload.size(), 4096u);
            if (!last) {
                EXPECT_EQ(chunks[i].payload.size() % 4, 0u) << "a chunk but the last is whole base64 groups";
            }
            joined += chunks[i].payload;
        }
        EXPECT_EQ(joined, base64);
        EXPECT_EQ(chunks[0].keys, "a=T,f=100,q=2,C=1,c=64,r=24,m=" + std::string(chunks.size() > 1 ? "1" : "0"));
        for (size_t i = 1; i < chunks.size(); ++i) EXPECT_EQ(chunks[i].keys.size(), 3u) << "only m= after the first";
    }
}

TEST(Iterm2Image, ShowsTheFileStretchedToThePictureCells) {
    EXPECT_EQ(Iterm2Image(kPictureCells, "QUJD"),
              "\x1b]1337;File=inline=1;width=64;height=24;preserveAspectRatio=0:QUJD\a");
}

TEST(Cells, ACellThatShowsOneColourIsABlankOnIt) {
    struct Case {
        const char* what;
        Cell drawn, shortest;
    } cases[] = {
        {"a full block", {kFullBlock, 0x112233, 0x445566}, {kBlank, kAnyColour, 0x112233}},
        {"a symbol in its background's colour", {0x2580, 7, 7}, {kBlank, kAnyColour, 7}},
        {"a blank's foreground does not matter", {kBlank, 3, 4}, {kBlank, kAnyColour, 4}},
        {"a half block in two colours stays", {0x2580, 3, 4}, {0x2580, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShortestCell(c.drawn.symbol, c.drawn.foreground, c.drawn.background), c.shortest);
    }
}

CellRow Blanks(int count, int background) { return CellRow(count, Cell{kBlank, kAnyColour, background}); }

constexpr Layout kTwoByThree = {3, 2, 10, 20, 3, 2, 0, 0};

TEST(Cells, AColourIsSetOnlyWhereItChangesAlsoAcrossRows) {
    CellScreen screen(ColourMode::kTrueColour);
    screen.forget();
    EXPECT_EQ(screen.update(kTwoByThree, {Blanks(3, 0xFF0000), Blanks(3, 0xFF0000)}),
              CursorTo(0, 0) + "\x1b[48;2;255;0;0m   " + CursorTo(1, 0) + "   ");
}

TEST(Cells, OnlyTheRowsThatDifferAreSentAgain) {
    CellScreen screen(ColourMode::kTrueColour);
    screen.forget();
    screen.update(kTwoByThree, {Blanks(3, 0), Blanks(3, 0)});
    EXPECT_EQ(screen.update(kTwoByThree, {Blanks(3, 0), Blanks(3, 0)}), "");
    CellRow changed = Blanks(3, 0);
    changed[2] = Cell{0x2580, 0x0000FF, 0};
    EXPECT_EQ(screen.update(kTwoByThree, {Blanks(3, 0), changed}),
              CursorTo(1, 0) + "  \x1b[38;2;0;0;255m\u2580");

    screen.forget();
    EXPECT_EQ(screen.update(kTwoByThree, {Blanks(3, 0), changed}),
              CursorTo(0, 0) + "\x1b[48;2;0;0;0m   " + CursorTo(1, 0) + "  \x1b[38;2;0;0;255m\u2580")
        << "after a clear every row is sent, and the colours set again";
}

TEST(Cells, IndexedColoursUseTheirOwnParameters) {
    struct Case {
        ColourMode mode;
        int foreground, background;
        const char* sequence;
    } cases[] = {
        {ColourMode::kIndexed16, 3, 9, "\x1b[33;101m"},
        {ColourMode::kIndexed16, 12, 1, "\x1b[94;41m"},
        {ColourMode::kIndexed240, 17, 231, "\x1b[38;5;17;48;5;231m"},
    };
    for (const Case& c : cases) {
        CellScreen screen(c.mode);
        screen.forget();
        EXPECT_EQ(screen.update(kTwoByThree, {CellRow{Cell{0x2580, c.foreground, c.background}}}),
                  CursorTo(0, 0) + c.sequence + "\u2580");
    }
}

}  // namespace
