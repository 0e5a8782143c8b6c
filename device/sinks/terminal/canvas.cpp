// chafa's canvas, set up for flags: they are flat colour, so the median keeps each cell's
// colours those of the picture, and chafa's contrast preprocessing, which would change
// them, is off. In true colour chafa gives each cell's colours as 0xRRGGBB, in the indexed
// modes as palette indices (its "raw" colours).
//
// Symbols: chafa sees a cell as 8 x 8 pixels (CHAFA_SYMBOL_WIDTH_PIXELS by
// CHAFA_SYMBOL_HEIGHT_PIXELS), here the picture's pixels nearest to their centres. Being
// flat colour, most of a flag's cells show one colour and need no choice of symbol: only
// the cells that show more go through chafa, packed side by side into a canvas of their
// own, together with one cell filled with each colour of the picture, whose background
// is how the cells name that colour. A cell that shows one colour is then a blank on it.
#include "device/sinks/terminal/canvas.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "device/facts.h"

namespace {

constexpr int kRgbBytes = 3;
constexpr int kSymbolPixels = 8;
constexpr int kPackedColumns = 64;  // cells a row of the packed canvas, so that few are left over
// How hard chafa looks for each cell's symbol: for flags, half of its full effort gives
// the same cells but for about one in a thousand, in half the time.
constexpr float kSymbolWorkFactor = 0.5f;
constexpr float kSixelWorkFactor = 1.0f;
// chafa starts its threads afresh for every canvas, which costs about as much as 16 cells;
// n threads take cells / n + 16 n cells' time, least at n = sqrt(cells / 16).
constexpr int kCellsPerThreadStart = 16;

void UseThreadsFor(int cells) {
    const int most = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int best = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells) / kCellsPerThreadStart)));
    chafa_set_n_threads(std::clamp(best, 1, most));
}

struct ColourModeCanvas {
    ColourMode colour_mode;
    ChafaCanvasMode canvas_mode;
};
constexpr ColourModeCanvas kCanvasModes[] = {
    {ColourMode::kTrueColour, CHAFA_CANVAS_MODE_TRUECOLOR},
    {ColourMode::kIndexed240, CHAFA_CANVAS_MODE_INDEXED_240},
    {ColourMode::kIndexed16, CHAFA_CANVAS_MODE_INDEXED_16},
};

ChafaCanvasMode CanvasModeOf(ColourMode mode) {
    for (const ColourModeCanvas& entry : kCanvasModes) {
        if (entry.colour_mode == mode) return entry.canvas_mode;
    }
    return CHAFA_CANVAS_MODE_TRUECOLOR;
}

// Packed R, G, B pixels, top row first.
struct RgbPixels {
    const uint8_t* rgb;
    int width, height;
};

ChafaCanvas* CanvasFor(const Layout& layout, const Capabilities& capabilities, ChafaPixelMode pixel_mode,
                       ChafaSymbolMap* symbols, RgbPixels pixels) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, layout.picture_columns, layout.picture_rows);
    chafa_canvas_config_set_cell_geometry(config, layout.cell_width, layout.cell_height);
    chafa_canvas_config_set_pixel_mode(config, pixel_mode);
    chafa_canvas_config_set_canvas_mode(config, CanvasModeOf(capabilities.colour_mode));
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config,
                                        pixel_mode == CHAFA_PIXEL_MODE_SYMBOLS ? kSymbolWorkFactor : kSixelWorkFactor);
    chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_ALL);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, pixels.rgb, pixels.width, pixels.height,
                                 pixels.width * kRgbBytes);
    return canvas;
}

Cell CellAt(ChafaCanvas* canvas, ColourMode mode, int column, int row) {
    int foreground = 0, background = 0;
    if (mode == ColourMode::kTrueColour) {
        chafa_canvas_get_colors_at(canvas, column, row, &foreground, &background);
    } else {
        chafa_canvas_get_raw_colors_at(canvas, column, row, &foreground, &background);
    }
    return ShortestCell(chafa_canvas_get_char_at(canvas, column, row), foreground, background);
}

// Where the picture's cells take their 8 x 8 pixels: for each of `cells` x 8 sample
// positions along a side of `screen` pixels, the pixel nearest its centre.
std::vector<int> SamplePositions(int cells, int screen) {
    const int samples = cells * kSymbolPixels;
    std::vector<int> positions(samples);
    for (int i = 0; i < samples; ++i) positions[i] = static_cast<int>((2LL * i + 1) * screen / (2LL * samples));
    return positions;
}

struct Sampling {
    const uint32_t* pixels;
    std::vector<int> x, y;
    uint32_t at(int sample_x, int sample_y) const { return pixels[y[sample_y] * kScreenColumns + x[sample_x]]; }
};

// Whether all of a cell's pixels, from its first sample to its last, are one colour.
bool ShowsOneColour(const Sampling& sampling, int column, int row) {
    const int x0 = sampling.x[column * kSymbolPixels], x1 = sampling.x[column * kSymbolPixels + kSymbolPixels - 1];
    const int y0 = sampling.y[row * kSymbolPixels], y1 = sampling.y[row * kSymbolPixels + kSymbolPixels - 1];
    const uint32_t colour = sampling.pixels[y0 * kScreenColumns + x0];
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* line = sampling.pixels + y * kScreenColumns;
        for (int x = x0; x <= x1; ++x) {
            if (line[x] != colour) return false;
        }
    }
    return true;
}

