// chafa's canvas, set up for flags: they are flat colour, so the median keeps each cell's
// colours those of the picture, and chafa's contrast preprocessing, which would change
// them, is off. chafa works in true colour and gives each cell's colours as 0xRRGGBB. In
// the indexed modes each is then named by the palette entry chosen for the picture's
// colour it is (or lies nearest, for a median of several), as palette_match.h chooses
// them: chafa's own indexed modes take the entry nearest in RGB, which turns a flag's
// brown olive, and can give two of its colours one entry.
#include "device/sinks/terminal/canvas.h"

#include <algorithm>
#include <cstring>

#include "device/facts.h"
#include "device/sinks/terminal/palette_match.h"

namespace {

constexpr int kRgbBytes = 3;

constexpr uint32_t kNoColour = 0xFFFFFFFF;  // no pixel's, which has no high byte

// The picture's colours, each once; a row like the one above it has none of its own.
std::vector<uint32_t> ColoursOf(const uint8_t* rgb) {
    constexpr int kRowBytes = kScreenColumns * kRgbBytes;
    std::vector<uint32_t> colours;
    for (int row = 0; row < kScreenRows; ++row, rgb += kRowBytes) {
        if (row > 0 && std::memcmp(rgb, rgb - kRowBytes, kRowBytes) == 0) continue;
        uint32_t last = kNoColour;
        for (const uint8_t* pixel = rgb; pixel < rgb + kRowBytes; pixel += kRgbBytes) {
            const uint32_t colour = static_cast<uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]);
            if (colour == last) continue;
            last = colour;
            if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
        }
    }
    return colours;
}

int SquaredRgbDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += difference * difference;
    }
    return sum;
}

// How the terminal's colour mode names the colours chafa gives.
class CellColours {
public:
    CellColours(ColourMode terminal_mode, const uint8_t* rgb) : mode(terminal_mode) {
        if (mode == ColourMode::kTrueColour) return;
        colours = ColoursOf(rgb);
        indices = IndexedColours(colours, mode);
    }

    int named(int colour) const {
        if (mode == ColourMode::kTrueColour || colour < 0 || colours.empty()) return colour;
        const auto exact = std::find(colours.begin(), colours.end(), static_cast<uint32_t>(colour));
        if (exact != colours.end()) return indices[exact - colours.begin()];
        const auto nearest = std::min_element(colours.begin(), colours.end(), [colour](uint32_t a, uint32_t b) {
            return SquaredRgbDistance(a, colour) < SquaredRgbDistance(b, colour);
        });
        return indices[nearest - colours.begin()];
    }

private:
    ColourMode mode;
    std::vector<uint32_t> colours;  // the picture's
    std::vector<int> indices;       // the palette entry of each
};

ChafaCanvas* CanvasFor(const Layout& layout, ChafaSymbolMap* symbols, const uint8_t* rgb) {
    ChafaCanvasConfig* config = FlagCanvasConfig(layout, CHAFA_PIXEL_MODE_SYMBOLS, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_symbol_map(config, symbols);
    ChafaCanvas* canvas = FlagCanvas(config, rgb);
    chafa_canvas_config_unref(config);
    return canvas;
}

Cell CellAt(ChafaCanvas* canvas, const CellColours& colours, int column, int row) {
    int foreground = 0, background = 0;
    chafa_canvas_get_colors_at(canvas, column, row, &foreground, &background);
    return ShortestCell(chafa_canvas_get_char_at(canvas, column, row), colours.named(foreground),
                        colours.named(background));
}

}  // namespace

ChafaCanvasConfig* FlagCanvasConfig(const Layout& layout, ChafaPixelMode pixel_mode, ChafaCanvasMode canvas_mode) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, layout.picture_columns, layout.picture_rows);
    chafa_canvas_config_set_cell_geometry(config, layout.cell_width, layout.cell_height);
    chafa_canvas_config_set_pixel_mode(config, pixel_mode);
    chafa_canvas_config_set_canvas_mode(config, canvas_mode);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_ALL);
    return config;
}

ChafaCanvas* FlagCanvas(ChafaCanvasConfig* config, const uint8_t* rgb) {
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb, kScreenColumns, kScreenRows,
                                 kScreenColumns * kRgbBytes);
    return canvas;
}

std::vector<CellRow> SymbolCells(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                                 const uint8_t* rgb) {
    ChafaCanvas* canvas = CanvasFor(layout, symbols, rgb);
    const CellColours colours(capabilities.colour_mode, rgb);
    std::vector<CellRow> rows(layout.picture_rows, CellRow(layout.picture_columns));
    for (int row = 0; row < layout.picture_rows; ++row) {
        for (int column = 0; column < layout.picture_columns; ++column) {
            rows[row][column] = CellAt(canvas, colours, column, row);
        }
    }
    chafa_canvas_unref(canvas);
    return rows;
}