// The cells that go through chafa, side by side, kPackedColumns a row.
class PackedCells {
public:
    explicit PackedCells(int count)
        : columns_(std::clamp(count, 1, kPackedColumns)),
          rows_(std::max(1, (count + columns_ - 1) / columns_)),
          rgb_(static_cast<size_t>(columns_) * rows_ * kSymbolPixels * kSymbolPixels * kRgbBytes) {}

    template <typename PixelAt>  // uint32_t (int x, int y), x and y 0..7
    void put(int index, PixelAt pixel_at) {
        const int left = index % columns_ * kSymbolPixels, top = index / columns_ * kSymbolPixels;
        for (int y = 0; y < kSymbolPixels; ++y) {
            uint8_t* out = &rgb_[((static_cast<size_t>(top) + y) * width() + left) * kRgbBytes];
            for (int x = 0; x < kSymbolPixels; ++x, out += kRgbBytes) {
                const uint32_t colour = pixel_at(x, y);
                out[0] = static_cast<uint8_t>(colour >> 16);
                out[1] = static_cast<uint8_t>(colour >> 8);
                out[2] = static_cast<uint8_t>(colour);
            }
        }
    }

    // chafa's cells for them; `cell_at(index)` reads cell `index` of the canvas.
    template <typename Reader>
    void read(const Capabilities& capabilities, ChafaSymbolMap* symbols, Reader reader) const {
        Layout layout;
        layout.picture_columns = columns_;
        layout.picture_rows = rows_;
        layout.cell_width = layout.cell_height = kSymbolPixels;
        UseThreadsFor(columns_ * rows_);
        ChafaCanvas* canvas = CanvasFor(layout, capabilities, CHAFA_PIXEL_MODE_SYMBOLS, symbols,
                                        {rgb_.data(), width(), rows_ * kSymbolPixels});
        reader([&](int index) { return CellAt(canvas, capabilities.colour_mode, index % columns_, index / columns_); });
        chafa_canvas_unref(canvas);
    }

private:
    int width() const { return columns_ * kSymbolPixels; }

    int columns_, rows_;
    std::vector<uint8_t> rgb_;
};

}  // namespace

int SymbolPicture::nameOf(uint32_t colour) const {
    for (const auto& [rgb, name] : colour_names) {
        if (rgb == colour) return name;
    }
    return kAnyColour;
}

SymbolPicture SymbolCells(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                          const uint32_t* pixels, std::optional<uint32_t> also_named) {
    const Sampling sampling{pixels, SamplePositions(layout.picture_columns, kScreenColumns),
                            SamplePositions(layout.picture_rows, kScreenRows)};
    const int columns = layout.picture_columns;
    std::vector<uint32_t> colours;  // of the cells that show one, then also_named
    auto colour_number = [&colours](uint32_t colour) {
        const auto found = std::find(colours.begin(), colours.end(), colour);
        if (found != colours.end()) return static_cast<int>(found - colours.begin());
        colours.push_back(colour);
        return static_cast<int>(colours.size()) - 1;
    };
    constexpr int kMixed = -1;
    std::vector<int> cell_colours(static_cast<size_t>(columns) * layout.picture_rows);  // a colour's number, or kMixed
    std::vector<int> mixed;  // the cells that show more than one colour, as row * columns + column
    for (int row = 0; row < layout.picture_rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int cell = row * columns + column;
            const bool one = ShowsOneColour(sampling, column, row);
            cell_colours[cell] = one ? colour_number(sampling.at(column * kSymbolPixels, row * kSymbolPixels)) : kMixed;
            if (!one) mixed.push_back(cell);
        }
    }
    if (also_named) colour_number(*also_named);

    const int first_colour = static_cast<int>(mixed.size());
    PackedCells packed(first_colour + static_cast<int>(colours.size()));
    for (int i = 0; i < first_colour; ++i) {
        const int column = mixed[i] % columns, row = mixed[i] / columns;
        packed.put(i, [&](int x, int y) { return sampling.at(column * kSymbolPixels + x, row * kSymbolPixels + y); });
    }
    for (size_t i = 0; i < colours.size(); ++i) {
        packed.put(first_colour + static_cast<int>(i), [&](int, int) { return colours[i]; });
    }

    SymbolPicture picture;
    picture.rows.assign(layout.picture_rows, CellRow(columns));
    std::vector<Cell> mixed_cells;
    packed.read(capabilities, symbols, [&](auto cell_at) {
        for (size_t i = 0; i < colours.size(); ++i) {
            picture.colour_names.emplace_back(colours[i], cell_at(first_colour + static_cast<int>(i)).background);
        }
        for (int i = 0; i < first_colour; ++i) mixed_cells.push_back(cell_at(i));
    });
    for (int i = 0; i < first_colour; ++i) picture.rows[mixed[i] / columns][mixed[i] % columns] = mixed_cells[i];
    for (size_t cell = 0; cell < cell_colours.size(); ++cell) {
        if (cell_colours[cell] == kMixed) continue;
        picture.rows[cell / columns][cell % columns] =
            Cell{kBlank, kAnyColour, picture.colour_names[cell_colours[cell]].second};
    }
    return picture;
}

std::string SixelImage(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                       ChafaTermInfo* info, const uint8_t* rgb) {
    ChafaCanvas* canvas =
        CanvasFor(layout, capabilities, CHAFA_PIXEL_MODE_SIXELS, symbols, {rgb, kScreenColumns, kScreenRows});
    GString* image = chafa_canvas_print(canvas, info);
    std::string out(image->str, image->len);
    g_string_free(image, TRUE);
    chafa_canvas_unref(canvas);
    return out;
}
